// The connection wizard: two pages on one named connection, the database selection page
// and the tables and columns page. The page shows Next only while it is complete, leaving
// the first page needs a successful connection test, and the second page is committed
// before Finish. The wizard never writes the connection file: its creator does after
// Finish.
#pragma once
#include <QString>
#include <QWizard>
#include <memory>

class DbConSession;

namespace dblink {

class CDlg_DbSelect;
class CDlg_DbTableColumns;
class WizardConnection;

class CDbLink_Wizard : public QWizard {
 public:
  enum PageId { kSelectPage = 0, kTablePage = 1 };

  CDbLink_Wizard(QString title, DbConSession& session, QWidget* parent = nullptr);
  ~CDbLink_Wizard() override;

  WizardConnection& Connection() { return *connection_; }
  DbConSession& Session() const { return session_; }
  CDlg_DbSelect* SelectPage() const { return select_; }
  CDlg_DbTableColumns* TablePage() const { return table_; }
  const QString& Title() const { return title_; }

  // Texts and the first page's controls for the loaded connection; Run does this, then
  // runs modally. 1 when the user finished, else 0.
  void Prepare();
  int Run();

  // Next is shown exactly while the first page is complete; never merely disabled.
  void ApplyButtonRules();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString title_;
  DbConSession& session_;
  std::unique_ptr<WizardConnection> connection_;
  CDlg_DbSelect* select_;
  CDlg_DbTableColumns* table_;
  bool prepared_ = false;
};

}  // namespace dblink
