/*
 * Converts health-industry barcode text into fixed records and back, and computes the check
 * characters that close it. The form picks the LIC or the EAN parser, which stores members from
 * left to right and returns at the first piece that does not fit, so a record may be only partly
 * filled. Composing joins the members again, puts a placeholder where a check character belongs
 * and then overwrites it. The check functions leave out the last character of what they are given,
 * so the placeholder must be there before the call. The form used to parse a record must also be
 * used to compose it.
 */
#include "engine/label/barcode/Hibc.h"

#include <cstring>

#include "engine/label/barcode/HibcText.h"
#include "engine/label/model/Field.h"

namespace hibc {

char16_t CalcLICLink(std::u16string_view text) {
  int sum = 0;
  // Writing the bound as i + 1 keeps an empty text from wrapping around. For "+A1*" the sum is 41
  // + 10 + 1 = 52, and 52 % 43 = 9 gives '9'.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    std::size_t at = kLicAlphabet.find(text[i]);
    if (at != std::u16string_view::npos) sum += int(at);
  }
  return kLicAlphabet[std::size_t(sum % 43)];
}

char16_t CalcEANLink(std::u16string_view text) {
  if (text.empty()) return u'0';
  int sum = 0, weight = 3;
  for (std::size_t i = text.size() - 1; i-- > 0;) {
    if (IsCharDigit(text[i])) sum += (text[i] - u'0') * weight;
    // The weight swaps between 3 and 1 even at a character that is not a digit, so such a
    // character still takes up a place. "1234*" sums to 12 + 3 + 6 + 1 = 22 and gives '8'.
    weight = 4 - weight;
  }
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
  return char16_t(u'0' + (10 - sum % 10) % 10);
}

void InitHIBCStructLIC(tagHIBC_LIC* r) {
  if (r) std::memset(static_cast<void*>(r), 0, sizeof *r);
}

void InitHIBCStructEAN(tagHIBC_EAN* r) {
  if (r) std::memset(static_cast<void*>(r), 0, sizeof *r);
}

namespace {

// Reads quantity flag, quantity, date flag and date at pos into the members given.
// Answers false when the text ran out inside them. eanForm: a flag of '8' or '9' in the
// date place is stored and left in place to start the lot.
template <class R>
bool ReadQuantityAndDate(std::u16string_view t, std::size_t& pos, R& r, bool eanForm) {
  if (pos < t.size() && (t[pos] == u'8' || t[pos] == u'9')) {
    // Flag '8' is followed by two quantity digits and '9' by five.
    std::size_t n = t[pos] == u'8' ? 2 : 5;
    if (pos + 1 + n > t.size()) return false;
    r.quantityFlag = t[pos];
    PutText(r.quantity, t.substr(pos + 1, n));
    pos += 1 + n;
  }
  // No digit here means there is no date, and the lot starts at this position.
  if (pos >= t.size() || !IsCharDigit(t[pos])) return true;
  char16_t flag = t[pos];
  // These flags are themselves the first of the four date characters, so "0925" is stored whole as
  // the date with '0' as the flag. AppendDate therefore does not write the flag a second time.
  if (flag == u'0' || flag == u'1') {
    if (pos + 4 > t.size()) return false;
    r.dateFlag = flag;
    PutText(r.date, t.substr(pos, 4));
    pos += 4;
    return true;
  }
  int digits = DateDigitsOfFlag(flag);
  r.dateFlag = flag;
  // Only '8' and '9' arrive here, since '0' and '1' have returned and '2' to '7' have a digit
  // count. Flag '7' has a count of 0, so it is consumed and leaves an empty date.
  if (digits < 0) {
    if (!eanForm) ++pos;
    return true;
  }
  if (pos + 1 + std::size_t(digits) > t.size()) return false;
  PutText(r.date, t.substr(pos + 1, std::size_t(digits)));
  pos += 1 + std::size_t(digits);
  return true;
}

// Skips a carriage return and the line feed after it.
void SkipCrLf(std::u16string_view t, std::size_t& pos) {
  if (pos < t.size() && t[pos] == u'\r') {
    ++pos;
    if (pos < t.size() && t[pos] == u'\n') ++pos;
  }
}

}  // namespace

void HIBC_LIC_TextToStruct(std::u16string_view t, tagHIBC_LIC* r) {
  // The record is not cleared here. Members that the text does not reach keep their old content,
  // so the caller clears them first.
  if (!r || t.empty()) return;
  r->flag = t[0];
  if (t.size() < 5) return;
  PutText(r->LIC, t.substr(1, 4));
  std::size_t slash = t.find(u'/', 5);
  // Without a slash the text is a primary whose last two characters are unit of measure and check.
  // "+A123XYZ0C" gives LIC "A123", PCN "XYZ", UM '0' and check 'C'.
  if (slash == std::u16string_view::npos) {
    if (t.size() < 7) return;
    PutText(r->PCN, t.substr(5, t.size() - 7));  // cut to its capacity
    r->UM = t[t.size() - 2];
    r->priCheck = t[t.size() - 1];
    return;
  }
  // These bounds leave the PCN 1 to 13 characters: it starts at 5, and the character just before
  // the slash is the unit of measure.
  if (slash < 7 || slash > 19) return;
  PutText(r->PCN, t.substr(5, slash - 6));
  r->UM = t[slash - 1];
  r->separator = u'/';
  std::size_t s = slash + 1;
  SkipCrLf(t, s);
  if (s + 2 > t.size()) return;
  std::size_t lot;
  if (t[s] >= u'0' && t[s + 1] <= u'9') {
    if (s + 5 > t.size()) return;
    // The marker holds the first date character only to set this form apart from "$" and "$$". The
    // flag '5' is not in the text, and composing writes the date without it.
    r->marker[0] = t[s];
    r->marker[1] = 0;
    r->dateFlag = u'5';
    PutText(r->date, t.substr(s, 5));
    lot = s + 5;
  } else if (t[s] == u'$' && t[s + 1] == u'$') {
    PutText(r->marker, u"$$");
    lot = s + 2;
    if (!ReadQuantityAndDate(t, lot, *r, false)) return;
  } else {
    PutText(r->marker, u"$");
    lot = s + 1;
  }
  // The rest counts the closing check character, so the lot is at most 13 characters. The min
  // keeps the subtraction from wrapping around.
  std::size_t rest = t.size() - std::min(lot, t.size());
  if (rest < 1 || rest > 14) return;
  PutText(r->lot, t.substr(lot, rest - 1));
  r->secCheck = t.back();
}

void HIBC_EAN_TextToStruct(std::u16string_view t, tagHIBC_EAN* r) {
  if (!r || t.size() < 3) return;
  PutText(r->AI, t.substr(0, 2));
  r->packageIndicator = t[2];
  if (t.size() < 15) return;
  PutText(r->manufacturer, t.substr(3, 12));
  if (t.size() < 16) return;
  // Two characters of AI, one package indicator and twelve of manufacturer number put the check at
  // index 15.
  r->check = t[15];
  std::size_t pos = 16;
  SkipCrLf(t, pos);
  if (t.substr(std::min(pos, t.size())).starts_with(u"240")) {
    PutText(r->AI2, u"240", false);
    PutText(r->lot, t.substr(pos + 3));  // cut to its capacity
    return;
  }
  if (pos + 2 > t.size()) return;
  PutText(r->AI2, u"22");
  pos += 2;
  if (!ReadQuantityAndDate(t, pos, *r, true)) return;
  std::size_t rest = t.size() - std::min(pos, t.size());
  if (rest < 1 || rest > 14) return;
  PutText(r->lot, t.substr(pos, rest - 1));
}

int sGetHIBCStructType(const tagHIBC_Struct& record, int form, int kind) {
  if (kind < 0 || kind > 2) return kNoStruct;
  // The LIC structure types have the same values 0 to 2 as the kinds, so the kind is the answer.
  // Renumbering either enum would break this.
  if (form == kLicForm) return kind;
  bool ai240 = GetText(record.ean.AI2) == u"240";
  if (kind == kPrimary) return kEanPri;
  if (kind == kSecondary) return ai240 ? kNoStruct : kEanSec;
  return ai240 ? kEan240Conc : kEan22Conc;
}

int HIBC_HasVariableField(const tagHIBC_Struct& record, int form) {
  // The LIC form uses bits 0 to 5. The EAN form has no part for bit 2, which 0x3B leaves out.
  unsigned bits = form == kLicForm ? (record.lic.variableMask & 0x3Fu) : (record.ean.variableMask & 0x3Bu);
  int n = 0;
  // Each pass clears the lowest set bit, so 0x15 takes three passes and gives 3.
  for (; bits; bits &= bits - 1) ++n;
  return n;
}

void HIBC_StripRN(std::u16string& text) {
  std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
}

std::u16string MakeDataFormat(char16_t character, int count) {
  return count < 1 ? std::u16string() : std::u16string(std::size_t(count), character);
}
std::u16string CopyNN(int count) { return MakeDataFormat(u'^', count); }
std::u16string CopyNAN(int count) { return MakeDataFormat(u'\\', count); }

int tabIndex(char16_t character, std::u16string_view list) {
  std::size_t at = list.find(character);
  return at == std::u16string_view::npos ? 0 : int(at);
}

bool IsCharDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The flags '0' and '1' also give -1, because their date includes the flag. Callers handle them
// before asking.
int DateDigitsOfFlag(char16_t flag) {
  switch (flag) {
    case u'2':
    case u'3':
      return 6;
    case u'4':
      return 8;
    case u'5':
      return 5;
    case u'6':
      return 7;
    case u'7':
      return 0;
    default:
      return -1;
  }
}

}  // namespace hibc

using namespace hibc;

void CHibcBasic::HIBC_CreateHIBCStruct(tagHIBC_Struct* record, int mask, int form, plat::HGLOBAL block) {
  if (!record) return;
  std::u16string text = TextOfBlock(block, 600);
  std::memset(record->bytes, 0, sizeof record->bytes);
  if (form == kLicForm) {
    if (!text.empty()) HIBC_LIC_TextToStruct(text, &record->lic);
    // Set after the clearing and parsing, and also when the text is empty, so the mask survives
    // both.
    record->lic.variableMask = std::uint8_t(mask);
  } else {
    if (!text.empty()) HIBC_EAN_TextToStruct(text, &record->ean);
    record->ean.variableMask = std::uint8_t(mask);
  }
}

namespace {

// The date part after a quantity: flag and date, only the date for '0'/'1', nothing without.
void AppendDate(std::u16string& out, char16_t flag, std::u16string_view date) {
  if (!flag) return;
  if (flag != u'0' && flag != u'1') out += flag;
  out += date;
}

}  // namespace

void CHibcBasic::ComposeHIBCStringFromStruct(const tagHIBC_Struct& record, std::u16string& out, int form, int kind,
                                             CField* field) {
  out.clear();
  if (form == kLicForm) {
    const tagHIBC_LIC& r = record.lic;
    if (r.flag) out += r.flag;
    if (kind != kSecondary) {
      out += GetText(r.LIC);
      out += GetText(r.PCN);
      if (r.UM) out += r.UM;
    }
    if (kind == kPrimary) {
      out += u'*';
    } else {
      if (kind != kSecondary) out += u'/';
      std::u16string_view marker = GetText(r.marker);
      if (!marker.empty() && marker[0] != u'$') {
        out += GetText(r.date);
      } else if (marker == u"$$") {
        out += u"$$";
        if (r.quantityFlag) out += r.quantityFlag, out += GetText(r.quantity);
        AppendDate(out, r.dateFlag, GetText(r.date));
      } else if (marker == u"$") {
        out += u'$';
      }
      out += GetText(r.lot);
      if (kind == kSecondary) {
        out += HIBC_GetPriLink(field);
        out += u'*';
      } else {
        // Any character would do here, as CalcLICLink ignores the last one and its result replaces
        // it below.
        out += u'C';
      }
    }
    out.back() = CalcLICLink(out);
    return;
  }
  const tagHIBC_EAN& r = record.ean;
  if (kind != kSecondary) {
    out += GetText(r.AI);
    if (r.packageIndicator) out += r.packageIndicator;
    out += GetText(r.manufacturer);
    out += u'L';
    if (kind == kPrimary) return;
  }
  out += GetText(r.AI2);
  if (GetText(r.AI2) == u"240") {
    out += GetText(r.lot);
    // Index 15 is the primary's check place. The 14 characters from index 2 leave out the AI and
    // end with that placeholder.
    if (kind != kSecondary && Gs1Form() && out.size() > 15)
      out[15] = CalcEANLink(std::u16string_view(out).substr(2, 14));
    return;
  }
  if (r.quantityFlag) out += r.quantityFlag, out += GetText(r.quantity);
  AppendDate(out, r.dateFlag, GetText(r.date));
  out += GetText(r.lot);
  out += u'L';
  if (kind != kSecondary && Gs1Form() && out.size() > 15) {
    char16_t c = CalcEANLink(std::u16string_view(out).substr(2, 14));
    out[15] = c;
    // The secondary ends with the primary's check character, which links the two.
    out.back() = c;
  }
}

void CHibcBasic::SetReferenceFieldName(std::u16string_view name) { referenceName_ = name.substr(0, 99); }

void CHibcBasic::SetDisplayText(std::u16string_view first, std::u16string_view rest) {
  displayText_ = std::u16string(first) + u"\r\n" + std::u16string(rest);
  // The line break between the two parts counts towards the 72.
  if (displayText_.size() > 72) displayText_.resize(72);
}
