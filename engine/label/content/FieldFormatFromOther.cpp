// Masks of fields that take their content from other fields: fitted to a source's length,
// rebuilt when a source changes length, and merged with the sources' masks.
#include <algorithm>
#include <string>

#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/memory/GlobalText.h"

namespace {

constexpr std::size_t kFieldFormatFromOtherContentChars = 300;
constexpr std::size_t kRebuiltMaskChars = 249;
constexpr std::size_t kPartChars = 99;

bool IsSpecialMark(char16_t c) {
  return (c >= 0xAA && c <= 0xAC) || (c >= 0xAE && c <= 0xB2) || (c >= 0xB9 && c <= 0xBC);
}
}  // namespace

void CField::DirtyCopyContentMakeFormat(char16_t* content, char16_t* mask, const char16_t* source) {
  std::u16string from(source ? source : u"");
  if (from.size() > kFieldFormatFromOtherContentChars) from.resize(kFieldFormatFromOtherContentChars);
  if (content) ovn::CopyStringW(content, from.c_str(), static_cast<int>(kFieldFormatFromOtherContentChars + 1));
  if (!mask) return;
  std::u16string m(mask);
  if (!m.empty()) {
    const char16_t fill = static_cast<char16_t>(m[0] & 0xFF);
    m.resize(from.size(), fill);
    // an empty source leaves an empty mask: the fill character is kept for the next source
    if (from.empty()) SaveDataInFieldObject((u"##" + std::u16string(1, fill)).c_str());
  } else if (!from.empty()) {
    const std::u16string marker = plat::TextFromGlobal(rec_.dataObject);
    if (marker.size() >= 3 && marker.compare(0, 2, u"##") == 0) m.assign(from.size(), marker[2]);
  }
  ovn::CopyStringW(mask, m.c_str(), static_cast<int>(kFieldFormatFromOtherContentChars + 1));
}

char16_t CField::CopyOldToNew(char16_t newMaskChar, char16_t oldMaskChar) {
  return newMaskChar == u'|' && IsSpecialMark(oldMaskChar) ? oldMaskChar : newMaskChar;
}

void CField::UpdateMultifieldFormat(int mode, const char16_t* changedName, const char16_t* reference,
                                    const char16_t* oldContent, const char16_t* newContent,
                                    const char16_t* secondMask, std::u16string& mask, int keep) {
  const std::size_t oldLength = std::char_traits<char16_t>::length(oldContent ? oldContent : u"");
  const std::size_t newLength = std::char_traits<char16_t>::length(newContent ? newContent : u"");
  if (oldLength == newLength || (keep && !mask.empty()) || !reference || !label_) return;
  const std::u16string_view second(secondMask ? secondMask : u"");
  const std::u16string old = mask;
  std::u16string out;
  std::size_t i = 0;  // position in the old mask
  auto copy = [&]() {
    out.push_back(CopyOldToNew(old[i], i < second.size() ? second[i] : 0));
    ++i;
  };
  // Copies up to and including the n-th "*" from here.
  auto copyStars = [&](std::size_t n) {
    for (std::size_t stars = 0; i < old.size() && stars < n;) {
      if (old[i] == u'*') ++stars;
      copy();
    }
  };
  CDepend& depend = label_->Depend();
  const char16_t* p = reference;
  while (*p) {
    while (*p == u' ') ++p;
    std::u16string part;
    if (*p == u'"') {
      // a literal stands in the mask as itself
      for (++p; *p && *p != u'"'; ++p) {
      }
      while (*p && *p != u'+') ++p;
    } else {
      while (*p && *p != u'+') {
        if (part.size() < kPartChars) part.push_back(*p);
        ++p;
      }
    }
    if (*p) ++p;
    while (!part.empty() && part.back() == u' ') part.pop_back();
    if (part.empty()) continue;
    if (changedName && ovn::CompareNoCase(part, changedName) == 0) {
      if (newLength < oldLength) {
        copyStars(newLength);
        for (std::size_t dropped = 0; i < old.size() && dropped < oldLength - newLength;) {
          if (old[i] == u'*') {
            ++dropped;
            ++i;
          } else {
            copy();
          }
        }
      } else {
        copyStars(oldLength);
        out.append(newLength - oldLength, u'*');
      }
    } else if (CField* field = depend.FindOtherField(part.c_str())) {
      char16_t text[kRebuiltMaskChars + 1] = {};
      int a = 0, c = 0;
      field->CopyToOther(mode, text, static_cast<int>(kRebuiltMaskChars + 1), &a, &c);
      copyStars(std::char_traits<char16_t>::length(text));
    }
  }
  while (i < old.size()) copy();
  if (out.size() > kRebuiltMaskChars) out.resize(kRebuiltMaskChars);
  mask = out;
}

int CField::InitFormatFromStartpos(std::u16string& mask, const char16_t* source, int start, int keep) {
  if (mask.size() > kFieldFormatFromOtherContentChars) mask.resize(kFieldFormatFromOtherContentChars);
  std::u16string from(source ? source : u"");
  if (from.size() > kFieldFormatFromOtherContentChars) from.resize(kFieldFormatFromOtherContentChars);
  const std::size_t skip = std::min<std::size_t>(start > 1 ? static_cast<std::size_t>(start - 1) : 0, from.size());
  const bool onlyStars = !mask.empty() && mask.find_first_not_of(u'*') == std::u16string::npos;
  if (mask.empty() || (onlyStars && !keep)) mask.assign(from.size() - skip, u'*');
  return static_cast<int>(skip) + 1;
}

std::u16string CField::MergeFormatWithFormatFromOtherFields(const char16_t* sourceMaskPart, const char16_t* mask) {
  const std::u16string_view part(sourceMaskPart ? sourceMaskPart : u"");
  std::u16string out;
  std::size_t next = 0;
  for (const char16_t* m = mask ? mask : u""; *m; ++m) {
    char16_t c = *m;
    if (c == u'*') {
      if (next >= part.size()) continue;
      c = part[next++];
    }
    if (c < 0x80) out.push_back(c);
  }
  return out;
}

void CField::AddOtherFieldFormatToBuffer(const char16_t* text) {
  if (!labelData_ || !text || !label_) return;
  if (!labelData_->printing && !label_->IsTestPrint()) return;
  char16_t* buffer = labelData_->otherFieldFormats;
  const std::size_t have = std::char_traits<char16_t>::length(buffer);
  const std::size_t more = std::char_traits<char16_t>::length(text);
  constexpr std::size_t kLimit = sizeof(labelData_->otherFieldFormats) / sizeof(char16_t);
  if (have + more >= kLimit) return;
  std::copy(text, text + more + 1, buffer + have);
}
