// A HIBC field's mask and data, the variable parts handed to the print-time prompt, and
// the search for the primary field whose check character links a secondary to it.
#include <algorithm>

#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/label/barcode/HibcText.h"
#include "engine/core/language/Language.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

using namespace hibc;

namespace {

// Gives lengths as int, the type CopyNN and CopyNAN take for their counts.
int Len(std::u16string_view s) { return int(s.size()); }

// Quantity and date of a "$$" or AI 22 secondary: flags literal, '^' per digit.
template <class R>
void AppendQuantityAndDate(const R& r, std::u16string& mask, std::u16string& data) {
  // Mask and data grow side by side, one mask character for each data character. Quantity '8' with
  // "25" and date flag '2' with "092501" append "8^^2^^^^^^" and "8252092501".
  if (r.quantityFlag == u'8' || r.quantityFlag == u'9') {
    mask += r.quantityFlag;
    data += r.quantityFlag;
    mask += CopyNN(Len(GetText(r.quantity)));
    data += GetText(r.quantity);
  }
  // The flags '0' and '1' are not written here because they are already the first character of the
  // date.
  if (r.dateFlag >= u'2' && r.dateFlag <= u'7') {
    mask += r.dateFlag;
    data += r.dateFlag;
    // Flag '7' stands for no date digits, so nothing may follow it but the lot.
    if (r.dateFlag == u'7') return;
  }
  mask += CopyNN(Len(GetText(r.date)));
  data += GetText(r.date);
}

void AppendLot(std::u16string_view lot, std::u16string& mask, std::u16string& data) {
  mask += CopyNAN(Len(lot));
  data += lot;
}

}  // namespace

void CHibcBasic::FormatLicPri(const tagHIBC_LIC& r, std::u16string& mask, std::u16string& data) const {
  // The mask is assigned, not appended to, so this must run before a secondary body is added. The
  // closing '^' and '*' are the places of the unit of measure and the check.
  mask = u"+" + CopyNAN(Len(GetText(r.LIC)) + Len(GetText(r.PCN))) + u"^*";
  data = u"+";
  data += GetText(r.LIC);
  data += GetText(r.PCN);
  if (r.UM) data += r.UM;
  data += u'*';
  // For LIC "A123", PCN "XY" and UM '1' the values add up to 125, and 125 % 43 = 39 makes the
  // check '$'.
  data.back() = CalcLICLink(data);
}

void CHibcBasic::FormatLicSecBody(const tagHIBC_LIC& r, std::u16string& mask, std::u16string& data) const {
  std::u16string_view marker = GetText(r.marker);
  if (marker == u"$$") {
    mask += u"$$";
    data += u"$$";
    AppendQuantityAndDate(r, mask, data);
  } else if (marker == u"$") {
    mask += u'$';
    data += u'$';
  } else if (!marker.empty()) {  // the old Julian form
    mask += CopyNN(Len(GetText(r.date)));
    // The marker is not written, since it only repeats the first character of this date.
    data += GetText(r.date);
  }
  AppendLot(GetText(r.lot), mask, data);
}

void CHibcBasic::FormatEanPri(const tagHIBC_EAN& r, std::u16string& mask, std::u16string& data) const {
  const bool gs1 = Gs1Form();
  mask = gs1 ? u"01" : u"";
  data = mask;
  mask += u'^';
  if (r.packageIndicator) data += r.packageIndicator;
  mask += CopyNN(Len(GetText(r.manufacturer)));
  data += GetText(r.manufacturer);
  mask += u'*';
  data += u'*';
  // The leading "01" must stay out of the sum. In front of the indicator and twelve digits its '1'
  // would get weight 1 and shift the check by one.
  data.back() = CalcEANLink(std::u16string_view(data).substr(gs1 ? 2 : 0));
}

void CHibcBasic::FormatEan22Body(const tagHIBC_EAN& r, std::u16string& mask, std::u16string& data) const {
  mask += u"22";
  data += u"22";
  AppendQuantityAndDate(r, mask, data);
  AppendLot(GetText(r.lot), mask, data);
}

void CHibcBasic::sGetFormatHIBC(const tagHIBC_Struct& record, int form, int kind, std::u16string& mask,
                                std::u16string& data) {
  mask.clear();
  data.clear();
  switch (sGetHIBCStructType(record, form, kind)) {
    case kLicPri:
      FormatLicPri(record.lic, mask, data);
      break;
    case kLicSec:
      // The body function only appends, so the leading '+' has to be there first.
      mask = data = u"+";
      FormatLicSecBody(record.lic, mask, data);
      mask += u"**";
      data += u"**";
      if (ExistHIBCField()) {
        // The link goes in before the check is computed, because the check also covers the link.
        data[data.size() - 2] = GetPriLink();
        data.back() = CalcLICLink(data);
      } else {
        // Both placeholders stay in the data as '*' in this case, and only the message tells the
        // user.
        ShowNoPrimary();
      }
      break;
    case kLicConc: {
      FormatLicPri(record.lic, mask, data);
      // In the joined form the slash takes the place of the primary's own check. The single check
      // at the end then covers the whole text, slash included.
      mask.back() = data.back() = u'/';
      // The slash counts as part of the first display line.
      const std::size_t split = data.size();
      FormatLicSecBody(record.lic, mask, data);
      mask += u'*';
      data += u'*';
      data.back() = CalcLICLink(data);
      SetDisplayText(std::u16string_view(data).substr(0, split), std::u16string_view(data).substr(split));
      break;
    }
    case kEanPri:
      FormatEanPri(record.ean, mask, data);
      break;
    case kEanSec:
      // This form closes with the primary's link alone and has no check of its own.
      FormatEan22Body(record.ean, mask, data);
      mask += u'*';
      data += u'*';
      if (ExistHIBCField())
        data.back() = GetPriLink();
      else
        ShowNoPrimary();
      break;
    case kEan22Conc: {
      FormatEanPri(record.ean, mask, data);
      const std::size_t split = data.size();
      FormatEan22Body(record.ean, mask, data);
      mask += u'*';
      data += u'*';
      // Outside the GS1 form the closing '*' stays in the data.
      if (Gs1Form()) GetEAN22ConcLink(data);
      SetDisplayText(std::u16string_view(data).substr(0, split), std::u16string_view(data).substr(split));
      break;
    }
    case kEan240Conc: {
      // AI 240 is joined only in the GS1 form; otherwise mask and data stay empty.
      if (!Gs1Form()) break;
      FormatEanPri(record.ean, mask, data);
      const std::size_t split = data.size();
      mask += u"240";
      data += u"240";
      AppendLot(GetText(record.ean.lot), mask, data);
      // Nothing is appended after the lot here. Only the primary's check place at index 15 is
      // written again.
      GetEAN240ConcLink(data);
      SetDisplayText(std::u16string_view(data).substr(0, split), std::u16string_view(data).substr(split));
      break;
    }
    default:
      break;
  }
}

// --- Link and check characters put into a text ---

void CHibcBasic::GetLICSecCheck(std::u16string& text) const {
  if (!text.empty()) text.back() = CalcLICLink(text);
}

void CHibcBasic::GetEANLink(std::u16string& text) const {
  if (text.empty()) return;
  // The min keeps substr from throwing when the text is shorter than the AI prefix.
  std::size_t from = Gs1Form() ? std::min<std::size_t>(2, text.size()) : 0;
  text.back() = CalcEANLink(std::u16string_view(text).substr(from));
}

void CHibcBasic::GetLICSecLink(std::u16string& text) {
  // The link sits in front of the check. Call this before GetLICSecCheck, whose sum includes the
  // link.
  if (text.size() >= 2) text[text.size() - 2] = GetPriLink();
}

void CHibcBasic::GetEAN22Link(std::u16string& text) {
  if (!text.empty()) text.back() = GetPriLink();
}

void CHibcBasic::GetEAN22ConcLink(std::u16string& text) const {
  // Sixteen characters are needed for index 15, the primary's check place, to exist.
  if (!Gs1Form() || text.size() < 16) return;
  char16_t c = CalcEANLink(std::u16string_view(text).substr(2, 14));
  text[15] = c;
  text.back() = c;
}

void CHibcBasic::GetEAN240ConcLink(std::u16string& text) const {
  if (text.size() >= 16) text[15] = CalcEANLink(std::u16string_view(text).substr(2, 14));
}

// --- The primary field ---

char16_t CHibcBasic::BestPrimaryLink(std::u16string_view name, const CField* skip, char16_t none) {
  const CField* best = nullptr;
  std::size_t bestCount = 0;
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f)) {
    if (f == skip || !f->IsValidField() || f->Record().fieldType != kFieldBarcode || !f->IsHIBCPri()) continue;
    std::u16string_view other = f->FieldName();
    std::size_t count = 0, n = std::min(other.size(), name.size());
    // Counts equal characters at equal positions, not a common prefix. Against "UDI1S", the name
    // "UDI1P" scores 4 and "UDI2P" scores 3.
    for (std::size_t i = 0; i < n; ++i) count += other[i] == name[i];
    // With an empty name each count is 0, so the last primary in the list is taken.
    if (!best || count >= bestCount) best = f, bestCount = count;  // on equal counts the later one
  }
  if (!best) return none;
  std::u16string_view content = const_cast<CField*>(best)->GetFieldContent();
  // The last character of the primary's content is its check character, which serves as the link.
  return content.empty() ? none : content.back();
}

char16_t CHibcBasic::GetPriLink() { return BestPrimaryLink(referenceName_, nullptr, u'*'); }

char16_t CHibcBasic::HIBC_GetPriLink(CField* field) {
  // The asking field is skipped so that it cannot be linked to itself. A null field skips nothing
  // and searches with an empty name.
  return BestPrimaryLink(field ? std::u16string_view(field->FieldName()) : std::u16string_view(), field, u'L');
}

bool CHibcBasic::ExistHIBCField() {
  for (CField* f = label_->FieldList().FldGetFirstField(); f; f = label_->FieldList().FldGetNextField(f))
    if (f->IsValidField() && f->Record().fieldType == kFieldBarcode) return f->IsHIBCPri() != 0;
  return false;
}

void CHibcBasic::ShowNoPrimary() {
  // Zero-filled, so that without a workspace an empty text is passed on for display.
  char16_t text[256] = {};
  if (CWorkspace* ws = label_->GetWorkspace()) ws->Language().LoadTextString(engtext::IDS_HIBC_NOPRIMARY, text, 256);
  label_->DisplayErrorMessageOnScreen(text);
}

// --- Variable parts for the print-time prompt ---

namespace {

struct VarPart {
  // This number is both the part's position in variableMask and the key by which HibcFormatSlotOf
  // finds the member.
  int bit;
  const char16_t* name;
  bool alphanumeric;
  bool variableLength;
};

// The entries stand in ascending bit order, and NthPart counts in table order. Moving an entry
// would change which part an index means.
constexpr VarPart kLicParts[] = {
    {0, u"LIC", true, false},   {1, u"PCN", true, true},    {2, u"UM", false, false},
    {3, u"Quan", false, false}, {4, u"Date", false, false}, {5, u"Lot", true, true},
};
constexpr VarPart kEanParts[] = {
    {0, u"Pacakage indicator", false, false},
    {1, u"Manu. number.", false, false},
    {3, u"Quan", false, false},
    {4, u"Date", false, false},
    {5, u"Lot", true, true},
};

// The part at index among those whose mask bit is set; null when there are fewer.
template <std::size_t N>
const VarPart* NthPart(const VarPart (&parts)[N], unsigned mask, int index) {
  // The index counts down only at parts whose bit is set. With mask 0x28 and index 1, Quan uses up
  // the first step, Date is passed over and Lot is returned. A negative index finds nothing.
  for (const VarPart& p : parts)
    if ((mask >> p.bit) & 1 && index-- == 0) return &p;
  return nullptr;
}

// The record member of a part: a text of `size` units, or a single character.
struct HibcFormatSlot {
  // Either text with its size or single is set, and Read and Write look at single first.
  char16_t* text = nullptr;
  std::size_t size = 0;
  char16_t* single = nullptr;

  std::u16string Read() const {
    if (single) return *single ? std::u16string(1, *single) : std::u16string();
    // The size bound lets a member that is filled to its end, with no terminator, be read whole.
    std::size_t n = 0;
    while (n < size && text[n]) ++n;
    return {text, n};
  }
  // Package indicator and unit of measure take only the first character.
  void Write(std::u16string_view value) const {
    if (single) {
      *single = value.empty() ? u'\0' : value[0];
      return;
    }
    // One unit is kept back, so the stored text always ends in a zero.
    std::size_t n = std::min(value.size(), size - 1);
    // The whole member is cleared first; otherwise a short answer would leave the tail of a longer
    // old one behind it.
    std::fill(text, text + size, u'\0');
    std::copy_n(value.begin(), n, text);
  }
};

template <std::size_t N>
HibcFormatSlot HibcFormatText(char16_t (&member)[N]) {
  // The capacity comes from the array type, so it follows the record's declaration.
  return {member, N, nullptr};
}
HibcFormatSlot Single(char16_t& member) { return {nullptr, 0, &member}; }

// The slot points into the record given and must not outlive it.
HibcFormatSlot HibcFormatSlotOf(tagHIBC_Struct& record, int form, int bit) {
  if (form == kLicForm) {
    tagHIBC_LIC& r = record.lic;
    switch (bit) {
      case 0:
        return HibcFormatText(r.LIC);
      case 1:
        return HibcFormatText(r.PCN);
      case 2:
        return Single(r.UM);
      case 3:
        return HibcFormatText(r.quantity);
      case 4:
        return HibcFormatText(r.date);
      default:
        return HibcFormatText(r.lot);
    }
  }
  tagHIBC_EAN& r = record.ean;
  switch (bit) {
    case 0:
      return Single(r.packageIndicator);
    case 1:
      return HibcFormatText(r.manufacturer);
    case 3:
      return HibcFormatText(r.quantity);
    case 4:
      return HibcFormatText(r.date);
    default:
      return HibcFormatText(r.lot);
  }
}

const VarPart* PartOf(const tagHIBC_Struct& record, int form, int index) {
  return form == kLicForm ? NthPart(kLicParts, record.lic.variableMask, index)
                          : NthPart(kEanParts, record.ean.variableMask, index);
}

// The prompt mask's length of a part.
int PartLength(int bit, char16_t quantityFlag, char16_t dateFlag, bool lic) {
  switch (bit) {
    case 0:
      return lic ? 4 : 1;
    case 1:
      return lic ? 13 : 12;
    case 2:
      return 1;
    case 3:
      // Any flag other than '8', including none, gets the five places of flag '9'.
      return quantityFlag == u'8' ? 2 : 5;
    case 4: {
      // Tested first because DateDigitsOfFlag answers -1 for these two, which would end in 8
      // places instead of 4.
      if (dateFlag == u'0' || dateFlag == u'1') return 4;
      int n = DateDigitsOfFlag(dateFlag);
      // Without a usable flag the prompt offers 8 places, the longest date. Flag '7' gives 0 and
      // so an empty mask.
      return n < 0 ? 8 : n;
    }
    default:
      // Equals the longest lot the parsers accept.
      return 13;
  }
}

}  // namespace

int CHibcBasic::HIBC_GetVarFieldNameLengthAndNameAndDataAndFormat(int form, int index, const tagHIBC_Struct& record,
                                                                  std::u16string& name, std::u16string& data,
                                                                  std::u16string& mask, int* variableLength) const {
  name.clear();
  data.clear();
  mask.clear();
  if (variableLength) *variableLength = 0;
  const VarPart* part = PartOf(record, form, index);
  if (!part) return 0;
  const bool lic = form == kLicForm;
  const tagINIFILE_SETUPDATA* setup = label_->GetSetupBlock();
  // A set-up whose format character is zero falls back to the same default as no set-up at all.
  char16_t alnum = setup && setup->FORMCHAR_ALPHANUM ? setup->FORMCHAR_ALPHANUM : u'\\';
  char16_t digit = setup && setup->FORMCHAR_DECDIGIT ? setup->FORMCHAR_DECDIGIT : u'^';
  char16_t quantityFlag = lic ? record.lic.quantityFlag : record.ean.quantityFlag;
  char16_t dateFlag = lic ? record.lic.dateFlag : record.ean.dateFlag;
  name = part->name;
  // The length follows from the part and the flags, not from the data stored now, so an empty part
  // still gets its full mask.
  mask = MakeDataFormat(part->alphanumeric ? alnum : digit, PartLength(part->bit, quantityFlag, dateFlag, lic));
  // The slot needs a record it may write to, so a copy stands in for the const one. Read returns
  // its own string, and nothing points into the copy afterwards.
  tagHIBC_Struct copy = record;
  data = HibcFormatSlotOf(copy, form, part->bit).Read();
  if (variableLength) *variableLength = part->variableLength;
  return Len(name);
}

void CHibcBasic::HIBC_PutVariableDataBackToHIBCdata(int form, int index, tagHIBC_Struct& record,
                                                    std::u16string_view text) {
  // An index without a part stores nothing. Writing leaves the mask alone, so the indexes of the
  // other parts stay valid while answers are stored one by one.
  if (const VarPart* part = PartOf(record, form, index)) HibcFormatSlotOf(record, form, part->bit).Write(text);
}
