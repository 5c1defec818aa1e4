// The stored forms of a Data Matrix field: its block of the property text, its entry of the
// binary label file with the content as long data, the clipboard object and the copies.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/DmRecordRows.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldLongWrite.h"
#include "engine/label/files/MultiLinePart.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/MultiLineFile.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/files/PropText.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

bool IsDatabase(char source) { return source == kDataDatabase || source == kDataDatabase2; }

void SetBit(std::uint8_t& flags, std::uint8_t bit, bool on) {
  flags = std::uint8_t(on ? flags | bit : flags & ~bit);
}

using Make = dmrows::DmRows<dmrows::NoOwnSettings>;
using D = Make::D;
using Ctx = Make::Ctx;
using Row = Make::Row;

// The rows in the order of the table, ids from 1900; the lines are written in this order.
constexpr auto kDmRows = Join(
    Join(std::array{
             Make::YesNo<&D::printAsBitmap>({1900, "FIELDPROP_DM_PRINTASBITMAP", kFlag}),
             Make::SymbolFlag<kDmInverse, &Ctx::inverse>({1901, "FIELDPROP_DM_INVERSE", kFlag}),
             Make::SymbolFlag<kDmMirror, &Ctx::mirror>({1902, "FIELDPROP_DM_MIRROR", kFlag}),
             Row{{1903, "FIELDPROP_DM_FNC1PREFIX", kFlag},
                 [](const D& d, const Ctx&, PropValue& v) { v.number = d.fnc1 == kDmFnc1Prefix; },
                 [](D& d, Ctx&, std::int32_t n, const std::u16string&) { d.fnc1 = n ? kDmFnc1Prefix : 0; }},
             Make::SquareModule({1904, "FIELDPROP_DM_MODULEWIDTH", kInteger}),
             Make::YesNo<&D::structured>({1905, "FIELDPROP_DM_STRUCTUREDDATAFILE", kFlag}),
             Row{{1906, "FIELDPROP_DM_AUTOSIZE", kFlag},
                 [](const D& d, const Ctx&, PropValue& v) { v.number = d.autoSizeOff == 0; },
                 [](D& d, Ctx&, std::int32_t n, const std::u16string&) { d.autoSizeOff = n ? 0 : 1; }},
             Make::Clamped<&D::horizontalCells, 0, 0xFFFF>({1907, "FIELDPROP_DM_HORIZONTALCELLS", kInteger}),
             Make::Clamped<&D::verticalCells, 0, 0xFFFF>({1908, "FIELDPROP_DM_VERTICALCELLS", kInteger}),
             Make::Clamped<&D::symbolType, 0, kDmEcc200>({1909, "FIELDPROP_DM_SYMBOLTYPE", kDmErrorCorrection}),
         },
         Make::ContentOn({{
             {1910, "FIELDPROP_DM_CONTENT", kText},
             {1911, "FIELDPROP_DM_TEXTFILENAME", kText},
             {1912, "FIELDPROP_DM_NOPARAGRAPHSTOSKIP", kInteger},
             {1913, "FIELDPROP_DM_NOPARAGRAPHSINCLUDE", kInteger},
             {1914, "FIELDPROP_DM_LIMITLINECHARS", kFlag},
             {1915, "FIELDPROP_DM_MAXLINECHARACTERS", kInteger},
             {1916, "FIELDPROP_DM_IGNOREFORMAT", kFlag},
             {1917, "FIELDPROP_DM_DBDATAISDATA", kFlag},
         }})),
    // the code's low bytes, marked as set
    std::array{Row{{1918, "FIELDPROP_DM_ISSUINGAGENCYCODE", kText8},
                   [](const D& d, const Ctx&, PropValue& v) {
                     v.bytes = std::string_view(d.agencyCode,
                                                std::find(d.agencyCode, d.agencyCode + 4, '\0') - d.agencyCode);
                   },
                   [](D& d, Ctx&, std::int32_t, const std::u16string& text) {
                     std::memset(d.agencyCode, 0, sizeof d.agencyCode);
                     for (std::size_t i = 0; i < text.size() && i < sizeof d.agencyCode; ++i)
                       d.agencyCode[i] = char(text[i] & 0xFF);
                     d.agencyCodeSet = kDmAgencyCodeSet;
                   }}});
constexpr auto kDmEntries = TableOf(kDmRows);
const PropEntry* const kDmPropTable = kDmEntries.data();

PropValue Num(std::int32_t n) {
  PropValue v;
  v.number = n;
  return v;
}
PropValue Wide(std::u16string_view text) {
  PropValue v;
  v.wide = text;
  return v;
}

// Offsets of the Data Matrix entry in the type part (entry offset less 12).
enum FileOffset : std::size_t {
  kFileOtherText = 83,
  kFileSymbolFlags = 89,
  kFileAutoSizeOff = 90,
  kFileHorizontal = 91,
  kFileVertical = 93,
  kFileSymbolType = 95,
  kFileFnc1 = 96,
  kFilePrinterVariable = 97,
  kFileAgencySet = 98,
  kFileAgencyCode = 99,
};
using namespace fieldfile::multilinepart;  // the offsets of the multi-line set-up
constexpr fieldfile::HeadMembers<tagLABEL_BARDATAMATRIX> kHead{
    &tagLABEL_BARDATAMATRIX::fieldFlags, &tagLABEL_BARDATAMATRIX::lineCount, &tagLABEL_BARDATAMATRIX::multiLineOption,
    &tagLABEL_BARDATAMATRIX::moduleHeight, &tagLABEL_BARDATAMATRIX::spare};
constexpr std::uint8_t kFileLocked = 0x10, kFileLayer = 0x20;  // of the symbol flags byte
constexpr std::size_t kOtherTextBytes = 1000;

// The content as the file keeps it: UTF-8 in a Unicode file, so that nothing is lost, else
// one byte per character.
std::string ContentBytes(std::u16string_view text, int unicode) {
  if (unicode) return plat::Utf16ToUtf8(text);
  std::string out;
  for (char16_t c : text) out.push_back(char(c & 0xFF));
  return out;
}
// Files of other programs keep one byte per character also when Unicode: bytes that are no
// UTF-8 are widened one by one.
std::u16string ContentText(std::string_view bytes, int unicode) {
  if (unicode && plat::IsValidUtf8(bytes)) return plat::Utf8ToUtf16(bytes);
  std::u16string out;
  for (char c : bytes) out.push_back(char16_t(static_cast<unsigned char>(c)));
  return out;
}

// The record as the clipboard object keeps it, member by member.
class RecordWriter {
 public:
  void U8(std::uint8_t v) { out.push_back(v); }
  void U16(std::uint16_t v) {
    U8(std::uint8_t(v));
    U8(std::uint8_t(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(std::uint16_t(v));
    U16(std::uint16_t(v >> 16));
  }
  template <std::size_t N>
  void Text(const char16_t (&t)[N]) {
    for (char16_t c : t) U16(c);
  }
  std::vector<std::uint8_t> out;
};

class RecordReader {
 public:
  RecordReader(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  std::uint8_t U8() { return at_ < n_ ? p_[at_++] : (ok_ = false, 0); }
  std::uint16_t U16() { return std::uint16_t(U8() | (U8() << 8)); }
  std::uint32_t U32() { return U16() | (std::uint32_t(U16()) << 16); }
  template <std::size_t N>
  void Text(char16_t (&t)[N]) {
    for (char16_t& c : t) c = char16_t(U16());
    t[N - 1] = 0;
  }
  bool ok() const { return ok_; }

 private:
  const std::uint8_t* p_;
  std::size_t n_, at_ = 0;
  bool ok_ = true;
};

void Members(RecordWriter& w, const tagLABEL_BARDATAMATRIX& d) {
  w.U8(d.fieldFlags);
  w.U8(d.symbolFlags);
  w.U8(std::uint8_t(d.dataSource));
  w.U16(d.lineCount);
  w.U8(d.databaseNumber);
  w.Text(d.dbFieldName);
  w.Text(d.otherFieldNames);
  w.Text(d.textFileName);
  w.U8(d.paragraphsToSkip);
  w.U8(d.limitLineChars);
  w.U8(d.paragraphsToInclude);
  w.U8(d.ignoreFormat);
  w.U16(d.maxLineChars);
  w.U8(d.multiLineOption);
  w.U16(d.moduleWidth);
  w.U16(d.moduleHeight);
  w.U8(d.printAsBitmap);
  w.U8(d.structured);
  w.U32(d.spare);
  w.U32(d.otherFieldTextOffset);
  w.U8(d.autoSizeOff);
  w.U16(d.horizontalCells);
  w.U16(d.verticalCells);
  w.U8(d.symbolType);
  w.U8(d.fnc1);
  w.U8(d.printerVariableFlags);
  w.U8(d.agencyCodeSet);
  for (char c : d.agencyCode) w.U8(std::uint8_t(c));
}

bool ReadMembers(RecordReader& r, tagLABEL_BARDATAMATRIX& d) {
  d.fieldFlags = r.U8();
  d.symbolFlags = r.U8();
  d.dataSource = char(r.U8());
  d.lineCount = r.U16();
  d.databaseNumber = r.U8();
  r.Text(d.dbFieldName);
  r.Text(d.otherFieldNames);
  r.Text(d.textFileName);
  d.paragraphsToSkip = r.U8();
  d.limitLineChars = r.U8();
  d.paragraphsToInclude = r.U8();
  d.ignoreFormat = r.U8();
  d.maxLineChars = r.U16();
  d.multiLineOption = r.U8();
  d.moduleWidth = r.U16();
  d.moduleHeight = r.U16();
  d.printAsBitmap = r.U8();
  d.structured = r.U8();
  d.spare = r.U32();
  d.otherFieldTextOffset = r.U32();
  d.autoSizeOff = r.U8();
  d.horizontalCells = r.U16();
  d.verticalCells = r.U16();
  d.symbolType = r.U8();
  d.fnc1 = r.U8();
  d.printerVariableFlags = r.U8();
  d.agencyCodeSet = r.U8();
  for (char& c : d.agencyCode) c = char(r.U8());
  return r.ok();
}

std::size_t ClipBytes() {
  RecordWriter w;
  Members(w, tagLABEL_BARDATAMATRIX{});
  return w.out.size();
}

}  // namespace

// --- Property text ---

plat::HGLOBAL CFldDatamatrix::GetFieldDescriptionToText(long* length) {
  fieldtext::BlockWriter block(*this, "DATAMATRIX");
  std::string& out = block.Out();
  const int indent = block.Indent();
  const Ctx context{this, nullptr, Content()};
  WriteRows<D, Ctx>(out, kDmRows, kDmPropTable, dm_, context, indent);
  WriteCommonKeys(out, indent);
  return block.Finish(length);
}

void CFldDatamatrix::WriteCommonKeys(std::string& out, int indent) {
  const tagLABEL_BARDATAMATRIX& d = dm_;
  auto line = [&](int id, const PropValue& v) {
    std::string one;
    MakeCommonFieldStringProperty(one, indent, id, v);
    out += one;
  };
  line(kPropColorIndex, Num(std::int32_t(GetRGBcolor(0))));
  line(kPropDataSource, Num(d.dataSource - 32));
  if (Printer().PrinterVariablesFor(GetFieldTypeID())) line(kPropPrinterVariable, Num(GetPrinterVariable()));
  switch (d.dataSource) {
    case kDataOtherFields:
    case kDataVariable:
      line(kPropOtherFieldNames, Wide(View(d.otherFieldNames)));
      break;
    case kDataDatabase:
    case kDataDatabase2:
      line(kPropDbFieldName, Wide(View(d.dbFieldName)));
      line(kPropDbType, Num(d.databaseNumber));
      break;
    default:
      break;
  }
}

int CFldDatamatrix::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  Ctx context;
  context.field = this;
  ApplyRowLines<D, Ctx>(text, kDmPropTable, kDmRows, dm_, context);
  // inverse and mirror belong to a symbol the engine draws
  SetBit(dm_.symbolFlags, kDmInverse, dm_.printAsBitmap && context.inverse);
  SetBit(dm_.symbolFlags, kDmMirror, dm_.printAsBitmap && context.mirror);
  ReadCommonKeys(text);
  return 1;
}

void CFldDatamatrix::ReadCommonKeys(const char* text) {
  tagLABEL_BARDATAMATRIX& d = dm_;
  int code = 0;
  std::int32_t n = 0;
  std::u16string t;
  COLORREF colour = GetRGBcolor(0);
  bool afterDataSource = false;
  for (const char* p = text; (p = GetNextCommonPropertyLine(p, &code, &n, t));) {
    if (code == kLineClose) break;
    afterDataSource |= code == kPropDataSource;
    switch (code) {
      case kPropColorIndex: colour = COLORREF(n); break;
      case kPropDataSource: d.dataSource = char(std::clamp(n, 0, 5) + 32); break;
      case kPropOtherFieldNames: Store(d.otherFieldNames, t); break;
      case kPropDbFieldName: Store(d.dbFieldName, t); break;
      case kPropDbType: d.databaseNumber = std::uint8_t(n); break;
      case kPropPrinterVariable:
        if (afterDataSource) SetPrinterVariable(n);
        break;
      default: break;
    }
  }
  if (IsColorGivenInRGB() || CanFieldHaveColorValueAsRGB()) SetRGBcolor(colour, 0);
}

std::size_t CFldDatamatrix::OtherTextAtInFile() const { return kFileOtherText; }

// --- Binary label file ---

void CFldDatamatrix::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int mode) {
  if (!typePart) return;
  auto* r = static_cast<std::uint8_t*>(typePart);
  const tagLABEL_BARDATAMATRIX& d = dm_;
  std::fill(r + fieldfile::symbolhead::kFlags, r + fieldfile::kTypePartBytes, std::uint8_t(0));
  // a long column name's block follows the content
  fieldfile::PutSymbolHead(r, d, kHead, rec_,
                           [mode](std::u16string_view text) { return fieldfile::FileBytes(text, mode); });
  r[kFileSymbolFlags] = std::uint8_t((d.symbolFlags & ~(kFileLocked | kFileLayer)) | (rec_.locked ? kFileLocked : 0) |
                                     (rec_.prePrinted ? kFileLayer : 0));
  r[kFileAutoSizeOff] = d.autoSizeOff;
  plat::PutLe16(r + kFileHorizontal, d.horizontalCells);
  plat::PutLe16(r + kFileVertical, d.verticalCells);
  r[kFileSymbolType] = d.symbolType;
  r[kFileFnc1] = d.fnc1;
  r[kFilePrinterVariable] = d.printerVariableFlags;
  r[kFileAgencySet] = d.agencyCodeSet;
  std::memcpy(r + kFileAgencyCode, d.agencyCode, sizeof d.agencyCode);
  savingUnicode_ = mode;
}

int CFldDatamatrix::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  const int unicode = savingUnicode_;
  return fieldlongwrite::WriteEntryLongData(
      *this, file, recordTable, index, offset, WriteFailureText(), [&](std::uint8_t* entry, std::uint32_t* position) {
        std::uint8_t* r = entry + 12;
        const std::u16string content = Content();
        if (!content.empty() && !fieldlongwrite::WriteContent(file, entry, position, ContentBytes(content, unicode)))
          return false;
        const std::string dbName = fieldfile::FileBytes(View(dm_.dbFieldName), unicode);
        if (dbName.size() > kInlineNameBytes && !fieldlongwrite::WriteLongName(file, r + kDbName, dbName, position))
          return false;
        if (dm_.dataSource != kDataOtherFields) return true;
        long running = long(*position);
        std::uint32_t textAt = 0;
        if (!PrpFieldSaveMultiTextCommon(file, recordTable, index, &running, nullptr, nullptr, &textAt,
                                         dm_.otherFieldNames, unicode))
          return false;
        plat::PutLe32(r + OtherTextAtInFile(), textAt);
        *position = std::uint32_t(running);
        return true;
      });
}

void CFldDatamatrix::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long, long longDataSize, int mode) {
  if (!record) return;
  const std::uint8_t* r = record->entry + 12;
  tagLABEL_BARDATAMATRIX d{};
  fieldfile::TakeSymbolHead(r, d, kHead, rec_,
                            [mode](std::string_view text) { return fieldfile::FileText(text, mode); });
  if (!CheckValidDataType(d.dataSource) && d.dataSource != kDataVariable) d.dataSource = kDataFixed;
  if (plat::Le32(r + kDbName) == kLongNameMarker) {
    if (const auto name = multifile::ReadLongNameOfPlace(*record, r + kDbName))
      Store(d.dbFieldName, fieldfile::FileText(*name, mode));
  } else {
    Store(d.dbFieldName, fieldfile::FileText(fieldfile::BytesUpTo(r + kDbName, kInlineNameBytes), mode));
  }
  const std::uint8_t symbolFlags = r[kFileSymbolFlags];
  d.symbolFlags = std::uint8_t(symbolFlags & ~(kFileLocked | kFileLayer));
  rec_.locked = (symbolFlags & kFileLocked) ? 1 : 0;
  rec_.prePrinted = (symbolFlags & kFileLayer) ? 1 : 0;
  d.autoSizeOff = r[kFileAutoSizeOff];
  d.horizontalCells = plat::Le16(r + kFileHorizontal);
  d.verticalCells = plat::Le16(r + kFileVertical);
  d.symbolType = std::min<std::uint8_t>(r[kFileSymbolType], kDmEcc200);
  d.fnc1 = r[kFileFnc1] == kDmFnc1Prefix ? kDmFnc1Prefix : 0;
  d.printerVariableFlags = r[kFilePrinterVariable];
  d.agencyCodeSet = r[kFileAgencySet];
  std::memcpy(d.agencyCode, r + kFileAgencyCode, sizeof d.agencyCode);
  if (d.dataSource == kDataOtherFields || d.dataSource == kDataVariable) {
    std::string names;
    ReadMultiOtherField(record, names, kOtherTextBytes, plat::Le32(r + OtherTextAtInFile()));
    if (!names.empty()) Store(d.otherFieldNames, fieldfile::FileText(names, mode));
  }
  dm_ = d;
  const std::size_t size = record->data && longDataSize > 0 ? std::size_t(longDataSize) : 0;
  SetContent(size ? ContentText(fieldfile::BytesUpTo(record->data, size), mode) : std::u16string());
}

// --- Clipboard and copies ---

plat::HGLOBAL CFldDatamatrix::FieldMakeClipFieldData(long* size, plat::HGLOBAL block) {
  RecordWriter w;
  Members(w, dm_);
  AppendKindBytes(w.out);
  return fieldclip::AppendTypePart(
      block, w.out.size(), [&](std::uint8_t* part) { std::memcpy(part, w.out.data(), w.out.size()); }, size);
}

void CFldDatamatrix::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  const std::uint32_t longLength = plat::Le32(bytes + 4);
  const std::uint32_t typeLength = plat::Le32(bytes + 8);
  if (typeLength < ClipBytes()) return;  // not a Data Matrix field's object
  tagLABEL_BARDATAMATRIX d{};
  RecordReader reader(bytes + fieldclip::kFixedBytes + longLength, typeLength);
  if (!ReadMembers(reader, d)) return;
  if (!ReadKindBytes(bytes + fieldclip::kFixedBytes + longLength + ClipBytes(), typeLength - ClipBytes())) return;
  std::u16string content;
  const auto* text = reinterpret_cast<const std::uint8_t*>(bytes + fieldclip::kFixedBytes);
  for (std::uint32_t i = 0; i + 1 < longLength; i += 2) {
    const char16_t c = char16_t(plat::Le16(text + i));
    if (!c) break;
    content.push_back(c);
  }
  if (!SetContent(content)) {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(PasteFailureText(), nullptr);
    return;
  }
  tagFIELD common = rec_;
  fieldclip::ReadRecord(common, bytes + fieldclip::kHeadBytes);
  dm_ = d;
  rec_ = common;
  ClearFieldNameIfAlreadyExists(rec_.name);
}

int CFldDatamatrix::CloneContentFrom(CFldDatamatrix& original) {
  SetContent(original.Content());
  return 1;
}

int CFldDatamatrix::CopyContentFrom(CFldDatamatrix& other) {
  ModifyFrom(other);
  if (IsDatabase(other.dm_.dataSource)) dm_.fieldFlags |= kDmDbFlag;
  return SetContent(other.Content());
}

const proptext::PropEntry* CFldDatamatrix::PropertyTable() { return kDmPropTable; }
