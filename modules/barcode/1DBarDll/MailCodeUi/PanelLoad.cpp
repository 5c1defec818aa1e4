// Built into the module alone: the panel's calls come from MailCodePanel.so beside it,
// loaded when a panel is first shown.
#include "modules/barcode/1DBarDll/MailCodeUi/PanelCalls.h"
#include "platform/module/Module.h"

namespace {

const mailcodeui::PanelCalls* LoadPanelCalls() {
  static const auto panel = plat::OpenWithSymbols(
      plat::ModuleFileContaining(reinterpret_cast<const void*>(&LoadPanelCalls)).parent_path() / mailcodeui::kPanelModule,
      {mailcodeui::kPanelEntry});
  if (!panel) return nullptr;
  return reinterpret_cast<const mailcodeui::PanelCalls* (*)()>(panel->symbols[0])();
}

const bool kRegistered = (mailcodeui::SetPanelLoader(&LoadPanelCalls), true);

}  // namespace
