/*
 * Packs a field's common members into the fixed record of the old label file and unpacks them
 * again, with helpers for its 8-bit texts, font names, pasted names and alignment codes.
 * WriteCommon is given the record itself, while ReadCommon is given the whole table entry and
 * steps over the 10-byte head that WriteEntryHead fills. The functions keep no state and check no
 * buffer sizes, so callers must pass full-sized records and entries.
 */
#include "engine/label/files/FieldFileForm.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cstdio>

namespace fieldfile {

// For index 2 this is byte 2 * 201 + 10 + 2 = 414 of the table; index must lie within the table.
std::uint8_t* TypePartOfEntry(void* recordTable, int index) {
  return static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * kEntryBytes + kEntryRecordOffset +
         kTypePartOffset;
}

std::string TextUpTo(const std::uint8_t* p, std::size_t n) { return std::string(BytesUpTo(p, n)); }

// The view points into p and lives only as long as that buffer. Without a zero byte it covers all
// n bytes.
std::string_view BytesUpTo(const std::uint8_t* p, std::size_t n) {
  const std::size_t end = std::size_t(std::find(p, p + n, 0) - p);
  return std::string_view(reinterpret_cast<const char*>(p), end);
}

std::string FileBytes(std::u16string_view text, int unicode) {
  return unicode ? plat::Utf16ToUtf8(text) : plat::Utf16ToAnsi(text);
}

std::u16string FileText(std::string_view bytes, int unicode) {
  return unicode ? plat::Utf8ToUtf16(bytes) : plat::AnsiToUtf16(bytes);
}
namespace {

// The type part fills bytes 2 to 154, just before the box. Bytes 173 and 174 have no member, and
// WriteCommon leaves them as they are.
constexpr int kFlags = 0, kBox = 155, kType = 163, kRotation = 165, kFore = 167, kBack = 170, kPrintDisabled = 175,
              kTtCheck = 176, kTtName = 177, kFontFlags = 189, kColorMarker = 190;

std::int16_t Get16(const std::uint8_t* p) { return static_cast<std::int16_t>(plat::Le16(p)); }
// Stored as red, green, blue, without the top byte: 0x00112233 becomes 33 22 11.
void PutRgb(std::uint8_t* p, COLORREF c) {
  p[0] = GetRValue(c);
  p[1] = static_cast<std::uint8_t>(c >> 8);
  p[2] = static_cast<std::uint8_t>(c >> 16);
}
COLORREF GetRgb(const std::uint8_t* p) { return RGB(p[0], p[1], p[2]); }

}  // namespace

void WriteCommon(std::uint8_t* rec, const tagFIELD& f) {
  rec[kFlags] = static_cast<std::uint8_t>((f.valid ? 1 : 0) | (f.skipDisplay ? 2 : 0));
  rec[kFlags + 1] = 0;
  // Only the low 16 bits are kept, so coordinates must lie between -32768 and 32767; -5 is stored
  // as 0xFFFB and Get16 restores its sign.
  plat::PutLe16(rec + kBox, static_cast<std::uint32_t>(f.box.left));
  plat::PutLe16(rec + kBox + 2, static_cast<std::uint32_t>(f.box.top));
  plat::PutLe16(rec + kBox + 4, static_cast<std::uint32_t>(f.box.right));
  plat::PutLe16(rec + kBox + 6, static_cast<std::uint32_t>(f.box.bottom));
  plat::PutLe16(rec + kType, f.fieldType);
  plat::PutLe16(rec + kRotation, static_cast<std::uint16_t>(f.rotation));
  PutRgb(rec + kFore, f.foreColor);
  PutRgb(rec + kBack, f.backColor);
  rec[kPrintDisabled] = f.printDisabled;
  // Replaces the whole flag byte, so PutTrueTypeName has to come after WriteCommon or its flag is
  // lost.
  rec[kFontFlags] = f.fontNameFlags;
  rec[kColorMarker] = f.colorMarker;
}

void ReadCommon(tagFIELD& f, const std::uint8_t* entry) {
  const std::uint8_t* rec = entry + kEntryRecordOffset;
  f.valid = rec[kFlags] & 1;
  f.skipDisplay = (rec[kFlags] >> 1) & 1;
  // The old pointers are dropped without being freed, so f must not own any blocks at this point.
  f.rotatedBitmap = nullptr;
  f.dataObject = nullptr;
  f.box.left = Get16(rec + kBox);
  f.box.top = Get16(rec + kBox + 2);
  f.box.right = Get16(rec + kBox + 4);
  f.box.bottom = Get16(rec + kBox + 6);
  f.fieldType = static_cast<std::uint16_t>(Get16(entry));
  f.rotation = Get16(rec + kRotation);
  f.printDisabled = rec[kPrintDisabled];
  f.fontNameFlags = rec[kFontFlags];
  f.colorMarker = rec[kColorMarker];
  f.foreColor = GetRgb(rec + kFore);
  f.backColor = GetRgb(rec + kBack);
}

void WriteEntryHead(std::uint8_t* entry, std::uint16_t fieldType, std::uint32_t offset, std::uint32_t length) {
  plat::PutLe16(entry, fieldType);
  plat::PutLe32(entry + 2, offset);
  plat::PutLe32(entry + 6, length);
}
std::uint32_t EntryLongDataOffset(const std::uint8_t* entry) { return plat::Le32(entry + 2); }
std::uint32_t EntryLongDataLength(const std::uint8_t* entry) { return plat::Le32(entry + 6); }

void PutTrueTypeName(std::uint8_t* rec, std::string_view converted) {
  rec[kFontFlags] |= 1;
  std::fill(rec + kTtName, rec + kTtName + kTtNameBytes, std::uint8_t(0));
  std::size_t n = std::min<std::size_t>(converted.size(), kTtNameBytes);
  std::copy(converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(n), rec + kTtName);
  std::uint8_t sum = 0;
  // Runs over the full name, even the part beyond 12 bytes that is not stored. "A" (0x41) gives
  // 0xC1, and the set top bit keeps the check byte from being zero.
  for (char c : converted) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
  rec[kTtCheck] = static_cast<std::uint8_t>(sum | 0x80);
}

std::string GetTrueTypeName(const std::uint8_t* rec) {
  std::string s(reinterpret_cast<const char*>(rec + kTtName), kTtNameBytes);
  // A name that fills all 12 bytes has no terminator; find then gives npos and the size stays 12.
  s.resize(std::min(s.find('\0'), s.size()));
  return s;
}

std::u16string PastedFieldName(std::u16string_view name, bool taken) {
  if (!taken || name.empty()) return std::u16string(name);
  // At most 11 units leave nine digits after "$$", so n cannot overflow. Leading zeros are not
  // kept: "$$007" becomes "$$8".
  if (name.size() > 2 && name.substr(0, 2) == u"$$" && name.size() <= 11) {
    long long n = 0;
    bool digits = true;
    for (char16_t c : name.substr(2)) {
      if (c < u'0' || c > u'9')
        digits = false;
      else
        n = n * 10 + (c - u'0');
    }
    if (digits && n < 2147483647) {
      char buf[24];
      std::snprintf(buf, sizeof buf, "$$%lld", n + 1);
      return std::u16string(buf, buf + std::char_traits<char>::length(buf));
    }
  }
  return {};
}

// 1562, 1563 and 1564 become 1, 2 and 3; 1561 and any unknown code become 0, which the function
// below turns back into 1561.
int InternalAlignValueFromLabelFormatValue(int value) { return (value >= 1562 && value <= 1564) ? value - 1561 : 0; }
int LabelFormatValueFromInternalAlignValue(int value) { return (value >= 1 && value <= 3) ? value + 1561 : 1561; }

}  // namespace fieldfile
