#include "engine/barcodefields/BarFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/util/FixedText.h"
#include "engine/label/files/LongData.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

namespace barfile {
namespace {

using fixedtext::Store;
using fixedtext::View;

// The 8-bit text cut to at most `bytes` bytes without splitting a UTF-8 character.
std::string Cut(std::string text, std::size_t bytes, unsigned codePage) {
  if (text.size() <= bytes) return text;
  std::size_t n = bytes;
  if (codePage == plat::CP_UTF8)
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  text.resize(n);
  return text;
}

// Copies at most `size` bytes, not terminated when full.
void PutBytes(std::uint8_t* at, std::string_view text, std::size_t size) {
  std::memcpy(at, text.data(), std::min(text.size(), size));
}

// The text up to its terminator, at most `size` bytes.
std::string_view GetBytes(const std::uint8_t* at, std::size_t size) {
  const char* p = reinterpret_cast<const char*>(at);
  return {p, static_cast<std::size_t>(std::find(p, p + size, '\0') - p)};
}

bool TakesName(char source) { return source == kDataOtherFields || source == kDataDatabase; }

}  // namespace

std::vector<std::uint8_t> Write(std::uint8_t* rec, const tagLABEL_BARCODE& b, const tagFIELD& f, bool counter,
                                unsigned codePage) {
  std::memset(rec, 0, kRecordBytes);
  auto narrow = [codePage](std::u16string_view s) { return plat::FromUtf16(s, codePage); };
  const std::string fieldName = narrow(View(f.name));
  const std::string format = narrow(View(b.format)), content = narrow(View(b.content));
  // A barcode keeps no name for fixed and variable data.
  const bool keepName = counter || (b.dataSource != kDataFixed && b.dataSource != kDataOperator);
  const std::string name = keepName ? narrow(View(b.name)) : std::string();
  const std::int32_t step = counter ? b.step : 0;
  const std::uint32_t magnitude = step < 0 ? 0u - std::uint32_t(step) : std::uint32_t(step);

  const bool longData = format.size() >= 50 || content.size() >= 50 || fieldName.size() > 14 ||
                        (counter ? !name.empty() : name.size() > 9) || magnitude > 0xFFFF;

  PutBytes(rec + kName, fieldName, 14);
  rec[kFlags] =
      std::uint8_t((b.hibcFlags & 0x4F) | (f.locked ? 0x10 : 0) | (f.prePrinted ? 0x20 : 0) | (f.backSide ? 0x80 : 0));
  PutBytes(rec + kFormat, Cut(format, 49, codePage), 49);
  PutBytes(rec + kContent, Cut(content, 49, codePage), 49);
  rec[kDataSource] = std::uint8_t(b.dataSource);
  rec[kFontSize] = std::uint8_t(b.textFontSize);
  plat::PutLe16(rec + kBarType, b.barType);
  plat::PutLe16(rec + kBarHeight, b.barHeight);
  plat::PutLe16(rec + kModuleWidth, b.moduleWidth);
  plat::PutLe16(rec + kRatio, b.ratio);
  rec[kDisplay] = b.displayFlags;
  rec[kAlign] = std::uint8_t(b.alignment);
  rec[kCheckDigit] = b.includeCheckDigit;
  rec[kAsBitmap] = b.printAsBitmap;
  rec[kSeparator] = b.separatorHeight;
  rec[kSegments] = b.segmentsPerRow;
  if (counter) {
    plat::PutLe16(rec + kGroupSize, b.groupSize);
    plat::PutLe16(rec + kSetCounting, b.setCounting);
    plat::PutLe16(rec + kCounterType, std::uint16_t(b.counterType));
    plat::PutLe16(rec + kStep, std::min<std::uint32_t>(magnitude, 0xFFFF));
    rec[kStepSign] = step < 0 ? '9' : '8';
    plat::PutLe16(rec + kPrintIndex, b.printIndex);
  } else if (!longData) {
    PutBytes(rec + kOtherName, name, 9);
  }
  rec[kCounterFlags] = b.counterFlags;
  rec[kColorNumber] = f.headNumber;
  rec[kUpcCheckPos] = b.upcCheckDigitPos;
  rec[kUpcSystemPos] = b.upcNumberSystemPos;
  rec[kStartPos] = b.startPos;
  rec[kQuietZones] = b.showQuietZones;
  rec[kDbNumber] = b.databaseNumber;
  rec[kOptions] = b.options;
  if (!longData) return {};

  const int header = counter ? kCounterLongHeader : kBarLongHeader;
  if (counter) rec[header - 1] = 0;  // the content in the record ends before the header
  std::memset(rec + header, 0, 8);
  plat::PutLe32(rec + header, kLongDataMagic);
  if (!counter) rec[kBarLongHeader + 8] = rec[kBarLongHeader + 9] = 0;

  longdata::Parts parts;
  if (!name.empty()) parts.kind1 = name;
  parts.kind2 = content;
  parts.kind3 = format;
  parts.kind4 = fieldName;
  parts.kind5 = narrow(View(b.promptText));
  parts.kind6 = std::int32_t(b.longDataFlags);
  if (magnitude > 0xFFFF) parts.kind7 = std::to_string(step);
  return longdata::Build(parts);
}

void Read(tagLABEL_BARCODE& b, tagFIELD& f, const std::uint8_t* rec, const std::uint8_t* longData, std::size_t longSize,
          bool counter, bool oldFile, unsigned codePage, char16_t digitChar) {
  auto wide = [codePage](std::string_view s) { return plat::ToUtf16(s, codePage); };
  b.longDataFlags = 0;
  Store(b.promptText, u"");
  Store(f.name, wide(GetBytes(rec + kName, 14)));

  const std::uint8_t flags = rec[kFlags];
  f.locked = (flags >> 4) & 1;
  f.prePrinted = (flags >> 5) & 1;
  f.backSide = (flags >> 7) & 1;
  b.hibcFlags = flags & 0x4F;

  const bool hasHeader = plat::Le32(rec + (counter ? kCounterLongHeader : kBarLongHeader)) == kLongDataMagic;
  Store(b.format, wide(GetBytes(rec + kFormat, 50)));
  Store(b.content, wide(GetBytes(rec + kContent, counter && hasHeader ? kCounterLongHeader - kContent : 50)));
  if (!b.content[0]) Store(b.content, u"00");

  b.dataSource = char(rec[kDataSource]);
  bool nameFromLongData = false;
  std::int32_t longStep = 0;
  bool hasLongStep = false;
  if (longData && longSize) {
    longdata::Parts parts;
    parts.kind1 = parts.kind2 = parts.kind3 = parts.kind4 = parts.kind5 = parts.kind7 = std::string();
    parts.kind6 = 0;
    int found = longdata::Split(longData, longSize, parts);
    if (!parts.kind1->empty()) Store(b.name, wide(*parts.kind1)), nameFromLongData = true;
    if (found & longdata::kFound2) Store(b.content, wide(*parts.kind2));
    if (found & longdata::kFound3) Store(b.format, wide(*parts.kind3));
    if (found & longdata::kFound4) Store(f.name, wide(*parts.kind4));
    if (found & longdata::kFound5) Store(b.promptText, wide(*parts.kind5));
    if (found & longdata::kFound6) b.longDataFlags = std::uint32_t(*parts.kind6);
    if (found & longdata::kFound7) {
      const std::string& s = *parts.kind7;
      hasLongStep = std::from_chars(s.data(), s.data() + s.size(), longStep).ec == std::errc();
    }
  }
  if (!nameFromLongData && !counter && !hasHeader && TakesName(b.dataSource)) {
    std::string name(GetBytes(rec + kOtherName, 10));
    if (rec[kNameTailMark]) name = std::string(GetBytes(rec + kOtherName, 10)) + std::string(GetBytes(rec + 49, 16));
    Store(b.name, wide(name));
  }

  b.textFontSize = rec[kFontSize];
  b.barType = plat::Le16(rec + kBarType);
  b.barHeight = plat::Le16(rec + kBarHeight);
  b.moduleWidth = plat::Le16(rec + kModuleWidth);
  b.ratio = plat::Le16(rec + kRatio);
  b.displayFlags = rec[kDisplay];
  b.alignment = rec[kAlign];
  b.includeCheckDigit = rec[kCheckDigit];
  b.printAsBitmap = rec[kAsBitmap];
  b.separatorHeight = rec[kSeparator];
  b.segmentsPerRow = rec[kSegments];
  b.groupSize = plat::Le16(rec + kGroupSize);
  b.setCounting = plat::Le16(rec + kSetCounting);
  if (counter) b.counterType = std::int16_t(plat::Le16(rec + kCounterType));
  const std::int32_t magnitude = plat::Le16(rec + kStep);
  b.step = hasLongStep ? longStep : rec[kStepSign] == '8' ? magnitude : -magnitude;
  b.printIndex = plat::Le16(rec + kPrintIndex);
  b.counterFlags = rec[kCounterFlags];
  f.headNumber = rec[kColorNumber];
  b.upcCheckDigitPos = rec[kUpcCheckPos];
  b.upcNumberSystemPos = rec[kUpcSystemPos];
  b.startPos = rec[kStartPos];
  b.showQuietZones = rec[kQuietZones];
  b.databaseNumber = rec[kDbNumber];
  b.options = rec[kOptions];

  if (counter && oldFile && b.content[0] && !b.format[0]) {
    std::u16string format(View(b.content));
    auto first = std::find_if(format.begin(), format.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    auto last = std::find_if(first, format.end(), [](char16_t c) { return c < u'0' || c > u'9'; });
    std::fill(first, last, digitChar);
    Store(b.format, format);
  }
}

}  // namespace barfile
