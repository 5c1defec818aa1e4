// The data source selection dialog: the ODBC data source names, one to pick.
#pragma once
#include <QDialog>
#include <string>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace dsbridge {

class CDbIfSession;

class CUIDSSelection : public QDialog {
 public:
  explicit CUIDSSelection(CDbIfSession& session, QWidget* parent = nullptr);

  // The name chosen, exactly as the driver manager gave it; empty when none.
  const std::u16string& Result() const { return result_; }
  QListWidget* List() const { return list_; }
  QPushButton* OkButton() const { return ok_; }

  void accept() override;
  void reject() override;

 private:
  CDbIfSession& session_;
  std::u16string result_;
  QGroupBox* frame_;
  QListWidget* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace dsbridge
