// What the two-dimensional symbol fields share in printing: the notice of a symbol that is
// not printed, and the symbol's picture sent as the field mirrors and inverts it.
#pragma once
#include "engine/core/hostif/AppIf.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Owned.h"

namespace symbolpicture {

// A notice naming the field: its symbol is not printed, and why.
inline void ReportNotPrinted(const CField& field, const char16_t* why) {
  CLabel* label = field.GetLabel();
  if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(why, field.FieldName());
}

// The field's symbol picture (the caller's new bitmap, deleted here; null when the data
// could not be encoded) to the printer at the rectangle in dots: 1 sent, else 0 after the
// notice.
template <class SymbolField>
int Send(SymbolField& field, const RECT& dots, HBITMAP made) {
  const plat::gdi::OwnedBitmap picture(made);
  if (!picture) {
    ReportNotPrinted(field, u"The data cannot be encoded in the symbol");
    return 0;
  }
  if (!field.Field_SendBitmapToPrinter(dots, picture, nullptr, 0, field.IsMirror(), field.IsInverse(), 0, 0, u"")) {
    ReportNotPrinted(field, u"The symbol's picture could not be sent");
    return 0;
  }
  return 1;
}

}  // namespace symbolpicture
