#include "designer/datadialogs/DataDialogCommands.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/FormattingRuleDialogs.h"
#include "designer/datadialogs/FormulaDialogs.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "engine/label/model/Label.h"

namespace designer {
namespace {

void RefreshActive(LabelDocuments& documents) {
  COVNDoc* doc = documents.Active();
  if (!doc || !doc->Label()) return;
  doc->Label()->RefreshLabel(-1);
  if (doc->View()) doc->View()->LabelChanged();
}

}  // namespace

void InstallDataDialogCommands(CMainFrame& window, LabelDocuments& documents, const DialogHost& host) {
  window.SetHandler(cmd::kFormulas, [&window, &documents, &host] {
    if (RunFormulaSetup(host, &window)) RefreshActive(documents);
  });
  window.SetHandler(cmd::kFormattingRules, [&window, &documents, &host] {
    CDlgMainDataFormatting dialog(host.State().setup, host.State().settingsFile, host, &window);
    if (dialog.exec() == QDialog::Accepted) RefreshActive(documents);
  });
}

}  // namespace designer
