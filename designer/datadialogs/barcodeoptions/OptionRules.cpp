#include "designer/datadialogs/barcodeoptions/OptionRules.h"

#include <algorithm>

#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/EngineText.h"
#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarTypes.h"

namespace designer::barcodeoptions {
namespace {

std::uint8_t WithBit(std::uint8_t byte, std::uint8_t bit, bool on) {
  return std::uint8_t(on ? (byte | bit) : (byte & ~bit));
}

constexpr std::uint8_t kMsiBits =
    barcheck::kOptMsiTwoChecks | barcheck::kOptMsiMod11 | barcheck::kOptMsiMod11ErrOn | barcheck::kOptMsiSkipCheck;

constexpr std::uint8_t kDataBar2D = 0x08, kDataBarNoUcc = 0x10, kDataBarNoParenthesis = 0x20, kDataBarSpaces = 0x40,
                       kDataBarAbove = 0x80;

// Bits 0x0080 and 0x1000 both mean a counter too long for the printer: one box for both.
constexpr CountingReason kReasons[] = {
    {countingreason::PrinterHasNoAutonumber, 3105, engtext::IDS_AUTINF_CPRNHASNOAUTO},
    {countingreason::MultipleLabelsPerSide, 3106, engtext::IDS_AUTINF_CMULTIPLEINONE},
    {countingreason::BitmapsDestroyAutoOperation, 3107, engtext::IDS_AUTINF_CGRAPHDISABLE},
    {countingreason::CannotGroupNumbering, 3108, engtext::IDS_AUTINF_CBATCHSET},
    {countingreason::NoDateTimeFields, 3109, engtext::IDS_AUTINF_CNODATESUPPORT},
    {countingreason::TrueTypeFontInAutoField, 3110, engtext::IDS_AUTINF_CTEXTBITMAPINAUTO},
    {countingreason::BarcodePrintsAsBitmap, 3111, engtext::IDS_AUTINF_CBARBITMAPINAUTO},
    {countingreason::TooManyDigits | countingreason::FontCannotCount, 3112, engtext::IDS_AUTINF_CTOOLONGFIELD},
    {countingreason::TooManyFields, 3113, engtext::IDS_AUTINF_CTOOMANYFIELDS},
    {countingreason::DatabaseField, 3114, engtext::IDS_AUTINF_DATABASEFIELD},
    {countingreason::NonDigits, 3115, engtext::IDS_AUTINF_NONDIGITS},
    {countingreason::NoCheckDigitCounting, 3116, engtext::IDS_AUTINF_NOBARWITHCHK},
    {countingreason::NoAi00SerialNumber, 3117, engtext::IDS_AUTINF_NOAIEAN128SERIAL},
};

}  // namespace

bool ReadCodabarMod10Double(std::uint8_t options) { return (options & barcheck::kOptCodabarAltCheck) != 0; }

std::uint8_t CodabarOptions(std::uint8_t before, bool mod10Double) {
  return WithBit(before, barcheck::kOptCodabarAltCheck, mod10Double);
}

MsiChoice ReadMsi(std::uint8_t o) {
  return {(o & barcheck::kOptMsiTwoChecks) != 0, (o & barcheck::kOptMsiMod11) != 0,
          (o & barcheck::kOptMsiMod11ErrOn) != 0, (o & barcheck::kOptMsiSkipCheck) != 0};
}

std::uint8_t MsiOptions(std::uint8_t before, const MsiChoice& c) {
  std::uint8_t o = std::uint8_t(before & ~kMsiBits);
  o = WithBit(o, barcheck::kOptMsiTwoChecks, c.twoCheckDigits);
  o = WithBit(o, barcheck::kOptMsiMod11, c.mod11);
  o = WithBit(o, barcheck::kOptMsiMod11ErrOn, c.oneFor10);
  return WithBit(o, barcheck::kOptMsiSkipCheck, c.hideMod10);
}

bool UpcTakesPositions(int barType) { return barType != bartypes::kEan128 && barType != bartypes::kAiEan128; }

DataBarChoice ReadDataBar(std::uint8_t o) {
  return {o & bartypes::kDataBarTypeMask, (o & kDataBar2D) != 0, !(o & kDataBarNoUcc), !(o & kDataBarNoParenthesis),
          (o & kDataBarSpaces) != 0,      (o & kDataBarAbove) != 0};
}

std::uint8_t DataBarOptions(const DataBarChoice& c) {
  std::uint8_t o = std::uint8_t(c.variant & bartypes::kDataBarTypeMask);
  o = WithBit(o, kDataBar2D, c.twoDComponent);
  o = WithBit(o, kDataBarNoUcc, !c.uccEan);
  o = WithBit(o, kDataBarNoParenthesis, !c.parenthesis);
  o = WithBit(o, kDataBarSpaces, c.spaces);
  return WithBit(o, kDataBarAbove, c.aboveBars);
}

DataBarStates DataBarControlStates(int variant, bool humanReadableShown, bool parenthesisChecked) {
  const bool enhanced = variant == kRssExpanded || variant == kRssExpandedStacked;
  return {.humanReadables = humanReadableShown,
          .spaces = humanReadableShown && parenthesisChecked,
          .separator = variant == kRss14Stacked || variant == kRss14StackedOmni || variant == kRssExpandedStacked,
          .segments = variant == kRssExpandedStacked,
          .uccEan = enhanced};
}

DataBarChoice DataBarChoiceStored(DataBarChoice choice) {
  if (!DataBarControlStates(choice.variant, false, false).uccEan) choice.uccEan = true;
  return choice;
}

std::optional<std::uint16_t> DataBarTextPoints(std::u16string_view typed) {
  std::size_t first = typed.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return kDefaultTextPoints;
  const std::size_t last = typed.find_last_not_of(u' ');
  typed = typed.substr(first, last - first + 1);
  long value = 0;
  for (char16_t c : typed) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    if (value > kMaxTextPoints) return std::nullopt;
  }
  return value == 0 ? kDefaultTextPoints : std::uint16_t(value);
}

AddOnLink ReadAddOnLink(std::span<const std::u16string> candidates, std::u16string_view name) {
  AddOnLink link;
  if (candidates.empty()) return link;
  link.enabled = true;
  link.selected = 0;
  if (name.size() > 1 && name.front() == u'>') {
    const auto found = std::find(candidates.begin(), candidates.end(), name.substr(1));
    if (found != candidates.end()) {
      link.selected = int(found - candidates.begin());
      link.linked = true;
    }
  }
  return link;
}

std::u16string AddOnNameAfterOk(std::u16string_view name, bool linked, std::u16string_view mother) {
  if (linked) return u">" + std::u16string(mother);
  if (!name.empty() && name.front() == u'>') return {};
  return std::u16string(name);
}

std::span<const CountingReason> CountingReasons() { return kReasons; }

std::vector<int> ReasonBoxes(std::uint32_t mask) {
  std::vector<int> boxes;
  for (const CountingReason& r : kReasons)
    if (mask & r.bits) boxes.push_back(r.box);
  return boxes;
}

std::u16string StructuredDataText(std::u16string_view data) {
  const std::u16string message = ovn::TildeToControls(ovn::BuildIso15434Message(data, u"05"));
  std::u16string out;
  for (char16_t c : message) {
    if (c == 4 || c == 29 || c == 30) {
      out += c == 4 ? u" {04} " : c == 29 ? u" {29} " : u" {30} ";
      if (c == 29) out += u'\n';
    } else if (c == u'[') {
      out += u"[ ";
    } else {
      out += c;
    }
    if (out.size() >= kStructuredTextChars) break;
  }
  if (out.size() > kStructuredTextChars) out.resize(kStructuredTextChars);
  return out;
}

}  // namespace designer::barcodeoptions
