// Two helpers of the field pages: the names a field can take its data from (the label's
// fields and variables, or a database's columns) in a page's name combo box, and the
// controls of the number of characters per line.
#pragma once
#include <functional>
#include <string>
#include <vector>

class CLabel;
class QAbstractButton;
class QWidget;

namespace designer {

// The column names of a database: first asks for the first name, then each next; false
// when no (further) name comes back.
using DatabaseFieldNames = std::function<bool(int database, bool first, std::u16string& name)>;

struct FieldNameSources {
  std::vector<std::u16string> variables;  // the program's variable names (without "$")
  DatabaseFieldNames databaseNames;
};

inline constexpr int kFieldNameComboId = 1570;

// The names for a source kind: '"' the label's text, barcode, counter and Codablock fields
// that are in use and named, then "$" and each variable; '#' the columns of database 1 (or
// the number given), '$' of database 2 (or the number given). Nothing for other kinds (and
// *known false).
std::vector<std::u16string> FieldNameChoices(CLabel& label, char16_t sourceKind, int databaseNumber,
                                             const FieldNameSources& sources, bool* known = nullptr);
// Fills the combo box `comboId` of the dialog with those names and the text currentName (the
// equal name, in any case, selected); control 1570's text limit becomes 300. Other kinds
// leave the combo alone.
void FillFieldNameCombo(CLabel& label, QWidget* dialog, int comboId, char16_t sourceKind,
                        const std::u16string& currentName, int databaseNumber, const FieldNameSources& sources);

// Shows or hides controls 1593, 1592, 14122 and 1594, checks the limit box when shown, 1594
// as formatParagraph says, and puts maxCharacters into 1593.
void ShowLineLimitControls(QWidget* dialog, bool show, bool formatParagraph, unsigned maxCharacters,
                           QAbstractButton* limitBox);

}  // namespace designer
