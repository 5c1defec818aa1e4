// "Format / View Data": the column configuration above the data viewer, on the wizard's
// connection. All edits act on a copy of the connection's column list; OK keeps the copy,
// Cancel puts the list back as it was when the dialog opened.
#pragma once
#include <memory>
#include <vector>

#include "modules/dblink/settings/DbModel.h"
#include "modules/dblink/ui/ColumnConfig.h"
#include "modules/dblink/ui/DbDialog.h"

class DatabaseConnection;
class QGroupBox;
class QPushButton;

namespace dblink {

class DataViewer;
class RowSource;

class FormatViewDialog : public DbDialog {
 public:
  FormatViewDialog(DbConSession& session, DatabaseConnection& connection, std::vector<FieldTable> fields,
                   QWidget* parent = nullptr);
  ~FormatViewDialog() override;

  // Opens the query, sets the column list aside and fills both halves; Run does this, then
  // runs modally. False when the query cannot be opened (the view stays empty).
  bool Prepare();
  int Run();

  ColumnConfig* Config() const { return config_; }
  DataViewer* Viewer() const { return viewer_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QGroupBox* BrowseFrame() const { return browse_; }

  void accept() override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ReopenAndRefill();
  void CloseQuery();

  DatabaseConnection& connection_;
  std::vector<FieldTable> fields_;
  std::unique_ptr<RowSource> rows_;
  ColumnDefList saved_;
  bool prepared_ = false;
  ColumnConfig* config_ = nullptr;
  DataViewer* viewer_ = nullptr;
  QGroupBox* format_;
  QGroupBox* browse_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace dblink
