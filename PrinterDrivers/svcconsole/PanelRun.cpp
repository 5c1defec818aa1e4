#include "PrinterDrivers/svcconsole/PanelRun.h"

#include <dlfcn.h>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelMainMenu.h"
#include "PrinterDrivers/svcconsole/PanelPasswordDialog.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "platform/secret/Credential.h"

namespace svc {

std::filesystem::path PanelModuleFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&PanelModuleFolder), &info) || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

void RunServicePanel(void* context, QWidget* parent, PanelCallback callback, const std::filesystem::path& folder) {
  PanelSession session{PanelChannel(context, callback), folder, {}, {}};
  // no password set up by the administrator: no service run at all
  const auto gate = PanelGateFile(PanelSecret::Entry);
  if (!gate || !plat::ServiceGate(*gate).IsSet()) {
    TellPasswordNotSet(session, PanelSecret::Entry);
    return;
  }
  if (!AskPanelPassword(parent, session, PanelSecret::Entry)) return;
  session.printer = IdentifyPrinter(session.channel);
  if (session.printer.failureText) {
    session.ErrorBox("SVCPANELIDENTIFY", session.Text(session.printer.failureText));
    return;
  }
  if (session.printer.language.empty() && !IsZe4000(session.printer.model))
    session.printer.language = session.Text(IDS_PANEL_UNKNOWN);
  if (FontFileList* list = CreateFontFileList()) {
    FontFileEntry entry;
    for (int i = 0; GetFontFileEntry(list, i, &entry); ++i) session.fonts.push_back(entry);
    FreeFontFileList(list);
  }
  PanelMainMenu menu(parent, session);
  if (menu.Start()) menu.exec();
}

}  // namespace svc
