#include "modules/dblink/ui/FormatConvert.h"

#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/ui/DbDialog.h"

namespace dblink {

std::u16string FormatKindName(DbConSession& session, const std::u16string& format) {
  if (!format.empty() && format[0] == u'N') return session.LoadModuleText(dblinktext::IDS_NUMBER);
  if (!format.empty() && format[0] == u'T') return session.LoadModuleText(dblinktext::IDS_TEXT);
  return {};
}

ui::FormatTexts FormatTextsOf(DbConSession& session) {
  ui::FormatTexts t;
  auto set = [&session](QString& field, dblinktext::Id number) { field = SessionText(session, number, field); };
  set(t.kindNone, dblinktext::IDS_NONE);
  set(t.kindNumber, dblinktext::IDS_NUMBER);
  set(t.kindText, dblinktext::IDS_TEXT);
  set(t.heading, dblinktext::IDC_TXHEADING);
  set(t.leadingZeros, dblinktext::IDC_CHKLEADINGZEROS);
  set(t.removePoint, dblinktext::IDC_CHKREMOVEDECIMALPOINT);
  set(t.digits, dblinktext::IDC_TXDIGITS);
  set(t.decimals, dblinktext::IDC_TXDECIMALS);
  set(t.keepDigits, dblinktext::IDC_CHKKEEPNODIGITS);
  set(t.removeDecimals, dblinktext::IDC_CHKREMOVEDECIMALS);
  set(t.conversion, dblinktext::IDC_TXTEXTCONVERSION);
  set(t.fixedLength, dblinktext::IDC_CHKFIXEDLENGTH);
  set(t.length, dblinktext::IDC_TXFIXEDLENGTH);
  set(t.padChar, dblinktext::IDC_TXPADCHARACTER);
  set(t.padInFront, dblinktext::IDC_CHKPADINFRONT);
  set(t.toUpper, dblinktext::IDS_TOUPPERCASE);
  set(t.toLower, dblinktext::IDS_TOLOWERCASE);
  set(t.upperFirst, dblinktext::IDS_UPPERFIRST);
  set(t.upperFirstInWords, dblinktext::IDS_UPPERFIRSTCHARINWORDS);
  return t;
}

}  // namespace dblink
