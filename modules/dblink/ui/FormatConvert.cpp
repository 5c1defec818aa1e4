#include "modules/dblink/ui/FormatConvert.h"

#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/ui/DbDialog.h"

namespace dblink {

std::u16string FormatKindName(DbConSession& session, const std::u16string& format) {
  if (!format.empty() && format[0] == u'N') return session.LoadModuleText(1001);
  if (!format.empty() && format[0] == u'T') return session.LoadModuleText(1002);
  return {};
}

ui::FormatTexts FormatTextsOf(DbConSession& session) {
  ui::FormatTexts t;
  auto set = [&session](QString& field, int number) { field = SessionText(session, number, field); };
  set(t.kindNone, 1000);
  set(t.kindNumber, 1001);
  set(t.kindText, 1002);
  set(t.heading, 1003);
  set(t.leadingZeros, 1010);
  set(t.removePoint, 1011);
  set(t.digits, 1012);
  set(t.decimals, 1013);
  set(t.keepDigits, 1014);
  set(t.removeDecimals, 1015);
  set(t.conversion, 1030);
  set(t.fixedLength, 1031);
  set(t.length, 1032);
  set(t.padChar, 1033);
  set(t.padInFront, 1034);
  set(t.toUpper, 1036);
  set(t.toLower, 1037);
  set(t.upperFirst, 1038);
  set(t.upperFirstInWords, 1039);
  return t;
}

}  // namespace dblink
