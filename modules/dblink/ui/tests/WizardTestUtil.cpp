#include "modules/dblink/ui/tests/WizardTestUtil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>

#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/DbSelectPage.h"
#include "modules/dblink/ui/TableColumnsPage.h"
#include "modules/dblink/ui/WizardConnection.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/db/ConnectionFile.h"

namespace wizardtest {

WizardOn::WizardOn(const std::map<std::string, std::string>& main,
                   const std::vector<testsupport::db::ConnectionColumn>& columns) {
  std::filesystem::create_directories(ConnectionFolder());
  std::string error;
  EXPECT_TRUE(testsupport::db::WriteConnectionFile(ConnectionFolder(), "C", main, columns, &error)) << error;
  session = dialogtest::MakeSession(ConnectionFolder());
  wizard = std::make_unique<dblink::CDbLink_Wizard>("Test", *session);
  wizard->Connection().Load(u"C");
  wizard->Prepare();
  wizard->show();
}

WizardOn::~WizardOn() = default;
dblink::CDlg_DbSelect* WizardOn::Page() const { return wizard->SelectPage(); }
ConnectionSettings& WizardOn::Settings() const { return wizard->Connection().Settings(); }
bool WizardOn::NextShown() const { return !wizard->button(QWizard::NextButton)->isHidden(); }
bool WizardOn::FinishEnabled() const { return wizard->button(QWizard::FinishButton)->isEnabled(); }

int KindRow(dblink::CDbLink_Wizard& wizard, int code) {
  QListWidget* kinds = wizard.SelectPage()->KindList();
  for (int i = 0; i < kinds->count(); ++i)
    if (kinds->item(i)->data(Qt::UserRole).toInt() == code) return i;
  return -1;
}

bool ChooseKind(dblink::CDbLink_Wizard& wizard, int code) {
  int row = KindRow(wizard, code);
  if (row < 0) return false;
  wizard.SelectPage()->KindList()->setCurrentRow(row);
  return true;
}

void AnswerFileDialog(QWidget* w, const std::filesystem::path& file) {
  auto* dialog = dynamic_cast<QFileDialog*>(w);
  ASSERT_NE(dialog, nullptr);
  // Typed into the dialog's name field, as a user may: its list fills in the background.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(QString::fromStdString(file.string()));
  static_cast<QDialog*>(dialog)->accept();
  EXPECT_FALSE(dialog->isVisible());
}

namespace {
QStringList Texts(QListWidget* list, bool selectedOnly) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i)
    if (!selectedOnly || list->item(i)->isSelected()) out << list->item(i)->text();
  return out;
}
}  // namespace

QStringList TableNames(dblink::CDbLink_Wizard& wizard) { return Texts(wizard.TablePage()->TableList(), false); }
QStringList ColumnNames(dblink::CDbLink_Wizard& wizard) { return Texts(wizard.TablePage()->ColumnList(), false); }
QStringList ChosenColumns(dblink::CDbLink_Wizard& wizard) { return Texts(wizard.TablePage()->ColumnList(), true); }

void ChooseColumns(dblink::CDbLink_Wizard& wizard, const QStringList& names) {
  dblink::CDlg_DbTableColumns* page = wizard.TablePage();
  if (page->SelectAllBox()->isChecked()) page->SelectAllBox()->click();
  QListWidget* list = page->ColumnList();
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

}  // namespace wizardtest
