#include "engine/label/files/LabelFileForm.h"

#include <algorithm>
#include <string>

#include "engine/core/util/CodePages.h"
#include "engine/label/files/LabelFileStore.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelPassword.h"

namespace {
constexpr int kCodeOffset = 0, kCodeBytes = 6, kCodeCharsRead = 2;
constexpr int kNameOffset = 26, kFormNameBytes = 9;

void Put16(std::uint8_t* p, int value) {
  p[0] = std::uint8_t(value & 0xFF);
  p[1] = std::uint8_t((value >> 8) & 0xFF);
}
int Get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// A wide text into a fixed 8-bit slot, cut so that it ends with its terminator.
void PutFormText(std::uint8_t* slot, int bytes, const char16_t* text) {
  std::u16string cut(text);
  char buffer[64] = {};
  // a character of the ANSI code page is one byte
  if (int(cut.size()) > bytes - 1) cut.resize(std::size_t(bytes - 1));
  ovn::WideToAnsi(buffer, cut.c_str(), bytes);
  std::copy(buffer, buffer + bytes, reinterpret_cast<char*>(slot));
  slot[bytes - 1] = 0;
}

// An 8-bit slot of the file, read no further than its size whatever its terminator says.
std::u16string GetFormText(const std::uint8_t* slot, int bytes) {
  std::string raw(reinterpret_cast<const char*>(slot), std::size_t(bytes));
  raw.resize(std::min(raw.find('\0'), raw.size()));
  std::u16string out(raw.size() + 1, u'\0');
  ovn::AnsiToWide(out.data(), raw.c_str(), int(out.size()));
  out.resize(std::char_traits<char16_t>::length(out.c_str()));
  return out;
}
}  // namespace

void LabelFileStore::CopyLabelFormatFromMemoryToFile(tagLABEL_NEW_FILE& file, const tagLABEL_NEW& rec) {
  std::uint8_t* b = file.bytes;
  std::fill(b, b + kLabelFileRecordBytes, 0);
  PutFormText(b + kCodeOffset, kCodeBytes, rec.labelCode);
  Put16(b + 6, rec.backTopMargin);
  b[8] = std::uint8_t(rec.flags & 0xFF);
  b[9] = rec.printerNumber;
  Put16(b + 10, rec.width);
  Put16(b + 12, rec.height);
  b[14] = rec.columns;
  b[15] = std::uint8_t(rec.speed & 0xFF);
  Put16(b + 16, rec.horPitch);
  Put16(b + 18, rec.verPitch);
  Put16(b + 20, rec.leftMargin);
  Put16(b + 22, rec.topMargin);
  b[24] = rec.noEmptyLabels;
  b[25] = std::uint8_t(rec.density & 0xFF);
  PutFormText(b + kNameOffset, kFormNameBytes, rec.printerName);
  b[35] = rec.rows;
}

void LabelFileStore::CopyLabelFormatFromFileToMemory(tagLABEL_NEW& rec, const tagLABEL_NEW_FILE& file) {
  const std::uint8_t* b = file.bytes;
  std::u16string code = GetFormText(b + kCodeOffset, kCodeBytes).substr(0, kCodeCharsRead);
  std::fill(std::begin(rec.labelCode), std::end(rec.labelCode), u'\0');
  std::copy(code.begin(), code.end(), rec.labelCode);
  rec.backTopMargin = std::int16_t(Get16(b + 6));
  rec.flags = b[8];
  rec.printerNumber = b[9];
  rec.width = std::uint16_t(Get16(b + 10));
  rec.height = std::uint16_t(Get16(b + 12));
  rec.columns = b[14];
  rec.speed = b[15];
  rec.horPitch = std::uint16_t(Get16(b + 16));
  rec.verPitch = std::uint16_t(Get16(b + 18));
  rec.leftMargin = std::int16_t(Get16(b + 20));
  rec.topMargin = std::int16_t(Get16(b + 22));
  rec.noEmptyLabels = b[24];
  rec.density = b[25];
  std::u16string name = GetFormText(b + kNameOffset, kFormNameBytes);
  std::fill(std::begin(rec.printerName), std::end(rec.printerName), u'\0');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kPrinterNameChars - 1), rec.printerName);
  rec.rows = b[35];
  label_->AdjustPrinterIndex(rec.printerNumber, rec.printerName);
}

// --- The extra settings ---

namespace {
// Offsets in the extra information (record offset minus 12).
constexpr int kServerTexts = 0;  // six texts of 15 bytes: server, topic, three times
constexpr int kServerTextBytes = 15;
constexpr int kPrinterSettings = 108;  // eight bytes
constexpr int kLabelFileFormPassword = 120, kPasswordBytes = 12;
constexpr int kLabelFileFormPageSize = 132, kLabelFileFormSensor = 134, kLabelFileFormFoilSaver = 135,
              kLabelFileFormGapOffset = 136, kLabelFileFormGap = 138, kLabelFileFormHeadPressure = 140,
              kLabelFileFormPrintMode = 142, kLabelFileFormMediaType = 143, kSetting16 = 145, kFlip = 147,
              kLabelFileFormDoubleCut = 148, kTube = 149;

void CopyOut(char16_t* dst, int capacity, const std::u16string& text) {
  std::fill(dst, dst + capacity, u'\0');
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), std::size_t(capacity - 1)), dst);
}

std::u16string GetUtf8(const std::uint8_t* slot, int bytes) {
  std::string raw(reinterpret_cast<const char*>(slot), std::size_t(bytes));
  raw.resize(std::min(raw.find('\0'), raw.size()));
  std::u16string out(raw.size() + 1, u'\0');
  ovn::Utf8ToWide(out.data(), raw.c_str(), int(out.size()));
  out.resize(std::char_traits<char16_t>::length(out.c_str()));
  return out;
}
}  // namespace

void LabelFileStore::CopyExtraInfoFromInternalToFileFormat(tagLBL_LABEL_EXTRAINFO& file, const tagLABEL_EXTRAINFO& x,
                                                   int /*utf8*/) {
  std::uint8_t* b = file.bytes;
  std::fill(b, b + kExtraInfoFileBytes, 0);
  for (int pair = 0; pair < 3; ++pair) {
    PutFormText(b + kServerTexts + (2 * pair) * kServerTextBytes, kServerTextBytes, x.dbServer[pair]);
    PutFormText(b + kServerTexts + (2 * pair + 1) * kServerTextBytes, kServerTextBytes, x.dbTopic[pair]);
  }
  std::copy(std::begin(x.printerSettings), std::end(x.printerSettings), b + kPrinterSettings);
  // The password only as its hash (an older file's clear one becomes a hash when read).
  const labelpassword::Slot slot = labelpassword::SlotOf(x);
  std::copy(slot.begin(), slot.end(), b + kLabelFileFormPassword);
  Put16(b + kLabelFileFormPageSize, x.pageSize);
  b[kLabelFileFormSensor] = x.sensor;
  b[kLabelFileFormFoilSaver] = x.foilSaver;
  Put16(b + kLabelFileFormGapOffset, x.gapOffset);
  Put16(b + kLabelFileFormGap, x.gap);
  b[kLabelFileFormHeadPressure] = x.headPressure;
  b[kLabelFileFormPrintMode] = x.printMode;
  b[kLabelFileFormMediaType] = x.mediaType;
  Put16(b + kSetting16, x.printerSetting16);
  b[kFlip] = x.flipLabel;
  b[kLabelFileFormDoubleCut] = x.doubleCut;
  b[kTube] = x.tubeDiameter;
  b[kTube + 1] = x.tubeLength;
  b[kTube + 2] = x.tubeLabelPosition;
}

void LabelFileStore::CopyExtraInfoFromFileFormatToInternal(tagLABEL_EXTRAINFO& x, const tagLBL_LABEL_EXTRAINFO& file,
                                                   int utf8) {
  const std::uint8_t* b = file.bytes;
  for (int pair = 0; pair < 3; ++pair) {
    CopyOut(x.dbServer[pair], kServerNameChars,
            GetFormText(b + kServerTexts + (2 * pair) * kServerTextBytes, kServerTextBytes));
    CopyOut(x.dbTopic[pair], kServerNameChars,
            GetFormText(b + kServerTexts + (2 * pair + 1) * kServerTextBytes, kServerTextBytes));
  }
  std::copy(b + kPrinterSettings, b + kPrinterSettings + 8, x.printerSettings);
  labelpassword::Slot slot{};
  std::copy_n(b + kLabelFileFormPassword, kPasswordBytes, slot.begin());
  if (labelpassword::IsHashed(slot))
    labelpassword::SetSlot(x, slot);
  else
    labelpassword::Set(x, utf8 ? GetUtf8(b + kLabelFileFormPassword, kPasswordBytes)
                               : GetFormText(b + kLabelFileFormPassword, kPasswordBytes));
  x.pageSize = std::uint16_t(Get16(b + kLabelFileFormPageSize));
  x.sensor = b[kLabelFileFormSensor];
  x.foilSaver = b[kLabelFileFormFoilSaver];
  x.gapOffset = std::uint16_t(Get16(b + kLabelFileFormGapOffset));
  x.gap = std::uint16_t(Get16(b + kLabelFileFormGap));
  x.headPressure = b[kLabelFileFormHeadPressure];
  x.printMode = b[kLabelFileFormPrintMode];
  x.mediaType = b[kLabelFileFormMediaType];
  x.printerSetting16 = std::uint16_t(Get16(b + kSetting16));
  x.flipLabel = b[kFlip];
  x.doubleCut = b[kLabelFileFormDoubleCut];
  x.tubeDiameter = b[kTube];
  x.tubeLength = b[kTube + 1];
  x.tubeLabelPosition = b[kTube + 2];
}
