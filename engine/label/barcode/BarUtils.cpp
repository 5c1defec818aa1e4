#include "engine/label/barcode/BarUtils.h"

#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/label/model/Label.h"

std::u16string CBarUtils::GetBarFormatString(int barType, int optionFlags) {
  const bartypes::BarType* t = bartypes::Find(barType);
  if (!t || !t->fixedLength) return {};
  if (barType == bartypes::kDataBar) {
    int kind = optionFlags & bartypes::kDataBarTypeMask;
    if (kind == bartypes::kDataBarExpanded || kind == bartypes::kDataBarExpandedStacked) return {};
  }
  return std::u16string(static_cast<std::size_t>(t->fixedLength), u'^');
}

int CBarUtils::GetFixedBarcodeLength(int barType, const char16_t* data, int optionFlags) {
  std::u16string mask = GetBarFormatString(barType, optionFlags);
  if (!mask.empty()) return static_cast<int>(mask.size());
  return data ? static_cast<int>(std::char_traits<char16_t>::length(data)) : 0;
}

int CBarUtils::LookForMotherAddonField(const char16_t* fieldName) const {
  if (!label_ || !fieldName) return -1;
  std::u16string_view wanted(fieldName);
  for (int i = 0;; ++i) {
    CField* f = label_->GetFieldAt(i);
    if (!f) return -1;
    if (!f->IsValidField()) continue;
    int kind = f->GetFieldTypeID();
    if (kind != kFieldBarcode && kind != kFieldAutonumBarcode) continue;
    const bartypes::BarType* t = bartypes::Find(f->GetBarType());
    if (t && t->mother && wanted == f->FieldName()) return i;
  }
}

int CBarUtils::Base64Encode(const unsigned char* bytes, std::size_t count, char* output, std::size_t outputSize) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t needed = (count + 2) / 3 * 4 + 1;
  if (!output || outputSize < needed || (count && !bytes)) return 0;
  char* out = output;
  for (std::size_t i = 0; i < count; i += 3) {
    std::size_t left = count - i;
    unsigned group = unsigned(bytes[i]) << 16;
    if (left > 1) group |= unsigned(bytes[i + 1]) << 8;
    if (left > 2) group |= bytes[i + 2];
    *out++ = kAlphabet[(group >> 18) & 63];
    *out++ = kAlphabet[(group >> 12) & 63];
    *out++ = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    *out++ = left > 2 ? kAlphabet[group & 63] : '=';
  }
  *out = 0;
  return 1;
}
