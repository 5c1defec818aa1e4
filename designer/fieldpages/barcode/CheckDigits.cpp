#include "designer/fieldpages/barcode/CheckDigits.h"

#include "designer/fieldpages/barcode/SymbologyTable.h"
#include "engine/label/barcode/BarTypes.h"

namespace designer::barcodepage {

using namespace bartypes;

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The content with the check places recomputed equals the content.
bool Unchanged(int barType, int options, std::u16string_view content, const barcheck::Context& context) {
  std::u16string copy(content);
  int error = 0;
  barcheck::CalcCheckDigitsEx(barType, options, copy, copy.size() + 3, &error, context);
  return !error && copy == content;
}

}  // namespace

bool IsCheckDigitCorrect(int barType, std::u16string_view given, int options, const barcheck::Context& context) {
  std::u16string content(given);
  if (barType == kCodabar && content.size() < 3) {
    const char16_t second = content.size() >= 2 && IsDigit(content[1]) ? content[1] : u'0';
    content = std::u16string(u"A") + second + u"A";
  } else if (content.size() < 2) {
    content.append(2 - content.size(), u'0');
  }
  switch (barType) {
    case kCodabar: {
      const std::u16string normal = barcheck::NormalizeCodabarData(content);
      const int digit = barcheck::GetChkDigit(kCodabar, options, normal, context);
      return digit == 0 || (normal.size() >= 2 && normal[normal.size() - 2] == char16_t(digit));
    }
    case kEan128:
    case kAiEan128:
      return (options & barcheck::kOptApplicationId) == 0 || Unchanged(kAiEan128, options, content, context);
    case kMsi:
      if (options & barcheck::kOptMsiTwoChecks) {
        if (content.size() < 3) content = (content + u"000").substr(0, 3);
      }
      return Unchanged(kMsi, options, content, context);
    case kDataBar:
      if (content.starts_with(u"01") && content.size() < 16) return false;
      return Unchanged(kDataBar, options, content, context);
    default: {
      const int digit = barcheck::GetChkDigit(barType, 0, content, context);
      return digit == 0 || content.back() == char16_t(digit);
    }
  }
}

int CheckOptionAfterClick(const Symbology& symbology, int option) {
  switch (symbology.checkClick) {
    case CheckClick::kToggle:
      return option ? 0 : 1;
    case CheckClick::kOn:
      return 1;
    case CheckClick::kOff:
      return 0;
  }
  return 0;
}

std::u16string CorrectedContent(int barType, int options, std::u16string content, std::u16string_view format,
                                const barcheck::Context& context) {
  for (std::size_t i = 0; i < content.size() && i < format.size(); ++i)
    if (format[i] == u'*' && content[i] == u' ') content[i] = u'0';
  int error = 0;
  barcheck::CalcCheckDigitsEx(barType, options, content, content.size() + 3, &error, context);
  return content;
}

bool NeedsCheckPlace(int barType, std::u16string_view content) {
  if (content.empty()) return false;
  if (barType == kCodabar && barcheck::IsCodabarStartStop(content.back())) return false;
  if (barType == kDataBar && content.size() >= 16) return false;
  return true;
}

}  // namespace designer::barcodepage
