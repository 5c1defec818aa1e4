/*
 * Connects the database pane, the record commands, the table viewer and the connection dialog to
 * the main window through callbacks set on the frame, the documents and the pane. Most callbacks
 * look up the active document when they run, so nothing here keeps a label between actions. A
 * change of label arrives at UpdatePanes, which opens its data source and refills the tree. The
 * destructor takes back the hooks in the documents and the record set maker.
 */
#include "designer/datadialogs/database/DatabaseDialogs.h"

#include <QDockWidget>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/database/ConnectionDialog.h"
#include "designer/datadialogs/database/DatabasePane.h"
#include "designer/datadialogs/database/DbMessageBox.h"
#include "designer/datadialogs/database/InternalDB.h"
#include "designer/datadialogs/database/TableViewer.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/MainFrame.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "engine/remote/ExternProg.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace designer {

DatabaseDialogs::DatabaseDialogs(CMainFrame& frame, LabelDocuments& documents, const DialogHost& host)
    : frame_(frame), documents_(documents), host_(host) {
  DesignerStartup& state = host.State();
  // A missing entry reads as 0 and so turns the alias records on; NewDbIf=1 leaves both the record
  // set maker and the connections command unset.
  aliasRecords_ = plat::ini::GetInt(plat::Utf16ToUtf8(state.settingsFile), "Options", "NewDbIf", 0) == 0;
  if (aliasRecords_) CLabel::SetRecordSetMaker(&MakeInternalDB);

  DatabasePaneHost paneHost;
  paneHost.activeLabel = [this]() -> CLabel* {
    COVNDoc* doc = documents_.Active();
    return doc ? doc->Label() : nullptr;
  };
  // The pipe is read from the state at each call, so the pane never holds on to one that has since
  // been replaced.
  paneHost.remote = [&state]() { return state.commandPipe.get(); };
  paneHost.connectionSetup = [this] { return ConnectionSetup(); };
  paneHost.showTable = [this](int current) { return ShowTable(current); };
  paneHost.text = [&host](int number) { return host.Text(number); };
  QDockWidget* dock = frame.Pane(CMainFrame::kDatabasePane);
  pane_ = new CDatabaseView(std::move(paneHost), dock);
  if (QWidget* old = dock->widget()) old->hide();
  dock->setWidget(pane_);
  pane_->ResetTree(false);

  documents.Panes().updateDatabasePane = [this](CLabel* label) { UpdatePanes(label); };
  const std::pair<int, void (CDatabaseView::*)()> moves[] = {{cmd::kFirstRecord, &CDatabaseView::OnFirstRecord},
                                                             {cmd::kNextRecord, &CDatabaseView::OnNextRecord},
                                                             {cmd::kPrevRecord, &CDatabaseView::OnPreviousRecord},
                                                             {cmd::kLastRecord, &CDatabaseView::OnLastRecord}};
  // The init-capture copies the member pointer, because the table is local to this constructor and
  // the handlers run long after it.
  for (const auto& [command, move] : moves) frame.SetHandler(command, [this, move = move] { (pane_->*move)(); });
  frame.SetHandler(cmd::kTableViewer, [this] { pane_->Command(CDlgDbRecordButtons::kTable); });
  if (aliasRecords_) frame.SetHandler(cmd::kDbConnections, [this] { ConnectionSetup(); });
  documents.showDatabaseError = [this](int, int textNumber) {
    COVNDoc* doc = documents_.Active();
    const int more = ShowDatabaseError(host_, host_.State().settingsFile, host_.Text(engtext::IDS_ERROR),
                                       host_.Text(textNumber), &frame_);
    // no more database messages for this label until it is opened again
    if (!more && doc && doc->Label()) doc->Label()->Data().remote.noDbErrorMessage = 1;
  };
  documents.chooseRecords = [this](CLabel& label, int quantity, int source, std::vector<std::pair<int, int>>& out) {
    return ChooseRecords(label, quantity, source, out);
  };
}

// The list is replaced even when the viewer is cancelled, so a caller must go by the return value
// and not by whether the list is empty. Each pair is record first, then quantity: record 4 with
// three labels becomes (4, 3).
bool DatabaseDialogs::ChooseRecords(CLabel& label, int quantity, int source, std::vector<std::pair<int, int>>& out) {
  CDlgViewDbData viewer(host_, label, &frame_);
  viewer.selection = 1;
  viewer.quantityMode = source;
  viewer.jobQuantity = quantity;
  viewer.preview = [this, &label](const std::vector<tagDBRECORD>& chosen) {
    CDlgDbLabelPreview preview(host_, label, chosen, &frame_);
    return preview.exec() == QDialog::Accepted;
  };
  const bool chosen = viewer.exec() == QDialog::Accepted;
  out.clear();
  for (const tagDBRECORD& r : viewer.result) out.emplace_back(r.record, r.quantity);
  return chosen;
}

// The three hooks capture this object, so they must be emptied before it goes. The maker is reset
// only if the constructor set it.
DatabaseDialogs::~DatabaseDialogs() {
  documents_.Panes().updateDatabasePane = nullptr;
  documents_.chooseRecords = nullptr;
  documents_.showDatabaseError = nullptr;
  if (aliasRecords_) CLabel::SetRecordSetMaker(nullptr);
}

// The reset must come before the fills, which only append: without it the names would be listed
// twice. With a null label the tree keeps just its empty connections heading.
void DatabaseDialogs::UpdatePanes(CLabel* label) {
  // the label's data source: its connection name, or else its data folder and file (a label
  // naming neither opens nothing)
  if (label && !label->Db_OkConnected()) label->OpenOwnDbConnection();
  pane_->ResetTree(false);
  if (!label) return;
  pane_->FillTree(0);
  pane_->FillTree(1);
}

// True means that the dialog was run, not that anything changed. False also covers a label whose
// records are not a CInternalDB, which the dialog needs.
bool DatabaseDialogs::ConnectionSetup() {
  COVNDoc* doc = documents_.Active();
  CLabel* label = doc ? doc->Label() : nullptr;
  auto* db = label ? dynamic_cast<CInternalDB*>(&label->Records()) : nullptr;
  if (!label || !db) return false;
  CDlgOdbcConnection dialog(host_, *label, *db, [this, label] { UpdatePanes(label); }, &frame_);
  dialog.exec();
  // Done whatever way the dialog was closed, since its callback may already have reconnected the
  // label.
  RefreshLabelForRecord(*label);
  return true;
}

// Returns -1 both when cancelled and when there is no label; the pane then stays at its current
// record.
int DatabaseDialogs::ShowTable(int current) {
  COVNDoc* doc = documents_.Active();
  CLabel* label = doc ? doc->Label() : nullptr;
  if (!label) return -1;
  CDlgViewDbData viewer(host_, *label, &frame_);
  viewer.recordIndex = current;
  viewer.preview = [this, label](const std::vector<tagDBRECORD>& chosen) {
    CDlgDbLabelPreview preview(host_, *label, chosen, &frame_);
    return preview.exec() == QDialog::Accepted;
  };
  // the viewer leaves the label at the last record it read
  const int chosen = viewer.exec() == QDialog::Accepted ? viewer.recordIndex : -1;
  // Opened at record 7 and cancelled, the label reads 7 again; with 12 chosen it reads 12, and 12
  // is returned.
  label->Db_ReadGivenRecord(chosen >= 0 ? chosen : current);
  return chosen;
}

}  // namespace designer
