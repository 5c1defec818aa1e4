#include "designer/shell/PrinterCatalogue.h"

#include "platform/file/Paths.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"

namespace designer {

PrinterCatalogue::PrinterCatalogue(CWorkspace& workspace, std::u16string setupFolder, std::function<void()> error)
    : workspace_(workspace), setupFolder_(std::move(setupFolder)), error_(std::move(error)) {}

PrinterCatalogue::~PrinterCatalogue() { Close(); }

int PrinterCatalogue::Open(bool showError) {
  // opened by someone else (a dialog opens it for itself): theirs to close
  if (open_ || workspace_.PrinterCatalog().IsOpen()) return 0;
  const std::u16string path = ovn::CombinePath(u"OvnPrinters.dta", setupFolder_);
  open_ = workspace_.PrinterCatalog().SQL3_OpenDatabase(&workspace_.SqlEngine(), path.c_str(), 1, 0, u"", 0) != 0;
  if (!open_ && showError && error_) error_();
  return open_ ? 1 : 0;
}

int PrinterCatalogue::Close() {
  if (!open_) return 0;
  workspace_.PrinterCatalog().SQL3_CloseDatabase();
  open_ = false;
  return 1;
}

std::u16string PrinterCatalogue::ManufacturerId(int index, const std::u16string& id) const {
  if (index < 0) return id;
  clsPrinters* printers = PrintersOf(workspace_);
  if (!printers || index > 99) return {};
  const clsPrinterConfig* config = printers->GetPrinterByIndex(index);
  if (!config) return {};
  char16_t buffer[16] = {};
  config->GetManufacturerID(buffer, 16);
  return buffer;
}

int PrinterCatalogue::ManufacturerTopic(const std::u16string& id) {
  if (id.empty()) return 0;
  Open(false);
  if (!workspace_.PrinterCatalog().IsOpen()) return 0;
  CSql3If& db = workspace_.PrinterCatalog();
  CSql3If::StringList values;
  SQL3_SelectionHandle handle = db.SQL3_ReadFirstRecord(values, u"MANUFACTURER", {u"HelpTopic"}, {u"ID"}, {id}, 0);
  if (handle) db.SQL3_CloseSelectionHandle(handle);
  if (!handle || values.empty()) return 0;
  int topic = 0;
  for (char16_t c : values.front()) {
    if (c < u'0' || c > u'9') break;
    topic = topic * 10 + (c - u'0');
    if (topic > 100000000) break;
  }
  return topic;
}

int PrinterCatalogue::ShowManufacturerHelp(int index, const std::u16string& id, const std::function<bool(int)>& show) {
  const int topic = ManufacturerTopic(ManufacturerId(index, id));
  if (topic <= 0 || !show) return 0;
  show(topic);
  return 1;
}

}  // namespace designer
