#include "engine/fields/TextFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/util/FixedText.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/LongData.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

namespace textfile {
namespace {

using fixedtext::Store;
using fixedtext::View;

// At most `bytes` bytes of an 8-bit text, never half a UTF-8 character.
std::string Inline(const std::string& text, std::size_t bytes, unsigned codePage) {
  if (text.size() <= bytes) return text;
  std::size_t n = bytes;
  if (codePage == plat::CP_UTF8)
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

void Put(std::uint8_t* at, std::string_view text, std::size_t size) {
  std::memcpy(at, text.data(), std::min(text.size(), size));
}

std::string_view Get(const std::uint8_t* at, std::size_t size) {
  const char* p = reinterpret_cast<const char*>(at);
  return {p, static_cast<std::size_t>(std::find(p, p + size, '\0') - p)};
}

bool NamedSource(char source) { return source != kDataFixed && source != kDataOperator; }

}  // namespace

std::vector<std::uint8_t> Write(std::uint8_t* rec, const tagLABEL_TEXT& t, const tagFIELD& f, bool counter,
                                CodePages codePages) {
  std::memset(rec, 0, kRecordBytes);
  const unsigned codePage = codePages.text;
  auto narrow = [codePage](std::u16string_view s) { return plat::FromUtf16(s, codePage); };
  const std::string fieldName = narrow(View(f.name));
  const std::string format = narrow(View(t.format));
  const std::string content = plat::FromUtf16(View(t.content), codePages.content);
  // Fixed and typed-in fields keep no stale name.
  const std::u16string_view wideName = NamedSource(t.dataSource) || counter ? View(t.dataName) : u"";
  const std::string name = narrow(wideName);
  const std::string rule = narrow(View(t.formattingRule)), prompt = narrow(View(t.printerPromptText));
  // A name of 10 characters or more goes to the long data: kept inline from the 10th on it
  // would share its bytes with the format.
  const bool longData = format.size() > 49 || content.size() > 49 || fieldName.size() > 14 ||
                        (counter ? !name.empty() : wideName.size() >= 10) || !rule.empty() || !prompt.empty() ||
                        t.extraFlags != 0;

  Put(rec + kName, fieldName, 14);
  rec[kTextFlags] = std::uint8_t((t.textFlags & 0x7F) | (f.backSide ? 0x80 : 0));
  Put(rec + kFormat, Inline(format, 49, codePage), 49);
  Put(rec + kContent, Inline(content, 49, codePages.content), 49);
  rec[kDataSource] = std::uint8_t(t.dataSource);
  rec[kDbNumber] = t.databaseNumber;
  plat::PutLe16(rec + kAlign, std::uint16_t(fieldfile::LabelFormatValueFromInternalAlignValue(t.alignment)));
  plat::PutLe16(rec + kStyle, t.textStyle);
  plat::PutLe16(rec + kWidth, t.sizeWidth);
  rec[kFontId] = std::uint8_t(t.fontId);
  rec[kFontPoints] = std::uint8_t(t.printerFontPoints);
  const std::int32_t step = t.stepSize;
  const std::uint32_t magnitude = step < 0 ? 0u - std::uint32_t(step) : std::uint32_t(step);
  if (counter) {
    plat::PutLe16(rec + kGroupSize, t.groupSize);
    plat::PutLe16(rec + kSetCounting, t.setCounting);
    plat::PutLe16(rec + kCounterType, std::uint16_t(t.counterType));
    plat::PutLe16(rec + kStep, std::min<std::uint32_t>(magnitude, 0xFFFF));
    rec[kStepSign] = step < 0 ? '9' : '8';
    plat::PutLe16(rec + kAutoIndex, t.autoIndex);
  } else {
    if (!longData) Put(rec + kDataName, name, 9);
    // kept with fit off too: the choice comes back when fit is turned on again
    rec[kFit] = t.fitTextFlags;
    rec[kFit + 1] = t.maxFont;
  }
  plat::PutLe16(rec + kHeight, t.sizeHeight);
  plat::PutLe16(rec + kInterspace, t.charInterspace);
  rec[kOptions] = t.optionFlags;
  rec[kForeColor] = f.headNumber;
  rec[kStartPos] = t.otherStartPos;
  rec[kStyleFlags] = std::uint8_t((t.styleFlags & ~0x1B) | (f.prePrinted ? 0x01 : 0) | (f.locked ? 0x02 : 0) |
                                  kStyColorIndexes | ((t.layoutFlags & kLayNoAutoSize) ? 0x10 : 0));
  rec[kBackColor] = f.headNumberBK;
  if (!longData) return {};

  const int header = counter ? kCounterLongHeader : kTextLongHeader;
  if (counter) rec[header - 1] = 0;  // the content in the record ends before the header
  std::memset(rec + header, 0, counter ? 8 : 10);
  plat::PutLe32(rec + header, kLongDataMagic);

  longdata::Parts parts;
  if (!name.empty()) parts.kind1 = name;
  parts.kind2 = content;
  parts.kind3 = format;
  parts.kind4 = fieldName;
  parts.kind5 = prompt;
  parts.kind6 = std::int32_t(t.extraFlags);
  if (!rule.empty()) parts.kind7 = rule;
  return longdata::Build(parts);
}

void Read(tagLABEL_TEXT& t, tagFIELD& f, const std::uint8_t* rec, const std::uint8_t* longData, std::size_t longSize,
          bool counter, CodePages codePages, std::uint8_t whiteIndex, char16_t digitChar) {
  const unsigned codePage = codePages.text;
  auto wide = [codePage](std::string_view s) { return plat::ToUtf16(s, codePage); };
  auto wideContent = [&codePages](std::string_view s) { return plat::ToUtf16(s, codePages.content); };
  Store(f.name, wide(Get(rec + kName, 14)));
  t.textFlags = rec[kTextFlags] & 0x7F;
  f.backSide = rec[kTextFlags] >> 7;
  const int header = counter ? kCounterLongHeader : kTextLongHeader;
  const bool hasHeader = plat::Le32(rec + header) == kLongDataMagic;
  Store(t.format, wide(Get(rec + kFormat, 49)));
  Store(t.content, wideContent(Get(rec + kContent, counter && hasHeader ? kCounterLongHeader - 1 - kContent : 49)));
  t.dataSource = char(rec[kDataSource]);
  t.databaseNumber = rec[kDbNumber];
  t.alignment = std::uint16_t(fieldfile::InternalAlignValueFromLabelFormatValue(plat::Le16(rec + kAlign)));
  t.textStyle = plat::Le16(rec + kStyle);
  t.sizeWidth = plat::Le16(rec + kWidth);
  t.fontId = rec[kFontId];
  t.printerFontPoints = rec[kFontPoints];
  t.sizeHeight = plat::Le16(rec + kHeight);
  t.charInterspace = plat::Le16(rec + kInterspace);
  t.optionFlags = rec[kOptions];
  f.headNumber = rec[kForeColor];
  t.otherStartPos = rec[kStartPos];
  const std::uint8_t style = rec[kStyleFlags];
  f.prePrinted = style & 0x01;
  f.locked = (style >> 1) & 1;
  t.layoutFlags = std::uint8_t((t.layoutFlags & ~kLayNoAutoSize) | ((style & 0x10) ? kLayNoAutoSize : 0));
  t.styleFlags = std::uint8_t((style & ~0x13) | kStyColorIndexes);
  f.headNumberBK = rec[kBackColor];
  // Older writers knew no colour indexes: the background is the printer's white.
  if (!(style & kStyColorIndexes) || (f.headNumber == 0 && f.headNumberBK == 0)) f.headNumberBK = whiteIndex;

  if (counter) {
    t.groupSize = plat::Le16(rec + kGroupSize);
    t.setCounting = plat::Le16(rec + kSetCounting);
    t.counterType = std::int16_t(plat::Le16(rec + kCounterType));
    const std::int32_t magnitude = plat::Le16(rec + kStep);
    t.stepSize = rec[kStepSign] == '9' ? -magnitude : magnitude;
    t.autoIndex = plat::Le16(rec + kAutoIndex);
  } else if ((t.textFlags & kTxtFit) || rec[kFit] || rec[kFit + 1]) {
    // older writers left both 0 with fit off: the field's own values stay
    t.fitTextFlags = rec[kFit];
    t.maxFont = rec[kFit + 1];
  }

  bool nameFromLongData = false;
  t.extraFlags = 0;
  Store(t.formattingRule, u"");
  Store(t.printerPromptText, u"");
  if (longData && longSize) {
    longdata::Parts parts;
    parts.kind1 = parts.kind2 = parts.kind3 = parts.kind4 = parts.kind5 = parts.kind7 = std::string();
    parts.kind6 = 0;
    const int found = longdata::Split(longData, longSize, parts);
    if (!parts.kind1->empty()) Store(t.dataName, wide(*parts.kind1)), nameFromLongData = true;
    if ((found & longdata::kFound2) && !parts.kind2->empty()) Store(t.content, wideContent(*parts.kind2));
    if ((found & longdata::kFound3) && !parts.kind3->empty()) Store(t.format, wide(*parts.kind3));
    if ((found & longdata::kFound4) && !parts.kind4->empty()) Store(f.name, wide(*parts.kind4));
    if (found & longdata::kFound5) Store(t.printerPromptText, wide(*parts.kind5));
    if (found & longdata::kFound6) t.extraFlags = std::uint32_t(*parts.kind6);
    if (found & longdata::kFound7) Store(t.formattingRule, wide(*parts.kind7));
  }
  if (!nameFromLongData && !counter) {
    std::string name;
    if (!hasHeader && NamedSource(t.dataSource)) {
      name = std::string(Get(rec + kDataName, 10));
      // An older writer's database name of 10 to 24 characters goes on at the tail.
      if (name.size() == 10 && (t.dataSource == kDataDatabase || t.dataSource == kDataDatabase2))
        name += std::string(Get(rec + kDataNameTail, 15));
    }
    Store(t.dataName, wide(name));
  }
  if (counter && !nameFromLongData) Store(t.dataName, u"");
  if (counter && t.content[0] && !t.format[0]) Store(t.format, CounterFormatFromContent(View(t.content), digitChar));
}

std::u16string CounterFormatFromContent(std::u16string_view content, char16_t digitChar) {
  std::u16string format(content);
  auto first = std::find_if(format.begin(), format.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  auto last = std::find_if(first, format.end(), [](char16_t c) { return c < u'0' || c > u'9'; });
  std::fill(first, last, digitChar);
  return format;
}

}  // namespace textfile
