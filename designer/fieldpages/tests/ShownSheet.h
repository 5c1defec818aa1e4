// Runs a field's property sheet for a page test: shown rather than modal, `act` works on it
// and presses OK or Cancel (a sheet left open counts as cancelled). 1 when the field changed.
#pragma once
#include <functional>

#include "designer/fieldpages/FieldSheet.h"

namespace fieldpagestest {

inline int EditShown(CField& field, bool newField, const designer::DialogHost& host,
                     const designer::TypePageBuilder& pages,
                     const std::function<void(designer::CPrpFldGeneralSheet&)>& act) {
  return designer::EditFieldProperties(field, newField, host, pages, nullptr, [&](designer::CPrpFldGeneralSheet& sheet) {
    sheet.show();
    act(sheet);
    const int result = sheet.isVisible() ? QDialog::Rejected : sheet.result();
    sheet.hide();
    return result;
  });
}

}  // namespace fieldpagestest
