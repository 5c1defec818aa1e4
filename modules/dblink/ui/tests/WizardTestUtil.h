// What the wizard tests do the way a user does it: choose a kind, answer the file dialog,
// choose columns.
#pragma once
#include <QStringList>
#include <filesystem>

class QWidget;

namespace dblink {
class CDbLink_Wizard;
}

namespace wizardtest {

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
