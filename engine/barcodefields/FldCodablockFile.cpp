// The Codablock F field in the stored forms: its part of the binary label file's field
// table (the content, a long column name and the source names as long data after it) and
// its "CODABLOCKF" block of the property text, which the SQLite label file keeps.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/label/barcode/Hibc.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/MultiLinePart.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/PropText.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

constexpr std::uint32_t kLongDataMarker = 0x12345678;
constexpr std::size_t kInlineNameBytes = 25;
constexpr std::size_t kFileNameBytes = 20;
constexpr std::size_t kSourceNameBytes = 500;

// Offsets of the type part.
enum Offset : int {
  kName = 0,
  kFlags = 14,
  kDataType = 15,
  kContentLength = 17,
  kColour = 19,
  kDbNumber = 20,
  kDbName = 21,
  kDbLongLength = 29,
  kFileName = 46,
  kSkip = 66,
  kLimit = 67,
  kInclude = 68,
  kIgnore = 69,
  kMaxChars = 70,
  kDbSetup = 72,
  kModuleWidth = 73,
  kRowHeight = 75,
  kPrintAsBitmap = 77,
  kStructured = 78,
  kReserved = 79,
  kColumns = 83,
  kIgnoreLineBreaks = 85,
  kSeparator = 86,
  kGs1 = 87,
  kDisplay = 91,
  kSourceNames = 92,
  kHibcMask = 96,
};

constexpr std::uint8_t kDisplayLayer = 0x20, kDisplayLocked = 0x10;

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

// The field's own lines in the order they are written.
const PropEntry kCodablockPropTable[] = {
    {kCbpPrintAsBitmap, "FIELDPROP_COD_PRINTASBITMAP", kFlag},
    {kCbpModuleWidth, "FIELDPROP_COD_MODULEWIDTH", kInteger},
    {kCbpRowHeight, "FIELDPROP_COD_ROWHEIGHT", kInteger},
    {kCbpStructured, "FIELDPROP_COD_STRUCTUREDDATAFILE", kFlag},
    {kCbpSymbolsPerRow, "FIELDPROP_COD_SYMBOLSPERROW", kInteger},
    {kCbpIgnoreLineBreaks, "FIELDPROP_COD_IGNORELINEBREAKS", kFlag},
    {kCbpRowSepThickness, "FIELDPROP_COD_ROWSEPTHICKNESS", kInteger},
    {kCbpEanUcc, "FIELDPROP_COD_EANUCC", kFlag},
    {kCbpHibcData, "FIELDPROP_COD_HIBCDATA", kFlag},
    {kCbpContent, "FIELDPROP_COD_CONTENT", kText},
    {kCbpTextFileName, "FIELDPROP_COD_TEXTFILENAME", kText},
    {kCbpParagraphsToSkip, "FIELDPROP_COD_NOPARAGRAPHSTOSKIP", kInteger},
    {kCbpParagraphsInclude, "FIELDPROP_COD_NOPARAGRAPHSINCLUDE", kInteger},
    {kCbpLimitLineChars, "FIELDPROP_COD_LIMITLINECHARS", kFlag},
    {kCbpMaxLineCharacters, "FIELDPROP_COD_MAXLINECHARACTERS", kInteger},
    {kCbpIgnoreFormat, "FIELDPROP_COD_IGNOREFORMAT", kFlag},
    {kCbpDbDataIsData, "FIELDPROP_COD_DBDATAISDATA", kFlag},
    {0, nullptr, 0},
};

constexpr std::size_t kContentBlockBytes = 64 * 1024;

template <class T>
void SetBit(T& flags, std::uint32_t bit, bool on) {
  flags = static_cast<T>(on ? (flags | bit) : (flags & ~bit));
}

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
  std::memcpy(part + kName, name.data(), std::min<std::size_t>(name.size(), 13));
  part[kFlags] = std::uint8_t((cb_.flags & 0x7F) | (rec_.backSide ? 0x80 : 0));
  part[kDataType] = std::uint8_t(cb_.dataSource);
  plat::PutLe16(part + kContentLength, cb_.contentLength);
  part[kColour] = rec_.headNumber;
  // a long column name: the long data writer adds its length
  fieldfile::PutMultiLinePart(part, cb_, [page](std::u16string_view text) { return plat::FromUtf16(text, page); });
  part[kDbSetup] = cb_.dbSetup;
  plat::PutLe16(part + kModuleWidth, cb_.moduleWidth);
  plat::PutLe16(part + kRowHeight, cb_.rowHeight);
  part[kPrintAsBitmap] = cb_.printAsBitmap;
  part[kStructured] = cb_.structured;
  plat::PutLe32(part + kReserved, cb_.reserved);
  plat::PutLe16(part + kColumns, cb_.columns);
  part[kIgnoreLineBreaks] = cb_.ignoreLineBreaks;
  part[kSeparator] = cb_.separator;
  part[kGs1] = cb_.gs1;
  part[kDisplay] = std::uint8_t((cb_.displayFlags & ~(kDisplayLayer | kDisplayLocked)) |
                                (rec_.prePrinted ? kDisplayLayer : 0) | (rec_.locked ? kDisplayLocked : 0));
  plat::PutLe32(part + kSourceNames, std::uint32_t(plat::FromUtf16(View(cb_.sourceNames), page).size()));
  part[kHibcMask] = cb_.gs1 ? hibc_.ean.variableMask : hibc_.lic.variableMask;
}

int CFldCodablock::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  if (!recordTable || index < 0) return 0;
  std::uint8_t* part = fieldfile::TypePartOfEntry(recordTable, index);
  const bool longName = plat::Le32(part + kDbName) == kLongDataMarker;
  const bool sources = cb_.dataSource == kDataOtherFields;
  std::uint32_t sourcesAt = 0;
  const int ok =
      PrpFieldSaveObjectCommon(file, recordTable, index, offset, longName ? cb_.dbFieldName : nullptr, part + kDbName,
                               sources ? &sourcesAt : nullptr, cb_.sourceNames, savingUnicode_);
  if (!ok) {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(u"codablock:write", rec_.name);
    return 0;
  }
  if (sources) plat::PutLe32(part + kSourceNames, sourcesAt);
  return 1;
}

void CFldCodablock::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long,
                                                   int unicode) {
  if (!record) return;
  const std::uint8_t* part = record->entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset;
  const unsigned page = PageOf(unicode);
  auto wide = [&](const std::string& s) { return plat::ToUtf16(s, page); };

  if (!rec_.name[0]) Store(rec_.name, wide(fieldfile::TextUpTo(part + kName, 14)));
  cb_.flags = part[kFlags] & 0x7F;
  rec_.backSide = (part[kFlags] & 0x80) ? 1 : 0;
  cb_.dataSource = char(part[kDataType]);
  cb_.contentLength = plat::Le16(part + kContentLength);
  rec_.headNumber = part[kColour];
  cb_.databaseNumber = part[kDbNumber];
  Store(cb_.textFileName, wide(fieldfile::TextUpTo(part + kFileName, kFileNameBytes)));
  cb_.paragraphsToSkip = part[kSkip];
  cb_.limitLineChars = part[kLimit];
  cb_.paragraphsToInclude = part[kInclude];
  cb_.ignoreFormat = part[kIgnore];
  cb_.maxLineChars = plat::Le16(part + kMaxChars);
  cb_.dbSetup = part[kDbSetup];
  cb_.moduleWidth = plat::Le16(part + kModuleWidth);
  cb_.rowHeight = plat::Le16(part + kRowHeight);
  cb_.printAsBitmap = part[kPrintAsBitmap];
  cb_.structured = part[kStructured];
  cb_.reserved = plat::Le32(part + kReserved);
  cb_.columns = plat::Le16(part + kColumns);
  cb_.ignoreLineBreaks = part[kIgnoreLineBreaks];
  cb_.separator = part[kSeparator];
  cb_.gs1 = part[kGs1];
  rec_.prePrinted = (part[kDisplay] & kDisplayLayer) ? 1 : 0;
  rec_.locked = (part[kDisplay] & kDisplayLocked) ? 1 : 0;
  cb_.displayFlags = std::uint8_t(part[kDisplay] & ~(kDisplayLayer | kDisplayLocked));

  const std::uint32_t textBytes = plat::Le32(record->entry + 6);
  if (plat::Le32(part + kDbName) == kLongDataMarker) {
    const std::uint64_t at = std::uint64_t(std::max<long>(longDataOffset, 0)) + textBytes;
    const std::uint16_t length = plat::Le16(part + kDbLongLength);
    longdata::Parts parts;
    parts.kind1 = std::string();
    if (record->file && at + length <= record->fileLength &&
        (longdata::Split(record->file + at, length, parts) & longdata::kFound1))
      Store(cb_.dbFieldName, wide(*parts.kind1));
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
  const bool database = cb_.dataSource == kDataDatabase || cb_.dataSource == kDataDatabase2;
  const std::u16string content = Content();
  fieldtext::CommonExtras common;
  common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  common.orgAutoId = GetFirstSaveId();
  int indent = GetFieldStringIndent();
  std::string out;
  fieldtext::MakeFieldStringCommonHeader(out, indent, "CODABLOCKF", rec_, common);
  for (const PropEntry* e = kCodablockPropTable; e->id; ++e) {
    PropValue v;
    bool write = true;
    int size = 0;
    switch (e->id) {
      case kCbpPrintAsBitmap:
        v.number = cb_.printAsBitmap;
        break;
      case kCbpModuleWidth:
        v.number = cb_.moduleWidth;
        break;
      case kCbpRowHeight:
        v.number = cb_.rowHeight;
        break;
      case kCbpStructured:
        v.number = cb_.structured;
        break;
      case kCbpSymbolsPerRow:
        v.number = cb_.columns;
        break;
      case kCbpIgnoreLineBreaks:
        v.number = cb_.ignoreLineBreaks;
        break;
      case kCbpRowSepThickness:
        v.number = cb_.separator;
        break;
      case kCbpEanUcc:
        v.number = cb_.gs1;
        break;
      case kCbpHibcData:
        v.number = (cb_.flags & kCbHibcData) ? 1 : 0;
        break;
      case kCbpContent:
        v.wide = content;
        size = int(out.size() < kContentBlockBytes ? kContentBlockBytes - out.size() : 1);
        break;
      case kCbpTextFileName:
        v.wide = View(cb_.textFileName);
        break;
      case kCbpParagraphsToSkip:
        v.number = cb_.paragraphsToSkip;
        break;
      case kCbpParagraphsInclude:
        v.number = cb_.paragraphsToInclude;
        break;
      case kCbpLimitLineChars:
        v.number = cb_.limitLineChars;
        break;
      case kCbpMaxLineCharacters:
        v.number = cb_.maxLineChars;
        break;
      case kCbpIgnoreFormat:
        v.number = cb_.ignoreFormat;
        break;
      case kCbpDbDataIsData:
        v.number = (cb_.flags & kCbDbDataIsText) ? 1 : 0;
        write = database;
        break;
      default:
        write = false;
        break;
    }
    if (write) MakeTablePropLine(out, kCodablockPropTable, e->id, v, indent, size);
  }
  auto line = [&](int id, std::int32_t number, std::u16string_view wide = {}) {
    PropValue v;
    v.number = number;
    v.wide = wide;
    std::string one;
    MakeCommonFieldStringProperty(one, indent, id, v);
    out += one;
  };
  line(kPropColorIndex, std::int32_t(GetCurrentRGB(0, rec_.prePrinted)));
  line(kPropDataSource, cb_.dataSource - 32);
  if (cb_.dataSource == kDataOtherFields || cb_.dataSource == kDataVariable)
    line(kPropOtherFieldNames, 0, View(cb_.sourceNames));
  if (database) {
    line(kPropDbFieldName, 0, View(cb_.dbFieldName));
    line(kPropDbType, cb_.databaseNumber);
  }
  fieldtext::CloseFieldString(out, indent);
  if (length) *length = long(out.size()) + 1;
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldCodablock::SetFieldDescriptionFromText(const char* block) {
  if (!block) return 0;
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(rec_, common, block);
  SetFirstSaveId(common.orgAutoId);
  int code = 0;
  std::int32_t n = 0;
  std::u16string text;
  bool colourGiven = false;
  COLORREF colour = 0;
  for (const char* p = block; (p = GetNextCommonPropertyLine(p, &code, &n, text));) {
    if (code == kLineClose) break;
    switch (code) {
      case kPropColorIndex:
        colour = COLORREF(n);
        colourGiven = true;
        break;
      case kPropDataSource:
        cb_.dataSource = char(std::clamp(n, 0, 5) + 32);
        break;
      case kPropOtherFieldNames:
        Store(cb_.sourceNames, text);
        break;
      case kPropDbFieldName:
        Store(cb_.dbFieldName, text);
        break;
      case kPropDbType:
        cb_.databaseNumber = std::uint8_t(n);
        break;
      default:
        break;
    }
  }
  for (const char* p = block; (p = GetNextPropertyLine(p, &code, &n, text, kCodablockPropTable));) {
    if (code == kLineClose) break;
    switch (code) {
      case kCbpPrintAsBitmap:
        cb_.printAsBitmap = n ? 1 : 0;
        break;
      // 0 (a field not yet sized, which draws nothing) is kept as the binary form keeps it
      case kCbpModuleWidth:
        cb_.moduleWidth = std::uint16_t(std::clamp(n, 0, 0xFFFF));
        break;
      case kCbpRowHeight:
        cb_.rowHeight = std::uint16_t(std::clamp(n, 0, 0xFFFF));
        break;
      case kCbpStructured:
        cb_.structured = n ? 1 : 0;
        break;
      case kCbpSymbolsPerRow:
        cb_.columns = std::uint16_t(std::clamp(n, 0, 0xFFFF));
        break;
      case kCbpIgnoreLineBreaks:
        cb_.ignoreLineBreaks = n ? 1 : 0;
        break;
      case kCbpRowSepThickness:
        cb_.separator = std::uint8_t(std::clamp(n, 0, 255));
        break;
      case kCbpEanUcc:
        cb_.gs1 = n ? 1 : 0;
        break;
      case kCbpHibcData:
        SetBit(cb_.flags, kCbHibcData, n);
        break;
      case kCbpContent:
        SetContent(text);
        break;
      case kCbpTextFileName:
        Store(cb_.textFileName, text);
        break;
      case kCbpParagraphsToSkip:
        cb_.paragraphsToSkip = std::uint8_t(n);
        break;
      case kCbpParagraphsInclude:
        cb_.paragraphsToInclude = std::uint8_t(n);
        break;
      case kCbpLimitLineChars:
        cb_.limitLineChars = std::uint8_t(n);
        break;
      case kCbpMaxLineCharacters:
        cb_.maxLineChars = std::uint16_t(n);
        break;
      case kCbpIgnoreFormat:
        cb_.ignoreFormat = std::uint8_t(n);
        break;
      case kCbpDbDataIsData:
        SetBit(cb_.flags, kCbDbDataIsText, n);
        break;
      default:
        break;
    }
  }
  if (colourGiven) {
    if (CanFieldHaveColorValueAsRGB()) {
      SetRGBcolor(colour, 0);
      rec_.colorMarker = kRgbColorMarker;
    } else if (label_) {
      rec_.headNumber = label_->GetColorIndexFromRGB(colour, rec_.prePrinted);
    }
  }
  return 1;
}

const proptext::PropEntry* CFldCodablock::PropertyTable() { return kCodablockPropTable; }
