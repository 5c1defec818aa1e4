#include "modules/dblink/ui/FormatConvert.h"

#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/ui/DbDialog.h"

namespace dblink {

using ovn::dbtext::NumberFormatSettings;
using ovn::dbtext::TextFormatSettings;

ui::FormatRecord FormatToRecord(const std::u16string& format) {
  ui::FormatRecord record;
  if (format.empty()) return record;
  const std::u16string_view body = std::u16string_view(format).substr(1);
  if (format[0] == u'N') {
    // A body that cannot be decoded leaves the start values whole.
    NumberFormatSettings s, parsed;
    s.removePoint = true;
    if (ovn::dbtext::ParseNumberFormat(body, parsed)) s = parsed;
    record.kind = ui::FormatRecord::kNumber;
    record.leadingZeros = s.leadingZeros;
    record.removePoint = s.removePoint;
    record.digits = s.digits;
    record.decimals = s.decimals;
  } else if (format[0] == u'T') {
    TextFormatSettings s, parsed;
    if (ovn::dbtext::ParseTextFormat(body, parsed)) s = parsed;
    record.kind = ui::FormatRecord::kText;
    record.conversion = s.toUpper ? 1 : s.toLower ? 2 : s.upperFirst ? 3 : s.upperFirstInWords ? 4 : 0;
    record.length = s.length;
    record.padChar = s.padChar;
    record.padInFront = s.padInFront;
  }
  return record;
}

std::u16string RecordToFormat(const ui::FormatRecord& record) {
  if (record.kind == ui::FormatRecord::kNumber) {
    NumberFormatSettings s;
    s.leadingZeros = record.leadingZeros;
    s.removePoint = record.removePoint;
    s.digits = record.digits;
    s.decimals = record.decimals;
    return u"N" + ovn::dbtext::BuildNumberFormat(s);
  }
  if (record.kind == ui::FormatRecord::kText) {
    TextFormatSettings s;
    s.toUpper = record.conversion == 1;
    s.toLower = record.conversion == 2;
    s.upperFirst = record.conversion == 3;
    s.upperFirstInWords = record.conversion == 4;
    s.length = record.length;
    s.padChar = record.padChar;
    s.padInFront = record.padInFront;
    return u"T" + ovn::dbtext::BuildTextFormat(s);
  }
  return {};
}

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
