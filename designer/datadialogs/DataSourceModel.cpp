#include "designer/datadialogs/DataSourceModel.h"

#include <algorithm>
#include <string>

#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/content/Depend.h"
#include "engine/label/content/Formula.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"

namespace designer::datasource {
namespace {

constexpr char16_t Code(DataSourceChar c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); }

constexpr Entry kTextEntries[] = {
    {.item = 0, .text = engtext::IDS_FLDFIXED, .code = Code(kDataFixed), .dbKind = 0},
    {.item = 1, .text = engtext::IDS_VARIABLE, .code = Code(kDataOperator), .dbKind = 0},
    {.item = 2, .text = engtext::IDS_FROMOTHERFIELD, .code = Code(kDataOtherFields), .dbKind = 0},
    {.item = 3, .text = engtext::IDS_EXTERNAL, .code = Code(kDataDatabase), .dbKind = 1},
    {.item = 4, .text = engtext::IDSR_CONNECTIONS, .code = Code(kDataDatabase), .dbKind = 2},
};

constexpr Codec kText{kTextEntries};

constexpr Entry kMultiLineEntries[] = {
    {.item = 0, .text = engtext::IDS_FLDFIXED, .code = Code(kDataFixed), .dbKind = 0},
    {.item = 1, .text = engtext::IDS_FROMOTHERFIELD, .code = Code(kDataOtherFields), .dbKind = 0},
    {.item = 2, .text = engtext::IDS_EXTERNAL, .code = Code(kDataDatabase), .dbKind = 1},
    {.item = 3, .text = engtext::IDSR_CONNECTIONS, .code = Code(kDataDatabase), .dbKind = 2},
};

constexpr Codec kMultiLine{kMultiLineEntries};

// MaxiCode parts keep a type code of their own: the database number in the low bits of a
// code with the high bit set.
constexpr Entry kMaxiCodeEntries[] = {
    {.item = 0, .text = engtext::IDS_FIXED, .code = 127, .dbKind = 0},
    {.item = 1, .text = engtext::IDS_FROMOTHERFIELD, .code = 126, .dbKind = 0},
    {.item = 2, .text = engtext::IDS_EXTERNAL, .code = 0x81, .dbKind = 1},
    {.item = 3, .text = engtext::IDSR_CONNECTIONS, .code = 0x82, .dbKind = 2},
};

constexpr Codec kMaxiCode{kMaxiCodeEntries};

constexpr Entry kMagStripeEntries[] = {
    {.item = 0, .text = engtext::IDS_FIXED, .code = 127, .dbKind = 0},
    {.item = 1, .text = engtext::IDS_FROMOTHERFIELD, .code = 126, .dbKind = 0},
    {.item = 2, .text = engtext::IDS_EXTERNAL, .code = 1, .dbKind = 1},
    {.item = 3, .text = engtext::IDSR_CONNECTIONS, .code = 2, .dbKind = 2},
};

// a track's type code is the database number itself; older files hold other small numbers
constexpr Codec kMagStripe{kMagStripeEntries, [](char16_t code) { return code == 0 || code >= 128 ? 0 : 2; }};

constexpr Entry kRfidEntries[] = {
    {.item = 0, .text = engtext::IDS_FIXED, .code = Code(kDataFixed), .dbKind = 0},
    {.item = 1, .text = engtext::IDS_FROMOTHERFIELD, .code = Code(kDataOtherFields), .dbKind = 0},
    {.item = 2, .text = engtext::IDS_EXTERNAL, .code = Code(kDataDatabase), .dbKind = 1},
    {.item = 3, .text = engtext::IDSR_CONNECTIONS, .code = Code(kDataDatabase2), .dbKind = 2},
};

constexpr Codec kRfid{kRfidEntries};

}  // namespace

int Codec::EntryOf(Source source) const {
  // a database entry is matched by its kind, kind 1 being the one of an unknown kind
  const Entry* firstWithCode = nullptr;
  for (const Entry& e : entries) {
    if (e.code != source.code) continue;
    if (!firstWithCode) firstWithCode = &e;
    if (e.dbKind == source.dbKind) return e.item;
  }
  if (firstWithCode) return firstWithCode->item;
  return unmatched ? unmatched(source.code) : 0;
}

std::optional<Source> Codec::SourceOf(int entry) const {
  for (const Entry& e : entries)
    if (e.item == entry) return Source{e.code, e.dbKind};
  return std::nullopt;
}

bool Codec::IsDatabase(int entry) const {
  const auto source = SourceOf(entry);
  return source && source->dbKind != 0;
}

const Codec& TextCodec() { return kText; }
const Codec& MultiLineCodec() { return kMultiLine; }
const Codec& MaxiCodeCodec() { return kMaxiCode; }
const Codec& MagStripeCodec() { return kMagStripe; }
const Codec& RfidCodec() { return kRfid; }

std::optional<int> Choice::Choose(int entry) {
  if (entry < 0 || entry == last_) return std::nullopt;
  last_ = entry;
  return entry;
}

std::u16string JoinChosenName(const std::u16string& typed, const std::u16string& chosen) {
  if (!typed.empty() && (typed.back() == u'+' || typed.back() == u'*')) return typed + chosen;
  return chosen;
}

Expression ClassifyExpression(CLabel& label, const std::u16string& text, bool literals) {
  const std::u16string name = CField::ExtractOtherFieldName(text.c_str());
  if (name.empty()) return Expression::None;
  if (label.Depend().SearchForOtherFieldName(name.c_str()) >= 0) return Expression::Field;
  if (literals && IsQuotedLiteral(name)) return Expression::Literal;
  const CFormula* formula = label.GetFormula();
  if (formula && formula->Formula_IsValid(&label, 0, name.c_str())) return Expression::Formula;
  return Expression::None;
}

bool IsQuotedLiteral(const std::u16string& text) {
  std::size_t i = text.find_first_not_of(u' ');
  if (i == std::u16string::npos || text[i] != u'"') return false;
  for (++i; i < text.size(); ++i) {
    if (text[i] != u'"') continue;
    // a doubled mark stands for one; a single one closes the literal
    if (i + 1 < text.size() && text[i + 1] == u'"') {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

std::u16string WithDecimals(const std::u16string& text, int decimals) {
  const std::string digits = std::to_string(decimals);
  return CField::ExtractOtherFieldName(text.c_str()) + u":" + std::u16string(digits.begin(), digits.end());
}

std::u16string ExpressionSample(CField& field, const std::u16string& nameWithDecimals, int mode, int chars) {
  std::u16string buffer(static_cast<std::size_t>(std::max(chars, 0)) + 1, u'\0');
  int automatic = 0, joined = 0;
  field.CopyOtherFields(mode, buffer.data(), static_cast<int>(buffer.size()), nameWithDecimals.c_str(), &automatic,
                        &joined, 0);
  return buffer.c_str();
}

int PreviewDecimals(CLabel& label, const std::u16string& text, std::optional<int> typed) {
  if (typed) return *typed;
  const std::u16string name = CField::ExtractOtherFieldName(text.c_str());
  CField* source = label.Depend().FindOtherField(name.c_str());
  return source ? source->GetNoDecimalsInData() : 0;
}

}  // namespace designer::datasource
