// A page's controls that each show one property of the field, declared once as rows: the
// control's number, its caption text, its kind and the property's id. One binder builds
// the controls that have a caption, fills them from the field's property face and applies
// them back. What a row cannot say (a control that changes others, a value held by the
// printer's abilities) is a named rule of the page, beside its table.
#pragma once
#include <span>

class CField;
class QWidget;

namespace designer {

class DialogHost;

enum class ControlKind { Check, Spin };

struct PageRow {
  int control;
  int caption;  // text number; 0: the page builds the control itself
  ControlKind kind;
  int property;  // the id of the property's line in the field's text
};

// The row's control under parent, captioned from the language texts and named by its number.
QWidget* BuildRow(QWidget* parent, const PageRow& row, const DialogHost& host);
// The rows' controls among page's descendants from the field's values; a property the field
// has not leaves its control as it is.
void FillRows(const QWidget& page, std::span<const PageRow> rows, const CField& field);
void ApplyRows(const QWidget& page, std::span<const PageRow> rows, CField& field);

// A number property through the face, for the page's rules; otherwise when the field has none.
int PropertyNumber(const CField& field, int property, int otherwise = 0);
void SetPropertyNumber(CField& field, int property, int number);

}  // namespace designer
