// The multi-line text field in the older binary label file: its 153-byte type part, the
// text as the field's long data, the source names and a long database column name after it.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/MultiLineFile.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr std::size_t kInlineNameBytes = 25;  // 10 at kDbName, 15 at kMultiLineTextFileDbNameTail
constexpr std::size_t kFileNameBytes = 20;
constexpr std::size_t kSourceNameBytes = 500;

// Offsets of the type part.
enum MultiLineTextFileOffset : int {
  kMultiLineTextFileName = 0,
  kMultiLineTextFileFlags = 14,
  kMultiLineTextFileContentLength = 15,
  kFlags3 = 17,
  kMultiLineTextFileForeColor = 18,
  kReservedWord = 19,
  kMultiLineTextFileDataSource = 21,
  kLineDistance = 22,
  kMultiLineTextFileAlign = 23,
  kMultiLineTextFileStyle = 25,
  kMultiLineTextFileWidth = 27,
  kFontLow = 29,
  kFontHigh = 30,
  kMultiLineTextFileHeight = 31,
  kSpacing = 33,
  kTabStops = 35,
  kMultiLineTextFileDbNumber = 39,
  kDbName = 40,
  kDbLongLength = 48,
  kFileName = 51,
  kSkip = 71,
  kLimit = 72,
  kInclude = 73,
  kIgnore = 74,
  kMaxChars = 75,
  kMultiLineTextFileDbNameTail = 77,
  kAnsi = 92,
  kReservedWord2 = 93,
  kMultiLineTextFileFlags2 = 97,
  kSourceNames = 98,
  kMultiLineTextFileBackColor = 102,
  kAutoSize = 103,
};

}  // namespace

void CFldMultiLineText::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int unicode) {
  if (!typePart) return;
  auto* part = static_cast<std::uint8_t*>(typePart);
  const tagLABEL_MULTITEXT& m = mt_;
  savingUnicode_ = unicode;  // the long data that follows is written in the same form
  const textfile::CodePages pages =
      CFldSingleLineText::LabelFileCodePages(label_, unicode, m.fontId != 0, std::u16string(View(m.ttFontName)));
  std::fill(part, part + fieldfile::kTypePartBytes, 0);
  const std::string name = plat::FromUtf16(View(rec_.name), pages.text);
  std::memcpy(part + kMultiLineTextFileName, name.data(), std::min<std::size_t>(name.size(), 13));
  part[kMultiLineTextFileFlags] = std::uint8_t((m.flags & 0x7F) | (rec_.backSide ? 0x80 : 0));
  plat::PutLe16(part + kMultiLineTextFileContentLength, std::uint16_t(m.contentLength));
  part[kFlags3] = m.flags3;
  part[kMultiLineTextFileForeColor] = rec_.headNumber;
  plat::PutLe16(part + kReservedWord, std::uint16_t(m.reservedWord));
  part[kMultiLineTextFileDataSource] = std::uint8_t(m.dataSource);
  part[kLineDistance] = m.lineDistance;
  plat::PutLe16(part + kMultiLineTextFileAlign,
                std::uint16_t(fieldfile::LabelFormatValueFromInternalAlignValue(m.alignment)));
  plat::PutLe16(part + kMultiLineTextFileStyle, m.style);
  plat::PutLe16(part + kMultiLineTextFileWidth, m.widthCode);
  part[kFontLow] = std::uint8_t(m.fontId & 0xFF);
  part[kFontHigh] = std::uint8_t(m.fontIdHigh);
  plat::PutLe16(part + kMultiLineTextFileHeight, m.heightCode);
  plat::PutLe16(part + kSpacing, m.spacingCode);
  plat::PutLe32(part + kTabStops, m.tabStops);
  part[kMultiLineTextFileDbNumber] = m.databaseNumber;
  const std::string dbName = plat::FromUtf16(View(m.dbFieldName), pages.text);
  if (dbName.size() > kInlineNameBytes) {
    plat::PutLe32(part + kDbName, multifile::kLongNameMarker);  // the long data writer adds the length
  } else {
    std::memcpy(part + kDbName, dbName.data(), std::min<std::size_t>(dbName.size(), 10));
    if (dbName.size() > 10) std::memcpy(part + kMultiLineTextFileDbNameTail, dbName.data() + 10, dbName.size() - 10);
  }
  const std::string fileName = plat::FromUtf16(View(m.textFileName), pages.text);
  std::memcpy(part + kFileName, fileName.data(), std::min(fileName.size(), kFileNameBytes - 1));
  part[kSkip] = m.paragraphsToSkip;
  part[kLimit] = m.limitLineChars;
  part[kInclude] = m.paragraphsToInclude;
  part[kIgnore] = m.ignoreFormat;
  plat::PutLe16(part + kMaxChars, m.maxLineChars);
  part[kAnsi] = m.ansiFlag;
  plat::PutLe32(part + kReservedWord2, m.reservedWord2);
  part[kMultiLineTextFileFlags2] = std::uint8_t((m.flags2 & 0xFC) | (rec_.prePrinted ? 1 : 0) | (rec_.locked ? 2 : 0));
  plat::PutLe32(part + kSourceNames, std::uint32_t(plat::FromUtf16(View(m.sourceNames), pages.text).size()));
  part[kMultiLineTextFileBackColor] = rec_.headNumberBK;
  part[kAutoSize] = m.autoSize;
  // the written record takes the name's flag; the field itself is left as it was
  if (!m.fontId && m.ttFontName[0]) {
    fieldfile::PutTrueTypeName(part - fieldfile::kTypePartOffset, plat::FromUtf16(View(m.ttFontName), pages.text));
  }
}

int CFldMultiLineText::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index,
                                                                  long* offset) {
  return multifile::SaveTextAndNames(*this, file, recordTable, index, offset, {kDbName, kSourceNames},
                                     mt_.dbFieldName, mt_.dataSource == kDataOtherFields, mt_.sourceNames,
                                     savingUnicode_, u"multitext:write");
}

void CFldMultiLineText::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long,
                                                       int unicode) {
  if (!record) return;
  const std::uint8_t* rec = record->entry + fieldfile::kEntryRecordOffset;
  const std::uint8_t* part = rec + fieldfile::kTypePartOffset;
  tagLABEL_MULTITEXT& m = mt_;
  const bool printerFont = part[kFontLow] != 0 || part[kFontHigh] != 0;
  if (!printerFont && (rec_.fontNameFlags & 1))
    Store(m.ttFontName, CFldSingleLineText::ReadTrueTypeName(label_, rec, unicode));
  const textfile::CodePages pages =
      CFldSingleLineText::LabelFileCodePages(label_, unicode, printerFont, std::u16string(View(m.ttFontName)));
  auto wide = [&](const std::string& s, unsigned page) { return plat::ToUtf16(s, page); };

  if (!rec_.name[0]) Store(rec_.name, wide(fieldfile::TextUpTo(part + kMultiLineTextFileName, 14), pages.text));
  Store(m.textFileName, wide(fieldfile::TextUpTo(part + kFileName, kFileNameBytes), pages.text));
  m.flags = part[kMultiLineTextFileFlags] & 0x7F;
  rec_.backSide = (part[kMultiLineTextFileFlags] & 0x80) ? 1 : 0;
  m.contentLength = plat::Le16(part + kMultiLineTextFileContentLength);
  m.flags3 = part[kFlags3];
  rec_.headNumber = part[kMultiLineTextFileForeColor];
  m.reservedWord = plat::Le16(part + kReservedWord);
  m.dataSource = char(part[kMultiLineTextFileDataSource]);
  m.lineDistance = part[kLineDistance];
  const int align = plat::Le16(part + kMultiLineTextFileAlign);
  m.alignment = std::uint16_t(align >= 1561 && align <= 1564 ? align - 1561 : 0);
  m.style = plat::Le16(part + kMultiLineTextFileStyle);
  m.widthCode = plat::Le16(part + kMultiLineTextFileWidth);
  m.fontId = part[kFontLow];
  m.fontIdHigh = part[kFontHigh];
  m.heightCode = plat::Le16(part + kMultiLineTextFileHeight);
  m.spacingCode = plat::Le16(part + kSpacing);
  m.tabStops = plat::Le32(part + kTabStops);
  m.databaseNumber = part[kMultiLineTextFileDbNumber];
  m.paragraphsToSkip = part[kSkip];
  m.limitLineChars = part[kLimit];
  m.paragraphsToInclude = part[kInclude];
  m.ignoreFormat = part[kIgnore];
  m.maxLineChars = plat::Le16(part + kMaxChars);
  m.ansiFlag = part[kAnsi];
  m.reservedWord2 = plat::Le32(part + kReservedWord2);
  rec_.prePrinted = part[kMultiLineTextFileFlags2] & 1;
  rec_.locked = (part[kMultiLineTextFileFlags2] >> 1) & 1;
  m.flags2 = std::uint8_t(part[kMultiLineTextFileFlags2] & 0xFC);
  rec_.headNumberBK = part[kMultiLineTextFileBackColor];
  m.autoSize = part[kAutoSize];

  // The column name: inline, or a long data block after the text.
  const std::uint32_t textBytes = plat::Le32(record->entry + 6);
  if (plat::Le32(part + kDbName) == multifile::kLongNameMarker) {
    const auto name =
        multifile::ReadLongColumnName(*record, longDataOffset, textBytes, plat::Le16(part + kDbLongLength));
    if (!name) return;
    Store(m.dbFieldName, wide(*name, pages.text));
  } else {
    std::string name = fieldfile::TextUpTo(part + kDbName, 10);
    if (name.size() == 10) name += fieldfile::TextUpTo(part + kMultiLineTextFileDbNameTail, 15);
    Store(m.dbFieldName, wide(name, pages.text));
  }
  if (m.dataSource == kDataOtherFields) {
    std::string names;
    ReadMultiOtherField(record, names, kSourceNameBytes, plat::Le32(part + kSourceNames));
    Store(m.sourceNames, wide(names, pages.text));
  }

  multifile::WhiteBackgroundOnce(*this, m.flags2, kMt2ColorsInitialised);
  MultiLineDeleteObject();
  if (record->data && textBytes) {
    const std::string bytes = fieldfile::TextUpTo(record->data, std::min<std::uint32_t>(textBytes, record->dataLength));
    if (!bytes.empty()) SetContent(wide(bytes, pages.content));
  }
}
