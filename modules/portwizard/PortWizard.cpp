// The module's entry point: the port's row read from the table this module is configured
// with, the dialog shown modally on the caller's thread, the row written on OK.
#include "modules/portwizard/PortWizard.h"

#include <QApplication>
#include <algorithm>
#include <cstring>

#include "modules/portwizard/SetupDialog.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Module.h"
#include "platform/serial/PortTable.h"

using namespace portwizard;

namespace {

constexpr char kModule[] = "PortWizard";

QString AskText(TextCallback texts, std::intptr_t userValue, int id) {
  if (!texts) return {};
  TextRequest request{};
  request.textId = id;
  const int length = std::clamp(texts(userValue, 0, &request), 0, kTextChars);
  request.text[kTextChars] = '\0';
  return QString::fromUtf8(request.text, static_cast<int>(strnlen(request.text, static_cast<std::size_t>(length))));
}

}  // namespace

OVN_EXPORT int ComSetup_ChangeSettings(std::intptr_t userValue, void* owner, TextCallback texts, char* portName) {
  return plat::GuardEntry(kModule, "ComSetup_ChangeSettings", 0, [&] {
    if (!portName || !QApplication::instance()) return 0;
    const std::string name(portName, strnlen(portName, kPortNameChars));
    const auto table = plat::serial::PortTableFor(plat::ModuleFileContaining(reinterpret_cast<const void*>(&AskText)));
    if (table.empty() || !plat::serial::IsComRowName(name.c_str())) return 0;
    // a port without a row (or with a row that does not read) starts from the defaults
    const auto current = plat::serial::ComLineSettings(table, name.c_str());
    SetupDialog dialog(static_cast<QWidget*>(owner), QString::fromStdString(name),
                       [&](int id) { return AskText(texts, userValue, id); }, current.value_or(plat::serial::LineSettings{}));
    if (dialog.exec() != QDialog::Accepted) return 0;
    return plat::serial::SetComLineSettings(table, name.c_str(), dialog.Settings()) ? 1 : 0;
  });
}
