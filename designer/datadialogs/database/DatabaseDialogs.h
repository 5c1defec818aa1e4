// The database dialogs in the main window: the database pane in its dock, the record
// commands and the table viewer, the database set-up of a label bound to a data-source
// alias (while [Options] NewDbIf is off, when every new label gets its record set over the
// aliases), and the pane kept in step with the active label.
#pragma once
#include <memory>
#include <utility>
#include <vector>

class CLabel;

namespace designer {

class CDatabaseView;
class CMainFrame;
class DialogHost;
class LabelDocuments;

class DatabaseDialogs {
 public:
  DatabaseDialogs(CMainFrame& frame, LabelDocuments& documents, const DialogHost& host);
  ~DatabaseDialogs();
  DatabaseDialogs(const DatabaseDialogs&) = delete;
  DatabaseDialogs& operator=(const DatabaseDialogs&) = delete;

  CDatabaseView& Pane() const { return *pane_; }
  bool AliasRecords() const { return aliasRecords_; }
  // The label's database reconnected by its stored names and the pane filled anew.
  void UpdatePanes(CLabel* label);
  // The database set-up of the active label; false without an active label view.
  bool ConnectionSetup();
  // The table viewer in browsing on the active label: the record chosen, -1 when cancelled.
  int ShowTable(int current);
  // The table viewer choosing records to print (the print job's question): false when
  // cancelled, else the records with their numbers of labels.
  bool ChooseRecords(CLabel& label, int quantity, int source, std::vector<std::pair<int, int>>& out);

 private:
  CMainFrame& frame_;
  LabelDocuments& documents_;
  const DialogHost& host_;
  CDatabaseView* pane_;
  bool aliasRecords_ = false;
};

}  // namespace designer
