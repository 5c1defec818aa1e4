#include "designer/fieldpages/FieldNameCombo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

#include "engine/core/labelif/DataSource.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"

namespace designer {
namespace {

bool SourceField(int type) {
  return type == kFieldText || type == kFieldBarcode || type == kFieldAutonumText || type == kFieldAutonumBarcode ||
         type == kFieldCodablock;
}

bool SameNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

std::vector<std::u16string> FieldNameChoices(CLabel& label, char16_t sourceKind, int databaseNumber,
                                             const FieldNameSources& sources, bool* known) {
  std::vector<std::u16string> out;
  if (known) *known = true;
  if (sourceKind == kDataOtherFields) {
    CFieldList& list = label.FieldList();
    for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f))
      if (f->IsValidField() && SourceField(f->Record().fieldType) && f->FieldName()[0]) out.emplace_back(f->FieldName());
    for (const std::u16string& v : sources.variables) out.push_back(u"$" + v);
    return out;
  }
  if (sourceKind != kDataDatabase && sourceKind != kDataDatabase2) {
    if (known) *known = false;
    return out;
  }
  const int database = databaseNumber != 0 ? databaseNumber : (sourceKind == kDataDatabase ? 1 : 2);
  if (!sources.databaseNames) return out;
  std::u16string name;
  for (bool first = true; sources.databaseNames(database, first, name) && !name.empty(); first = false) {
    out.push_back(name.substr(0, 100));
    // a server that never ends its list is cut off
    if (out.size() >= 10000) break;
  }
  return out;
}

void FillFieldNameCombo(CLabel& label, QWidget* dialog, int comboId, char16_t sourceKind,
                        const std::u16string& currentName, int databaseNumber, const FieldNameSources& sources) {
  auto* combo = ui::Control<QComboBox>(dialog, comboId);
  bool known = false;
  const std::vector<std::u16string> names = FieldNameChoices(label, sourceKind, databaseNumber, sources, &known);
  if (combo && known) {
    combo->clear();
    const QString current = QString::fromStdU16String(currentName);
    combo->setEditText(current);
    for (const std::u16string& n : names) {
      const QString name = QString::fromStdU16String(n);
      combo->addItem(name);
      if (SameNoCase(name, current)) combo->setCurrentIndex(combo->count() - 1);
    }
  }
  if (auto* limited = ui::Control<QComboBox>(dialog, kFieldNameComboId); limited && limited->lineEdit())
    limited->lineEdit()->setMaxLength(300);
}

void ShowLineLimitControls(QWidget* dialog, bool show, bool formatParagraph, unsigned maxCharacters,
                           QAbstractButton* limitBox) {
  for (int id : {1593, 1592, 14122, 1594})
    if (QWidget* w = ui::Control(dialog, id)) w->setVisible(show);
  if (show && limitBox) limitBox->setChecked(true);
  if (auto* whole = ui::Control<QAbstractButton>(dialog, 1594)) whole->setChecked(formatParagraph);
  if (auto* spin = ui::Control<QSpinBox>(dialog, 1593)) {
    spin->setValue(int(std::min<unsigned>(maxCharacters, unsigned(spin->maximum()))));
  } else if (auto* edit = ui::Control<QLineEdit>(dialog, 1593)) {
    edit->setText(QString::number(maxCharacters));
  }
}

}  // namespace designer
