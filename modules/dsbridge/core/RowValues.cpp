// Row texts for callers (each value cut to its decimals and formatted), the caller's own
// queries and statements, and single binary values of the row that key values name.
#include <cstdlib>

#include "engine/core/dbtext/CLocale.h"
#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/core/SqlText.h"
#include "modules/dsbridge/source/DBSource.h"
#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

namespace dsbridge {

namespace {

double ReadNumber(std::u16string_view value) {
  ovn::dbtext::CLocaleScope cLocale;
  return std::strtod(plat::Utf16ToUtf8(value).c_str(), nullptr);
}

std::u16string Formatted(std::u16string value, int decimals, const std::u16string& format) {
  if (decimals >= 0) {
    std::u16string cut;
    CDbIfCore::CutDecimals(value, decimals, cut);
    value = std::move(cut);
  }
  if (format.empty()) return value;
  const std::u16string_view body = std::u16string_view(format).substr(1);
  if (format[0] == u'T') return ovn::dbtext::FormatTextValue(body, value);
  if (format[0] == u'N') return ovn::dbtext::FormatNumberValue(body, value, ReadNumber(value), true);
  return value;
}

}  // namespace

void CDbIfCore::CutDecimals(std::u16string_view value, int decimals, std::u16string& out) {
  out.assign(value);
  const std::size_t sep = value.find_last_of(u".,");
  if (sep == std::u16string_view::npos) return;
  for (std::size_t i = 0; i < value.size(); ++i)
    if (i != sep && !plat::IsAsciiDigit(value[i])) return;
  if (decimals <= 0) {
    out.resize(sep);
    return;
  }
  out.resize(sep + 1 + static_cast<std::size_t>(decimals), u'0');
}

int CDbIfCore::GetRowCells(std::vector<std::u16string>& out, std::u16string_view empty, bool first) {
  out.clear();
  if (!main_->FetchRow(first ? SQL_FETCH_FIRST : SQL_FETCH_NEXT)) return 0;
  const int count = main_->GetColumnCount();
  for (int i = 0; i < count; ++i) {
    std::u16string value = main_->GetColumnText(i);
    if (!wizardRunning_) value = Formatted(std::move(value), main_->GetColumnDecimals(i), main_->GetColumnFormat(i));
    out.push_back(value.empty() ? std::u16string(empty) : std::move(value));
  }
  return 1;
}

int CDbIfCore::RowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty, bool first) {
  out.clear();
  if (separator.empty()) return 0;
  std::vector<std::u16string> cells;
  if (!GetRowCells(cells, empty, first)) return 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += separator;
    out += cells[i];
  }
  return 1;
}

int CDbIfCore::GetFirstRowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty) {
  return RowValue(out, separator, empty, true);
}

int CDbIfCore::GetNextRowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty) {
  return RowValue(out, separator, empty, false);
}

int CDbIfCore::ExecuteQueryReturnFields(std::u16string_view query, bool keep, std::u16string& out) {
  out.clear();
  main_->FreeQuery();
  std::u16string text(query);
  const int ok = main_->ExecuteQuery(text, true, false, 0);
  if (!ok) return ok;
  for (int i = 0; i < main_->GetColumnCount(); ++i) {
    if (i) out += u",";
    out += main_->GetColumnName(i);
  }
  if (!keep) main_->FreeQuery();
  return ok;
}

int CDbIfCore::ExecuteStatement(std::u16string_view statement) {
  std::u16string text(statement);
  return main_->ExecuteStatement(text);
}

namespace {

// The parameters of a row condition; false when a key value does not fit its column.
bool KeyParameters(CDbIfCore& core, const BuiltWrite& w, const std::vector<int>& types,
                   std::vector<BoundParameter>& params) {
  params.resize(w.terms.size());
  for (std::size_t i = 0; i < w.terms.size(); ++i) {
    const auto pos = static_cast<std::size_t>(w.terms[i].position);
    std::u16string error;
    if (!MakeParameter(pos < types.size() ? types[pos] : 0, w.terms[i].value, params[i], error)) {
      core.Trace(TraceEvent::Result, 0, kMarkBinary, u"Failed - " + error);
      return false;
    }
  }
  return true;
}

}  // namespace

long long CDbIfCore::GetBinaryValue(std::u16string_view keyValues, std::u16string_view binaryColumn,
                                    std::u16string_view separator, void* buffer, std::size_t size) {
  BuiltWrite w;
  if (!BuildBinaryRead(main_->definition.selectList, binaryColumn, keyValues, separator, w)) return -1;
  std::vector<BoundParameter> params;
  if (!KeyParameters(*this, w, WriteColumnTypes(), params)) return -1;
  const std::vector<std::u16string> tokens = BracketedTokens(binaryColumn);
  const std::u16string table = tokens[0].substr(1, tokens[0].size() - 2);
  long long result = -1;
  if (second_->OpenBinaryColumn(w.text, table, size, std::move(params)) && second_->FetchFirst())
    result = static_cast<long long>(second_->CopyBinaryValue(buffer, size));
  second_->FreeBinaryQuery();
  return result;
}

int CDbIfCore::PutBinaryValue(std::u16string_view keyValues, std::u16string_view binaryColumn,
                              std::u16string_view separator, const void* data, std::size_t length) {
  BuiltWrite w;
  if (!BuildBinaryWrite(main_->definition.selectList, binaryColumn, keyValues, separator, w)) return 0;
  std::vector<BoundParameter> params;
  int ok = KeyParameters(*this, w, WriteColumnTypes(), params) && main_->EnsureConnected(true);
  if (ok) {
    std::u16string text = w.text;
    main_->QuoteIdentifiers(text);
    ok = main_->WriteBinaryParameter(text, data, length, std::move(params));
  }
  AfterWrite();
  return ok;
}

}  // namespace dsbridge
