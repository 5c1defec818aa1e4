#include "engine/label/barcode/BarCheck.h"

#include <algorithm>

#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/text/Codepage.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace barcheck {

using namespace bartypes;

const char* FaultText(Fault fault) {
  switch (fault) {
    case Fault::kNone:
      return "";
    case Fault::kWrongLength:
      return "the data does not have the symbology's length";
    case Fault::kNotEncodable:
      return "the symbology cannot encode the data";
    case Fault::kOutsideCodePage:
      return "the data holds a character the symbology has no byte for";
    case Fault::kNoCheckDigit:
      return "no check digit can be made for the data";
    case Fault::kTooLong:
      return "the data is too long";
    case Fault::kNoModule:
      return "the symbology's module is missing";
  }
  return "";
}

int FamilyOf(int barType, unsigned caps) {
  if (barType == kItf14 && (caps & prncap::kItf)) return OVBAR_ITF;
  if (barType == kAiEan128) barType = kEan128;
  const BarType* t = Find(barType);
  return t ? t->family : -1;
}

int ModuleFlags(int barType, int options) {
  if (barType == kCodabar) return options & kOptCodabarAltCheck ? 32 : 0;
  if (barType == kMsi) return (options & kOptMsiMod11 ? 16 : 0) | (options & kOptMsiMod11ErrOn ? 64 : 0);
  return 0;
}

bool IsCheckDigit(int barType, int include, const Context& context) {
  if (!include) return false;
  switch (barType) {
    case kReserved:
      return context.reservedTakesCheck && context.reservedTakesCheck();
    case kCode128:
    case kUpcE:
    case kAddOn2:
    case kAddOn5:
    case kCode93:
    case kPharmacode:
    case kIntelligentMail:
      return false;
    default:
      return Find(barType) != nullptr;
  }
}

bool Narrow(std::u16string_view data, const Context& context, std::string& out, Result* why) {
  std::u16string expandedText;
  if (context.expandDates) expandedText = context.expandDates(data);
  const std::u16string_view expanded = context.expandDates ? std::u16string_view(expandedText) : data;
  // Plain ASCII without a zero is its own bytes and reads back as itself: no round trip
  if (plat::PlainAsciiIn(expanded, plat::CP_ACP) && expanded.find(u'\0') == std::u16string_view::npos) {
    out.assign(expanded.begin(), expanded.end());
    return true;
  }
  out = plat::Utf16ToAnsi(expanded);
  std::u16string back = plat::AnsiToUtf16(out);
  if (back == expanded && out.find('\0') == std::string::npos) return true;
  if (why) {
    std::size_t i = 0;
    while (i < back.size() && i < expanded.size() && back[i] == expanded[i] && expanded[i]) ++i;
    *why = {Fault::kOutsideCodePage, int(i)};
  }
  return false;
}

int GetChkDigit(int barType, int options, std::u16string_view data, const Context& context) {
  std::string narrow;
  if (!Narrow(data, context, narrow)) return 0;
  int family = FamilyOf(barType, context.driverCapabilities);
  if (family < 0) return 0;
  return OVBar_GetBarcodeChkDigit(unsigned(family), ModuleFlags(barType, options), narrow.c_str());
}

namespace {

// Puts c in place of the character at `at`; answers whether that changed the data.
int Place(std::u16string& data, std::size_t at, int c) {
  if (!c || at >= data.size() || data[at] == char16_t(c)) return 0;
  data[at] = char16_t(c);
  return 1;
}

// Recomputes the check digits of AIs 00, 01 and 02 through the barcode module, on the data
// as it stands (expanded date escapes could not be written back).
int Ean128AiChecks(std::u16string& data) {
  std::string narrow;
  if (!Narrow(data, Context{}, narrow)) return 0;
  OVBar_CalcEAN128AIcheckDigits(narrow.data());
  std::u16string wide = plat::AnsiToUtf16(narrow.c_str());
  if (wide == data) return 0;
  data = wide;
  return 1;
}

int MsiChecks(int options, std::u16string& data, int* error, const Context& context) {
  const bool two = options & kOptMsiTwoChecks;
  std::u16string work = data;
  const std::size_t minimum = two ? 3 : 2;
  if (work.size() < minimum) work.append(minimum - work.size(), u'0');
  const int flags = options & (kOptMsiMod11 | kOptMsiMod11ErrOn);
  int first = GetChkDigit(kMsi, flags, two ? std::u16string_view(work).substr(0, work.size() - 1) : work, context);
  if (!first) {
    if (context.report) context.report(engtext::IDS_ERRMODULUS11);
    if (error) *error = 1;  // the old check place must not print as a check digit
    return 0;
  }
  work[work.size() - (two ? 2 : 1)] = char16_t(first);
  if (two) {
    int second = GetChkDigit(kMsi, 0, work, context);
    if (!second) {
      if (error) *error = 1;
      return 0;
    }
    work.back() = char16_t(second);
  }
  if (work == data) return 0;
  data = work;
  return 1;
}

}  // namespace

int CalcCheckDigitsEx(int barType, int options, std::u16string& data, std::size_t capacity, int* error,
                      const Context& context) {
  if (error) *error = 0;
  if (data.empty()) return 0;
  switch (barType) {
    case kCodabar: {
      int c = GetChkDigit(kCodabar, options, NormalizeCodabarData(data), context);
      if (IsCodabarStartStop(data.back())) {
        if (data.size() >= 2) Place(data, data.size() - 2, c);
      } else {
        Place(data, data.size() - 1, c);
      }
      return 0;
    }
    case kEan128:
      if (options & kOptSscc18) {
        std::string narrow;
        if (!Narrow(data, context, narrow)) return 0;
        int c = OVBar_GetBarcodeChkDigit(OVBAR_INTERLEAVED25, 0, narrow.c_str());
        return Place(data, data.size() - 1, c);
      }
      return Ean128AiChecks(data) | 1;
    case kAiEan128:
      return Ean128AiChecks(data) | 1;
    case kMsi:
      if (data.size() + 2 > capacity) return 0;
      return MsiChecks(options, data, error, context);
    case kDataBar: {
      if (!data.starts_with(u"01")) return Ean128AiChecks(data) | 1;
      if (data.size() < 16) return 0;
      int changed = Place(data, 15, GetChkDigit(kEan13, 0, std::u16string_view(data).substr(2, 14), context));
      std::u16string rest = data.substr(16);
      if (Ean128AiChecks(rest)) data.replace(16, std::u16string::npos, rest), changed = 1;
      return changed;
    }
    default:
      return Place(data, data.size() - 1, GetChkDigit(barType, options, data, context));
  }
}

Result LabelCheckOKbarcodeContent(int barType, std::u16string_view data, int options, const Context& context) {
  std::string narrow;
  Result why;
  if (!Narrow(data, context, narrow, &why)) return why;
  if (narrow.size() > 300) return {Fault::kTooLong, 300};
  unsigned family = unsigned(FamilyOf(barType, context.driverCapabilities));
  int flags = 0;
  switch (barType) {
    case kCodabar:
      flags = ModuleFlags(barType, options);
      break;
    case kCode128:
    case kEan128:
    case kAiEan128:
      flags = options & kOptApplicationId ? 2 : 0;
      break;
    case kDataBar:
    case kPharmacode:
    case kIntelligentMail:
      if (!context.moduleContentOk) return {Fault::kNoModule};
      return context.moduleContentOk(barType, data, options) ? Result{} : Result{Fault::kNotEncodable};
    default:
      break;
  }
  if (!Find(barType) || !OVBar_CheckOKbarcodeContent(family, narrow.c_str(), flags)) return {Fault::kNotEncodable};
  return {};
}

namespace {

bool FixedLengthType(int barType) {
  switch (barType) {
    case kEan13:
    case kEan8:
    case kUpcA:
    case kUpcE:
    case kAddOn2:
    case kAddOn5:
    case kItf14:
    case kCode32:
      return true;
    default:
      return false;
  }
}

}  // namespace

Result FixupBarcodeCheckAndLg(std::u16string& data, std::size_t capacity, int barType, int include, int options,
                              std::u16string_view fieldMask, const Context& context) {
  if (data.empty()) return {};
  if ((barType == kEan128 && (options & kOptApplicationId)) || barType == kDataBar) {
    if (!CBarUtils::FixupEanAiCheckDigits(data.data(), int(capacity)) && data.size() + 1 > capacity)
      return {Fault::kTooLong};
    return {};
  }
  bool check = IsCheckDigit(barType, include, context);
  switch (barType) {
    case kEan13:
    case kEan8:
    case kUpcA:
    case kItf14:
    case kCode32:
    case kCode39Mod10:
      check = true;
      break;
    default:
      break;
  }
  std::u16string work = data;
  if (FixedLengthType(barType)) {
    const std::size_t length = std::size_t(CBarUtils::GetFixedBarcodeLength(barType, work.c_str(), options));
    if (check && work.size() + 1 == length)
      work.push_back(u'0');  // the check place of data given without its check digit
    else if (work.size() != length)
      return {Fault::kWrongLength, int(std::min(work.size(), length))};
  } else if (!fieldMask.empty()) {
    const std::size_t length = fieldMask.size();
    if (work.size() > length) work.resize(length);
    if (work.size() < length) work.append(length - work.size(), u'0');
  }
  if (work.size() + 1 > capacity) return {Fault::kTooLong, int(capacity) - 1};
  if (check) {
    int error = 0;
    CalcCheckDigitsEx(barType, options, work, capacity, &error, context);
    if (error) return {Fault::kNoCheckDigit};
  }
  Result r = LabelCheckOKbarcodeContent(barType, work, options, context);
  if (!r.ok()) return r;
  data = std::move(work);
  return {};
}

bool IsCodabarStartStop(char16_t c) { return (c >= u'A' && c <= u'D') || (c >= u'a' && c <= u'd'); }

std::u16string NormalizeCodabarData(std::u16string_view data) {
  std::u16string out;
  if (data.empty() || !IsCodabarStartStop(data.front())) out += u'A';
  out += data;
  if (data.empty() || !IsCodabarStartStop(data.back())) out += u'A';
  return out;
}

std::u16string RemoveCode128FncCodes(std::u16string_view data) {
  std::u16string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    char16_t c = data[i];
    if (c == 188) {
      if (i + 1 < data.size()) out += data[++i];
      continue;
    }
    if ((c >= 170 && c <= 172) || (c >= 174 && c <= 178) || (c >= 185 && c <= 187)) continue;
    out += c;
  }
  return out;
}

}  // namespace barcheck
