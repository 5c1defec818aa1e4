// What a named connection is: its kind, stored settings, the connection string it opens
// with (without passwords) and the columns of its query, with a copy to the clipboard.
// The connection is opened with the dialog's own connection object and closed at once.
#pragma once
#include <memory>
#include <string>

#include "modules/dblink/ui/DbDialog.h"

class QListWidget;
class QPushButton;
class QLabel;

namespace ui {
class CMyListCtrl;
}

namespace dblink {

struct ConnectionInfo;

class DbInfoDialog : public DbDialog {
 public:
  DbInfoDialog(DbConSession& session, std::u16string connectionName, QWidget* parent = nullptr);
  ~DbInfoDialog() override;

  // Opens the connection and fills the lists; false (after the message) when it cannot
  // be opened. Run does this, then runs modally (closing at once after a failure).
  bool Prepare();
  int Run();
  // The text the copy button puts on the clipboard.
  std::u16string CopyText() const;
  void OnCopyInformation();

  ui::CMyListCtrl* Properties() const { return properties_; }
  QListWidget* Columns() const { return columns_; }
  QPushButton* CopyButton() const { return copy_; }

 private:
  void FillInformation(const ConnectionInfo& info);

  std::u16string connectionName_;
  ui::CMyListCtrl* properties_;
  QLabel* columnsLabel_;
  QListWidget* columns_;
  QPushButton* copy_;
  QPushButton* quit_;
};

}  // namespace dblink
