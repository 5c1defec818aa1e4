// The clipboard form of a linear barcode field (the undo store keeps the same objects): the
// long data block with the texts, and the whole barcode record as the type part, written
// member by member at the offsets of its 32-bit layout.
#include <cstring>
#include <string>

#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/LongData.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;

namespace barclip {

// Offsets of the record in the type part.
enum Offset : std::size_t {
  kHibcFlags = 0,
  kCounterFlags = 1,
  kDisplayFlags = 2,
  kFormat = 4,
  kContent = kFormat + 2 * kBarTextChars,
  kDataSource = kContent + 2 * kBarTextChars,
  kTextFontSize = kDataSource + 2,
  kBarType = kTextFontSize + 2,
  kBarHeight = kBarType + 2,
  kModuleWidth = kBarHeight + 2,
  kRatio = kModuleWidth + 2,
  kAlignment = kRatio + 2,
  kIncludeCheckDigit = kAlignment + 2,
  kPrintAsBitmap = kIncludeCheckDigit + 1,
  kOptions = kPrintAsBitmap + 1,
  kSeparatorHeight = kOptions + 1,
  kSegmentsPerRow = kSeparatorHeight + 1,
  kName = kSegmentsPerRow + 2,
  kDatabaseNumber = kName + 2 * kBarTextChars,
  kGroupSize = kDatabaseNumber + 2,
  kSetCounting = kGroupSize + 2,
  kStep = kSetCounting + 2,
  kCounterType = kStep + 4,
  kPrintIndex = kCounterType + 4,
  kUpcCheckDigitPos = kPrintIndex + 2,
  kUpcNumberSystemPos = kUpcCheckDigitPos + 1,
  kStartPos = kUpcNumberSystemPos + 1,
  kShowQuietZones = kStartPos + 1,
  kLongDataFlags = kShowQuietZones + 3,
  kPromptText = kLongDataFlags + 4,
  kBytes = kPromptText + 2 * kBarPromptChars + 2,
};
static_assert(kContent == 606 && kName == 1228 && kStep == 1836 && kLongDataFlags == 1852 && kBytes == 2060);

template <std::size_t N>
void PutText(std::uint8_t* at, const char16_t (&text)[N]) {
  for (std::size_t i = 0; i < N; ++i) plat::PutLe16(at + 2 * i, i + 1 < N ? std::uint16_t(text[i]) : 0);
}

template <std::size_t N>
void GetText(char16_t (&text)[N], const std::uint8_t* at) {
  for (std::size_t i = 0; i < N; ++i) text[i] = char16_t(plat::Le16(at + 2 * i));
  text[N - 1] = 0;
}

void Write(std::uint8_t* r, const tagLABEL_BARCODE& b) {
  std::memset(r, 0, kBytes);
  r[kHibcFlags] = b.hibcFlags;
  r[kCounterFlags] = b.counterFlags;
  r[kDisplayFlags] = b.displayFlags;
  PutText(r + kFormat, b.format);
  PutText(r + kContent, b.content);
  r[kDataSource] = std::uint8_t(b.dataSource);
  plat::PutLe16(r + kTextFontSize, b.textFontSize);
  plat::PutLe16(r + kBarType, b.barType);
  plat::PutLe16(r + kBarHeight, b.barHeight);
  plat::PutLe16(r + kModuleWidth, b.moduleWidth);
  plat::PutLe16(r + kRatio, b.ratio);
  plat::PutLe16(r + kAlignment, b.alignment);
  r[kIncludeCheckDigit] = b.includeCheckDigit;
  r[kPrintAsBitmap] = b.printAsBitmap;
  r[kOptions] = b.options;
  r[kSeparatorHeight] = b.separatorHeight;
  r[kSegmentsPerRow] = b.segmentsPerRow;
  PutText(r + kName, b.name);
  r[kDatabaseNumber] = b.databaseNumber;
  plat::PutLe16(r + kGroupSize, b.groupSize);
  plat::PutLe16(r + kSetCounting, b.setCounting);
  plat::PutLe32(r + kStep, std::uint32_t(b.step));
  plat::PutLe32(r + kCounterType, std::uint32_t(b.counterType));
  plat::PutLe16(r + kPrintIndex, b.printIndex);
  r[kUpcCheckDigitPos] = b.upcCheckDigitPos;
  r[kUpcNumberSystemPos] = b.upcNumberSystemPos;
  r[kStartPos] = b.startPos;
  r[kShowQuietZones] = b.showQuietZones;
  plat::PutLe32(r + kLongDataFlags, b.longDataFlags);
  PutText(r + kPromptText, b.promptText);
}

void Read(tagLABEL_BARCODE& b, const std::uint8_t* r) {
  b.hibcFlags = r[kHibcFlags];
  b.counterFlags = r[kCounterFlags];
  b.displayFlags = r[kDisplayFlags];
  GetText(b.format, r + kFormat);
  GetText(b.content, r + kContent);
  b.dataSource = char(r[kDataSource]);
  b.textFontSize = plat::Le16(r + kTextFontSize);
  b.barType = plat::Le16(r + kBarType);
  b.barHeight = plat::Le16(r + kBarHeight);
  b.moduleWidth = plat::Le16(r + kModuleWidth);
  b.ratio = plat::Le16(r + kRatio);
  b.alignment = plat::Le16(r + kAlignment);
  b.includeCheckDigit = r[kIncludeCheckDigit];
  b.printAsBitmap = r[kPrintAsBitmap];
  b.options = r[kOptions];
  b.separatorHeight = r[kSeparatorHeight];
  b.segmentsPerRow = r[kSegmentsPerRow];
  GetText(b.name, r + kName);
  b.databaseNumber = r[kDatabaseNumber];
  b.groupSize = plat::Le16(r + kGroupSize);
  b.setCounting = plat::Le16(r + kSetCounting);
  b.step = std::int32_t(plat::Le32(r + kStep));
  b.counterType = std::int32_t(plat::Le32(r + kCounterType));
  b.printIndex = plat::Le16(r + kPrintIndex);
  b.upcCheckDigitPos = r[kUpcCheckDigitPos];
  b.upcNumberSystemPos = r[kUpcNumberSystemPos];
  b.startPos = r[kStartPos];
  b.showQuietZones = r[kShowQuietZones];
  b.longDataFlags = plat::Le32(r + kLongDataFlags);
  GetText(b.promptText, r + kPromptText);
}

}  // namespace barclip

std::size_t CFld1DBar::ClipRecordBytes() { return barclip::kBytes; }

plat::HGLOBAL CFld1DBar::FieldMakeClipFieldObject(int /*mode*/, long* size) {
  if (size) *size = 0;
  // The texts as UTF-8, so that the long data loses nothing of them.
  longdata::Parts parts;
  if (bar_.name[0]) parts.kind1 = plat::Utf16ToUtf8(View(bar_.name));
  parts.kind2 = plat::Utf16ToUtf8(View(bar_.content));
  parts.kind3 = plat::Utf16ToUtf8(View(bar_.format));
  parts.kind4 = plat::Utf16ToUtf8(View(rec_.name));
  if (bar_.promptText[0]) parts.kind5 = plat::Utf16ToUtf8(View(bar_.promptText));
  const std::vector<std::uint8_t> block = longdata::Build(parts);
  if (block.empty()) return nullptr;  // the base makes the block without long data
  plat::HGLOBAL data = plat::GlobalFromBytes(block.data(), block.size());
  return data ? fieldclip::MakeTxtBarCommon(data, size) : nullptr;
}

plat::HGLOBAL CFld1DBar::FieldMakeClipFieldData(long* size, plat::HGLOBAL block) {
  return fieldclip::AppendTypePart(
      block, barclip::kBytes, [&](std::uint8_t* part) { barclip::Write(part, bar_); }, size);
}

void CFld1DBar::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  const std::uint32_t longLength = plat::Le32(bytes + 4);
  const std::uint32_t typeLength = plat::Le32(bytes + 8);
  if (typeLength < barclip::kBytes) return;  // not a barcode field's object
  tagLABEL_BARCODE bar{};
  barclip::Read(bar, bytes + fieldclip::kFixedBytes + longLength);
  bar.longDataFlags = 0;
  tagFIELD common = rec_;
  fieldclip::ReadRecord(common, bytes + fieldclip::kHeadBytes);
  // The long data repeats texts that the record carries whole (its 8-bit members are cut to
  // their sizes), so the record's are kept.
  bar_ = bar;
  rec_ = common;
  ClearFieldNameIfAlreadyExists(rec_.name);
}
