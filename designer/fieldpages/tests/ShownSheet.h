// A field property sheet run as the tests run it: shown, worked on by `act` (which presses OK
// or Cancel, or leaves it open), then hidden; the result is Rejected while it is still open.
#pragma once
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
