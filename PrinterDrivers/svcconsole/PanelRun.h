// One service run: the password, the identification and the main menu.
#pragma once
#include <filesystem>

#include "PrinterDrivers/svcconsole/PanelChannel.h"

class QWidget;

namespace svc {

// The folder of the panel module, where its password file lies.
std::filesystem::path PanelModuleFolder();

void RunServicePanel(void* context, QWidget* parent, PanelCallback callback, const std::filesystem::path& folder);

}  // namespace svc
