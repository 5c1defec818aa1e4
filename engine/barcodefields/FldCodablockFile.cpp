// The Codablock F field in the stored forms: its part of the binary label file's field
// table (the content, a long column name and the source names as long data after it) and
// its "CODABLOCKF" block of the property text, which the SQLite label file keeps.
#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/MultiLinePart.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/MultiLineFile.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

constexpr std::size_t kSourceNameBytes = 500;

// Offsets of the type part; the head's (flags to the spare bytes, the multi-line set-up
// among them) are the ones Data Matrix shares.
using namespace fieldfile::multilinepart;
enum CodablockFileOffset : int {
  kCodablockFileName = 0,
  kColumns = 83,
  kIgnoreLineBreaks = 85,
  kCodablockFileSeparator = 86,
  kGs1 = 87,
  kCodablockFileDisplay = 91,
  kSourceNames = 92,
  kHibcMask = 96,
};

constexpr std::uint8_t kDisplayLayer = 0x20, kDisplayLocked = 0x10;
constexpr fieldfile::HeadMembers<tagLABEL_CODABLOCK> kCodablockFileHead{
    &tagLABEL_CODABLOCK::flags, &tagLABEL_CODABLOCK::contentLength, &tagLABEL_CODABLOCK::dbSetup,
    &tagLABEL_CODABLOCK::rowHeight, &tagLABEL_CODABLOCK::reserved};

unsigned PageOf(int unicode) { return unicode ? plat::CP_UTF8 : plat::CP_ACP; }

enum CodablockPropId : int {
  kCbpPrintAsBitmap = 2200,
  kCbpModuleWidth = 2201,
  kCbpRowHeight = 2202,
  kCbpStructured = 2203,
  kCbpSymbolsPerRow = 2204,
  kCbpIgnoreLineBreaks = 2205,
  kCbpRowSepThickness = 2206,
  kCbpEanUcc = 2207,
  kCbpDbDataIsData = 2208,
  kCbpHibcData = 2210,
  kCbpContent = 2220,
  kCbpTextFileName = 2221,
  kCbpParagraphsToSkip = 2222,
  kCbpParagraphsInclude = 2223,
  kCbpLimitLineChars = 2224,
  kCbpMaxLineCharacters = 2225,
  kCbpIgnoreFormat = 2226,
};

using C = tagLABEL_CODABLOCK;
using CodablockFileMake = Rows<C, CFldCodablock>;
using CodablockFileRow = CodablockFileMake::Row;

bool Database(const C& c, const CFldCodablock&) {
  return c.dataSource == kDataDatabase || c.dataSource == kDataDatabase2;
}
// A byte written as it stands and read back as yes or no.
template <std::uint8_t C::*Member>
constexpr CodablockFileRow Switch(PropEntry e) {
  return CodablockFileRow{e, [](const C& c, const CFldCodablock&, PropValue& v) { v.number = c.*Member; },
             [](C& c, CFldCodablock&, std::int32_t n, const std::u16string&) { c.*Member = n ? 1 : 0; }};
}
// A number read back within 0 and its member's largest value.
template <auto Member>
constexpr CodablockFileRow Bounded(PropEntry e) {
  using T = std::remove_reference_t<decltype(std::declval<C&>().*Member)>;
  return CodablockFileRow{e, [](const C& c, const CFldCodablock&, PropValue& v) { v.number = c.*Member; },
             [](C& c, CFldCodablock&, std::int32_t n, const std::u16string&) {
               c.*Member = T(std::clamp<std::int32_t>(n, 0, std::numeric_limits<T>::max()));
             }};
}

// The field's own lines in the order they are written. A module width or row height of 0
// (a field not yet sized, which draws nothing) is kept as the binary form keeps it.
constexpr CodablockFileRow kRows[] = {
    Switch<&C::printAsBitmap>({kCbpPrintAsBitmap, "FIELDPROP_COD_PRINTASBITMAP", kFlag}),
    Bounded<&C::moduleWidth>({kCbpModuleWidth, "FIELDPROP_COD_MODULEWIDTH", kInteger}),
    Bounded<&C::rowHeight>({kCbpRowHeight, "FIELDPROP_COD_ROWHEIGHT", kInteger}),
    Switch<&C::structured>({kCbpStructured, "FIELDPROP_COD_STRUCTUREDDATAFILE", kFlag}),
    Bounded<&C::columns>({kCbpSymbolsPerRow, "FIELDPROP_COD_SYMBOLSPERROW", kInteger}),
    Switch<&C::ignoreLineBreaks>({kCbpIgnoreLineBreaks, "FIELDPROP_COD_IGNORELINEBREAKS", kFlag}),
    Bounded<&C::separator>({kCbpRowSepThickness, "FIELDPROP_COD_ROWSEPTHICKNESS", kInteger}),
    Switch<&C::gs1>({kCbpEanUcc, "FIELDPROP_COD_EANUCC", kFlag}),
    CodablockFileMake::Flag<&C::flags, kCbHibcData>({kCbpHibcData, "FIELDPROP_COD_HIBCDATA", kFlag}),
    // the content's line is written apart: it takes what the block's first 64 KB leave
    {{kCbpContent, "FIELDPROP_COD_CONTENT", kText},
     [](const C&, const CFldCodablock&, PropValue&) {},
     [](C&, CFldCodablock& f, std::int32_t, const std::u16string& text) { f.SetContent(text); },
     [](const C&, const CFldCodablock&) { return false; }},
    CodablockFileMake::Text<&C::textFileName>({kCbpTextFileName, "FIELDPROP_COD_TEXTFILENAME", kText}),
    CodablockFileMake::Number<&C::paragraphsToSkip>(
        {kCbpParagraphsToSkip, "FIELDPROP_COD_NOPARAGRAPHSTOSKIP", kInteger}),
    CodablockFileMake::Number<&C::paragraphsToInclude>(
        {kCbpParagraphsInclude, "FIELDPROP_COD_NOPARAGRAPHSINCLUDE", kInteger}),
    CodablockFileMake::Number<&C::limitLineChars>({kCbpLimitLineChars, "FIELDPROP_COD_LIMITLINECHARS", kFlag}),
    CodablockFileMake::Number<&C::maxLineChars>({kCbpMaxLineCharacters, "FIELDPROP_COD_MAXLINECHARACTERS", kInteger}),
    CodablockFileMake::Number<&C::ignoreFormat>({kCbpIgnoreFormat, "FIELDPROP_COD_IGNOREFORMAT", kFlag}),
    CodablockFileMake::Flag<&C::flags, kCbDbDataIsText>({kCbpDbDataIsData, "FIELDPROP_COD_DBDATAISDATA", kFlag},
                                                        Database),
};
constexpr auto kCodablockEntries = TableOf(kRows);
const PropEntry* const kCodablockTable = kCodablockEntries.data();
constexpr std::size_t kContentRow = 9;
static_assert(kRows[kContentRow].entry.id == kCbpContent, "the content line is written apart");
const std::span<const CodablockFileRow> kRowsBeforeContent(kRows, kContentRow);
const std::span<const CodablockFileRow> kRowsAfterContent(kRows + kContentRow + 1, std::size(kRows) - kContentRow - 1);

constexpr std::size_t kContentBlockBytes = 64 * 1024;

}  // namespace

int CFldCodablock::HibcForm() const { return cb_.gs1 ? hibc::kEanForm : hibc::kLicForm; }

// --- Binary label file ---

void CFldCodablock::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int unicode) {
  if (!typePart) return;
  auto* part = static_cast<std::uint8_t*>(typePart);
  const unsigned page = PageOf(unicode);
  savingUnicode_ = unicode;
  std::fill(part, part + fieldfile::kTypePartBytes, 0);
  const std::string name = plat::FromUtf16(View(rec_.name), page);
  std::memcpy(part + kCodablockFileName, name.data(), std::min<std::size_t>(name.size(), 13));
  // a long column name: the long data writer adds its length
  fieldfile::PutSymbolHead(part, cb_, kCodablockFileHead, rec_,
                           [page](std::u16string_view text) { return plat::FromUtf16(text, page); });
  plat::PutLe16(part + kColumns, cb_.columns);
  part[kIgnoreLineBreaks] = cb_.ignoreLineBreaks;
  part[kCodablockFileSeparator] = cb_.separator;
  part[kGs1] = cb_.gs1;
  part[kCodablockFileDisplay] = std::uint8_t((cb_.displayFlags & ~(kDisplayLayer | kDisplayLocked)) |
                                (rec_.prePrinted ? kDisplayLayer : 0) | (rec_.locked ? kDisplayLocked : 0));
  plat::PutLe32(part + kSourceNames, std::uint32_t(plat::FromUtf16(View(cb_.sourceNames), page).size()));
  part[kHibcMask] = cb_.gs1 ? hibc_.ean.variableMask : hibc_.lic.variableMask;
}

int CFldCodablock::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  return multifile::SaveTextAndNames(*this, file, recordTable, index, offset, {kDbName, kSourceNames},
                                     cb_.dbFieldName, cb_.dataSource == kDataOtherFields, cb_.sourceNames,
                                     savingUnicode_, u"codablock:write");
}

void CFldCodablock::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long,
                                                   int unicode) {
  if (!record) return;
  const std::uint8_t* part = record->entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  const unsigned page = PageOf(unicode);
  auto wide = [&](const std::string& s) { return plat::ToUtf16(s, page); };

  if (!rec_.name[0]) Store(rec_.name, wide(fieldfile::TextUpTo(part + kCodablockFileName, 14)));
  fieldfile::TakeSymbolHead(part, cb_, kCodablockFileHead, rec_,
                            [page](std::string_view text) { return plat::ToUtf16(text, page); });
  cb_.columns = plat::Le16(part + kColumns);
  cb_.ignoreLineBreaks = part[kIgnoreLineBreaks];
  cb_.separator = part[kCodablockFileSeparator];
  cb_.gs1 = part[kGs1];
  rec_.prePrinted = (part[kCodablockFileDisplay] & kDisplayLayer) ? 1 : 0;
  rec_.locked = (part[kCodablockFileDisplay] & kDisplayLocked) ? 1 : 0;
  cb_.displayFlags = std::uint8_t(part[kCodablockFileDisplay] & ~(kDisplayLayer | kDisplayLocked));

  const std::uint32_t textBytes = plat::Le32(record->entry + 6);
  if (plat::Le32(part + kDbName) == multifile::kLongNameMarker) {
    if (const auto name = multifile::ReadLongColumnName(*record, longDataOffset, textBytes,
                                                        plat::Le16(part + kDbName + multifile::kPlaceBlockLength)))
      Store(cb_.dbFieldName, wide(*name));
  } else {
    Store(cb_.dbFieldName, wide(fieldfile::TextUpTo(part + kDbName, kInlineNameBytes)));
  }
  if (cb_.dataSource == kDataOtherFields) {
    std::string names;
    ReadMultiOtherField(record, names, kSourceNameBytes, plat::Le32(part + kSourceNames));
    Store(cb_.sourceNames, wide(names));
  }
  MultiLineDeleteObject();
  if (record->data && textBytes) {
    const std::string bytes = fieldfile::TextUpTo(record->data, std::min<std::uint32_t>(textBytes, record->dataLength));
    if (!bytes.empty()) SetContent(wide(bytes));
  }
  if (label_ && (cb_.flags & kCbHibcData)) {
    plat::HGLOBAL block = rec_.dataObject ? plat::GlobalFromText(Content()) : nullptr;
    label_->Hibc().HIBC_CreateHIBCStruct(&hibc_, part[kHibcMask], HibcForm(), block);
    if (block) plat::GlobalFree(block);
  }
}

// --- Property text ---

plat::HGLOBAL CFldCodablock::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  const std::u16string content = Content();
  fieldtext::BlockWriter block(*this, "CODABLOCKF");
  std::string& out = block.Out();
  WriteRows<C, CFldCodablock>(out, kRowsBeforeContent, kCodablockTable, cb_, *this, block.Indent());
  PropValue contentValue;
  contentValue.wide = content;
  MakeTablePropLine(out, kCodablockTable, kCbpContent, contentValue, block.Indent(),
                    int(out.size() < kContentBlockBytes ? kContentBlockBytes - out.size() : 1));
  WriteRows<C, CFldCodablock>(out, kRowsAfterContent, kCodablockTable, cb_, *this, block.Indent());
  block.Common(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted)));
  block.Sources(cb_.dataSource, View(cb_.sourceNames), View(cb_.dbFieldName), cb_.databaseNumber, true);
  return block.Finish(length);
}

int CFldCodablock::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  fieldtext::ReadCommonHead(*this, block);
  fieldtext::GivenColours colours =
      fieldtext::ReadCommonLines(block, [this](int id, std::int32_t n, const std::u16string& text) {
        fieldtext::TakeSourceLine(cb_, cb_.sourceNames, 5, id, n, text);
      });
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kCodablockTable));) {
    if (code == kLineClose) break;
    if (code > 0) ApplyRow<C, CFldCodablock>(kRows, code, n, text, cb_, *this);
  }
  colours.background = false;  // the symbol takes no background colour
  fieldtext::ApplyGivenColours(*this, colours);
  return 1;
}

const proptext::PropEntry* CFldCodablock::PropertyTable() { return kCodablockTable; }
