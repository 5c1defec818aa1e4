// A field property sheet run as the tests run it: shown rather than modal, worked on by
// `act` (which presses OK or Cancel, or leaves it open), then hidden; a sheet left open
// counts as cancelled.
#pragma once
#include <functional>

#include "designer/fieldpages/FieldSheet.h"

namespace fieldtest {

template <class Act>
int RunShownSheet(designer::CPrpFldGeneralSheet& sheet, Act&& act) {
  sheet.show();
  act(sheet);
  const int result = sheet.isVisible() ? QDialog::Rejected : sheet.result();
  sheet.hide();
  return result;
}

}  // namespace fieldtest

namespace fieldpagestest {

// The sheet of a field with the given type pages; 1 when the field changed.
inline int EditShown(CField& field, bool newField, const designer::DialogHost& host,
                     const designer::TypePageBuilder& pages,
                     const std::function<void(designer::CPrpFldGeneralSheet&)>& act) {
  return designer::EditFieldProperties(field, newField, host, pages, nullptr, [&](designer::CPrpFldGeneralSheet& sheet) {
    return fieldtest::RunShownSheet(sheet, act);
  });
}

}  // namespace fieldpagestest
