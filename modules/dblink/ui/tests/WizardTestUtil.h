// What the wizard tests do the way a user does it: choose a kind, answer the file dialog,
// choose columns.
#pragma once
#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"

class ConnectionSettings;
class DbConSession;
class QWidget;

namespace dblink {
class CDbLink_Wizard;
class CDlg_DbSelect;
}

namespace wizardtest {

// A wizard on one connection "C" written with the given keys in a fresh connection folder,
// prepared and shown on its first page.
struct WizardOn {
  testsupport::TempFolder tmp;
  std::shared_ptr<DbConSession> session;
  std::unique_ptr<dblink::CDbLink_Wizard> wizard;

  explicit WizardOn(const std::map<std::string, std::string>& main,
                    const std::vector<testsupport::db::ConnectionColumn>& columns = {});
  ~WizardOn();
  dblink::CDlg_DbSelect* Page() const;
  ConnectionSettings& Settings() const;
  bool NextShown() const;
  bool FinishEnabled() const;
  std::filesystem::path ConnectionFolder() const { return tmp / "DbSetup"; }
};

// Selects the kind entry of the code on the first page (as a click does); false when the
// list has no such entry.
bool ChooseKind(dblink::CDbLink_Wizard& wizard, int code);
// Picks the file in the file dialog that the first page opened and closes it with OK.
void AnswerFileDialog(QWidget* dialog, const std::filesystem::path& file);
QStringList TableNames(dblink::CDbLink_Wizard& wizard);
QStringList ColumnNames(dblink::CDbLink_Wizard& wizard);
QStringList ChosenColumns(dblink::CDbLink_Wizard& wizard);
// Unchecks "select all" and selects exactly these columns.
void ChooseColumns(dblink::CDbLink_Wizard& wizard, const QStringList& names);
// The row of the kind list with the code, or -1.
int KindRow(dblink::CDbLink_Wizard& wizard, int code);

}  // namespace wizardtest
