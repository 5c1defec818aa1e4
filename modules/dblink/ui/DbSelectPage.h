// The first page of the connection wizard: the kind of database, and where it is (a file,
// a server and database, or an ODBC data source) with the credentials the kind asks for.
#pragma once
#include <QWizardPage>
#include <string>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/ui/WizardConnection.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class CMyListCtrl;
}

namespace dblink {

class CDbLink_Wizard;

class CDlg_DbSelect : public QWizardPage {
 public:
  explicit CDlg_DbSelect(CDbLink_Wizard& wizard);

  // Start-up for the wizard's loaded connection (kinds, fields, data sources, texts).
  void Prepare();
  // Entering the page.
  void OnSetActive();

  bool isComplete() const override;
  // Next: saves the fields, tests the connection without any prompt and reads the tables;
  // on failure shows the text IDS_CANNOTCONNECT and stays.
  bool validatePage() override;

  void OnKindSelChange();
  void OnBrowseFile();
  void OnWindowsAuthentication();
  void OnDataSourceChanged();
  void OnOdbcLinkClick();
  // The wizard was activated again: the data sources are read anew after the user's
  // odbc.ini was opened.
  void OnWizardActivated();
  void FillDataSourceList();

  QListWidget* KindList() const { return kinds_; }
  ui::CMyListCtrl* DataSources() const { return sources_; }
  QLineEdit* FileEdit() const { return fileEdit_; }
  QLineEdit* ServerEdit() const { return serverEdit_; }
  QLineEdit* DatabaseEdit() const { return databaseEdit_; }
  QLineEdit* UserEdit() const { return userEdit_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QCheckBox* WindowsAuthenticationBox() const { return windowsAuth_; }
  QPushButton* BrowseButton() const { return browse_; }
  QLabel* OdbcLink() const { return link_; }
  // The kind entry's parts: picture, name, description, driver.
  static QStringList EntryParts(const QString& entryText);

 private:
  void ShowKindControls();
  void LoadPageFromSettings();
  void SavePageToSettings();
  void UpdateCredentialFields();
  void UpdateNextButton();
  QString T(dblinktext::Id number, const QString& fallback = {}) const;

  CDbLink_Wizard& wizard_;
  QListWidget* kinds_;
  ui::CMyListCtrl* sources_;
  QLabel* fileLabel_;
  QLineEdit* fileEdit_;
  QPushButton* browse_;
  QLabel* serverLabel_;
  QLineEdit* serverEdit_;
  QLabel* databaseLabel_;
  QLineEdit* databaseEdit_;
  QCheckBox* windowsAuth_;
  QLabel* userLabel_;
  QLineEdit* userEdit_;
  QLabel* passwordLabel_;
  QLineEdit* passwordEdit_;
  QLabel* link_;
  QLabel* note_;
  bool complete_ = false;
  bool administratorOpened_ = false;
  bool filling_ = false;
};

}  // namespace dblink
