// The first page of the connection wizard: the ODBC data sources, Connect, the user's
// data source file opened in place of an administrator program, and a database file taken
// as a data source the wizard writes itself. A data source the user added in the file is
// found when the wizard's window is activated again.
#pragma once
#include <QStringList>
#include <memory>

#include "modules/dsbridge/ui/DsWizard.h"

class QListWidget;
class QPushButton;

namespace plat {
class IListSink;
}

namespace dsbridge {

class CUIPP_DSource : public CUIWizardPage {
 public:
  explicit CUIPP_DSource(CUIDSPropSheet& sheet);

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardNext() override;
  void OnWindowActivated();

  QListWidget* List() const { return list_; }
  QPushButton* ConnectButton() const { return connect_; }
  QPushButton* OdbcButton() const { return odbc_; }
  QPushButton* FileButton() const { return file_; }
  const QString& ConnectedName() const { return connected_; }

 private:
  void Refresh();
  void Connect();
  void OpenAdministrator();
  void TakeDatabaseFile();

  QListWidget* list_;
  QPushButton* connect_;
  QPushButton* odbc_;
  QPushButton* file_;
  std::shared_ptr<plat::IListSink> sink_;
  QString connected_;
  // The entries before the user's data source file was opened.
  QStringList before_;
  bool administratorOpen_ = false;
};

}  // namespace dsbridge
