#include "designer/labeldialogs/print/SetupCommands.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/labeldialogs/print/LabelVersionDialog.h"
#include "designer/labeldialogs/print/SetupSheet.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"

namespace designer::print {

void InstallSetupCommands(CMainFrame& frame, LabelDocuments& documents, const DialogHost& host) {
  frame.SetHandler(cmd::kProgramSetup, [&frame, &documents, &host] {
    CPrpSetupSheet sheet(host.State(), host, &frame);
    if (!sheet.Run()) return;
    const auto& d = host.State().setup.Data();
    if (COVNDoc* doc = documents.Active())
      if (doc->View()) doc->View()->SetRuler(d.ShowRuler != 0, d.Metric != 0);
    documents.ActiveChanged();
  });
  frame.SetHandler(cmd::kLabelVersions, [&frame, &documents, &host] {
    COVNDoc* doc = documents.Active();
    if (!doc || !doc->Label() || doc->LabelPath().empty()) return;
    CDlgLabelHandling dialog(*doc->Label(), doc->LabelPath(), host, &frame);
    if (dialog.exec() == QDialog::Accepted && dialog.CurrentVersionDeleted()) doc->SetModifiedFlag(true);
    frame.StateChanged();
  });
}

}  // namespace designer::print
