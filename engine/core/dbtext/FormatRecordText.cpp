#include "engine/core/dbtext/FormatRecordText.h"

#include "engine/core/dbtext/ColumnFormat.h"

namespace ovn::dbtext {

ui::FormatRecord FormatToRecord(const std::u16string& format) {
  ui::FormatRecord record;
  if (format.empty()) return record;
  const std::u16string_view body = std::u16string_view(format).substr(1);
  if (format[0] == u'N') {
    // A body that cannot be decoded leaves the start values whole.
    NumberFormatSettings s, parsed;
    s.removePoint = true;
    if (ParseNumberFormat(body, parsed)) s = parsed;
    record.kind = ui::FormatRecord::kNumber;
    record.leadingZeros = s.leadingZeros;
    record.removePoint = s.removePoint;
    record.digits = s.digits;
    record.decimals = s.decimals;
  } else if (format[0] == u'T') {
    TextFormatSettings s, parsed;
    if (ParseTextFormat(body, parsed)) s = parsed;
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
    return u"N" + BuildNumberFormat(s);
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
    return u"T" + BuildTextFormat(s);
  }
  return {};
}

}  // namespace ovn::dbtext
