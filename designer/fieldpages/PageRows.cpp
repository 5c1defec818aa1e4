#include "designer/fieldpages/PageRows.h"

#include <QCheckBox>
#include <QSpinBox>

#include "designer/datadialogs/DialogHost.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/Field.h"
#include "ui/sheet/ControlIds.h"

namespace designer {

QWidget* BuildRow(QWidget* parent, const PageRow& row, const DialogHost& host) {
  switch (row.kind) {
    case ControlKind::Check: return ui::Named(new QCheckBox(host.QText(row.caption), parent), row.control);
    case ControlKind::Spin: return ui::Named(new QSpinBox(parent), row.control);
  }
  return nullptr;
}

void FillRows(const QWidget& page, std::span<const PageRow> rows, const CField& field) {
  for (const PageRow& row : rows) {
    proptext::PropValue value;
    if (!field.GetProperty(row.property, value)) continue;
    switch (row.kind) {
      case ControlKind::Check:
        if (auto* box = ui::Control<QCheckBox>(&page, row.control)) box->setChecked(value.number != 0);
        break;
      case ControlKind::Spin:
        if (auto* spin = ui::Control<QSpinBox>(&page, row.control)) spin->setValue(value.number);
        break;
    }
  }
}

void ApplyRows(const QWidget& page, std::span<const PageRow> rows, CField& field) {
  for (const PageRow& row : rows) {
    proptext::PropValue value;
    switch (row.kind) {
      case ControlKind::Check: {
        const auto* box = ui::Control<QCheckBox>(&page, row.control);
        if (!box) continue;
        value.number = box->isChecked() ? 1 : 0;
        break;
      }
      case ControlKind::Spin: {
        const auto* spin = ui::Control<QSpinBox>(&page, row.control);
        if (!spin) continue;
        value.number = spin->value();
        break;
      }
    }
    field.SetProperty(row.property, value);
  }
}

int PropertyNumber(const CField& field, int property, int otherwise) {
  proptext::PropValue value;
  return field.GetProperty(property, value) ? value.number : otherwise;
}

void SetPropertyNumber(CField& field, int property, int number) {
  proptext::PropValue value;
  value.number = number;
  field.SetProperty(property, value);
}

}  // namespace designer
