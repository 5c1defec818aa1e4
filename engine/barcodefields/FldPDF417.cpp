// The PDF417 field's settings, copies and stored forms: its block of the property text, its
// entry of the binary label file and the clipboard bytes after the shared record.
#include "engine/barcodefields/FldPDF417.h"

#include <algorithm>
#include <cstring>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"

using fixedtext::View;
using namespace proptext;

namespace {

enum PdfPropId : int {
  kPdfPrintAsBitmap = 2100,
  kPdfInverse,
  kPdfMirror,
  kPdfModuleWidth,
  kPdfModuleHeight,
  kPdfStructured,
  kPdfRows,
  kPdfErrorLevel,
  kPdfSymbolsPerRow,
  kPdfFixedWidth,
  kPdfContent,
  kPdfTextFileName,
  kPdfSkip,
  kPdfInclude,
  kPdfLimitLineChars,
  kPdfMaxLineChars,
  kPdfIgnoreFormat,
  kPdfDbDataIsData,
};

const PropEntry kPdfPropTable[] = {
    {kPdfPrintAsBitmap, "FIELDPROP_PDF_PRINTASBITMAP", kFlag},
    {kPdfInverse, "FIELDPROP_PDF_INVERSE", kFlag},
    {kPdfMirror, "FIELDPROP_PDF_MIRROR", kFlag},
    {kPdfModuleWidth, "FIELDPROP_PDF_MODULEWIDTH", kInteger},
    {kPdfModuleHeight, "FIELDPROP_PDF_MODULEHEIGHT", kInteger},
    {kPdfStructured, "FIELDPROP_PDF_STRUCTUREDDATAFILE", kFlag},
    {kPdfRows, "FIELDPROP_PDF_NUMROWS", kInteger},
    {kPdfErrorLevel, "FIELDPROP_PDF_ERRORCORRECTION", kInteger},
    {kPdfSymbolsPerRow, "FIELDPROP_PDF_NOSYMPERROW", kInteger},
    {kPdfFixedWidth, "FIELDPROP_PDF_FIXEDWIDTH", kFlag},
    {kPdfContent, "FIELDPROP_PDF_CONTENT", kText},
    {kPdfTextFileName, "FIELDPROP_PDF_TEXTFILENAME", kText},
    {kPdfSkip, "FIELDPROP_PDF_NOPARAGRAPHSTOSKIP", kInteger},
    {kPdfInclude, "FIELDPROP_PDF_NOPARAGRAPHSINCLUDE", kInteger},
    {kPdfLimitLineChars, "FIELDPROP_PDF_LIMITLINECHARS", kFlag},
    {kPdfMaxLineChars, "FIELDPROP_PDF_MAXLINECHARACTERS", kInteger},
    {kPdfIgnoreFormat, "FIELDPROP_PDF_IGNOREFORMAT", kFlag},
    {kPdfDbDataIsData, "FIELDPROP_PDF_DBDATAISDATA", kFlag},
    {0, nullptr, 0},
};

// Offsets of the PDF417 settings in the type part (entry offset less 12); those before the
// rows are the Data Matrix field's.
enum FileOffset : std::size_t {
  kFileRows = 77,
  kFileErrorLevel = 79,
  kFileBitmap = 81,
  kFileStructured = 82,
  kFileReserved = 83,
  kFileOtherText = 87,
  kFileSymbolsPerRow = 91,
  kFileFixedWidth = 93,
  kFileDisplayFlags = 95,
};
constexpr std::uint8_t kFileLocked = 0x10, kFileLayer = 0x20;  // of the display flags byte
constexpr std::size_t kKindBytes = 11;
constexpr int kMaxErrorLevel = 8;
constexpr std::uint16_t kDefaultModuleWidth = 5, kDefaultModuleHeight = 15;

bool IsDatabase(char source) { return source == kDataDatabase || source == kDataDatabase2; }

void SetBit(std::uint8_t& flags, std::uint8_t bit, bool on) { flags = std::uint8_t(on ? flags | bit : flags & ~bit); }

}  // namespace

CFldPDF417::CFldPDF417(CLabel* label) : CFieldCopies(label) { rec_.fieldType = kFieldPdf417; }

int CFldPDF417::GetFieldListBitmapNoForDataType() {
  if (IsDatabase(Dm().dataSource)) return Dm().databaseNumber ? 2 : 1;
  return 0;
}

void CFldPDF417::SetMirrorField(int mirror, int) {
  // a printer-resident symbol cannot be mirrored
  SetBit(Dm().symbolFlags, kDmMirror, mirror && Dm().printAsBitmap);
}

void CFldPDF417::AddGeneralIntoEditField(int flag, CField* other) {
  if (auto* target = dynamic_cast<CFldPDF417*>(other); target && flag == 0 && target != this) {
    target->pdf_.rows = pdf_.rows;
    target->pdf_.symbolsPerRow = pdf_.symbolsPerRow;
    return;
  }
  CFldDatamatrix::AddGeneralIntoEditField(flag, nullptr);
  tagLABEL_BARDATAMATRIX& d = Dm();
  d.symbolType = 0;
  d.moduleWidth = kDefaultModuleWidth;
  d.moduleHeight = kDefaultModuleHeight;
  d.printAsBitmap = Query(subcode::NativePdf417) == 0 ? 1 : 0;
  pdf_ = tagPDF_SETTINGS{};
}

// --- Copies ---

void CFldPDF417::CopyKindMembers(const CFldDatamatrix& other) {
  CFldDatamatrix::CopyKindMembers(other);
  if (const auto* same = dynamic_cast<const CFldPDF417*>(&other)) pdf_ = same->pdf_;
}

void CFldPDF417::AppendKindBytes(std::vector<std::uint8_t>& out) const {
  std::uint8_t bytes[kKindBytes] = {};
  plat::PutLe16(bytes, pdf_.rows);
  plat::PutLe16(bytes + 2, pdf_.errorLevel);
  plat::PutLe16(bytes + 4, pdf_.symbolsPerRow);
  bytes[6] = pdf_.fixedWidth;
  plat::PutLe32(bytes + 7, pdf_.reserved);
  out.insert(out.end(), bytes, bytes + kKindBytes);
}

bool CFldPDF417::ReadKindBytes(const std::uint8_t* bytes, std::size_t size) {
  if (size < kKindBytes) return false;  // not a PDF417 field's object
  pdf_.rows = plat::Le16(bytes);
  pdf_.errorLevel = std::min<std::uint16_t>(plat::Le16(bytes + 2), kMaxErrorLevel);
  pdf_.symbolsPerRow = plat::Le16(bytes + 4);
  pdf_.fixedWidth = bytes[6] ? 1 : 0;
  pdf_.reserved = plat::Le32(bytes + 7);
  return true;
}

// --- Property text ---

plat::HGLOBAL CFldPDF417::GetFieldDescriptionToText(long* length) {
  fieldtext::BlockWriter block(*this, "PDF417");
  std::string& out = block.Out();
  const int indent = block.Indent();
  const tagLABEL_BARDATAMATRIX& d = Dm();
  const std::u16string content = Content();
  const bool bitmap = d.printAsBitmap != 0;
  for (const PropEntry* e = kPdfPropTable; e->id; ++e) {
    PropValue v;
    bool write = true;
    switch (e->id) {
      case kPdfPrintAsBitmap: v.number = bitmap; break;
      case kPdfInverse: v.number = (d.symbolFlags & kDmInverse) != 0; write = bitmap; break;
      case kPdfMirror: v.number = (d.symbolFlags & kDmMirror) != 0; write = bitmap; break;
      case kPdfModuleWidth: v.number = d.moduleWidth; break;
      case kPdfModuleHeight: v.number = d.moduleHeight; break;
      case kPdfStructured: v.number = d.structured != 0; break;
      case kPdfRows: v.number = pdf_.rows; break;
      case kPdfErrorLevel: v.number = pdf_.errorLevel; break;
      case kPdfSymbolsPerRow: v.number = pdf_.symbolsPerRow; break;
      case kPdfFixedWidth: v.number = pdf_.fixedWidth != 0; break;
      case kPdfContent: v.wide = content; break;
      case kPdfTextFileName: v.wide = View(d.textFileName); break;
      case kPdfSkip: v.number = d.paragraphsToSkip; break;
      case kPdfInclude: v.number = d.paragraphsToInclude; break;
      case kPdfLimitLineChars: v.number = d.limitLineChars != 0; break;
      case kPdfMaxLineChars: v.number = d.maxLineChars; break;
      case kPdfIgnoreFormat: v.number = d.ignoreFormat != 0; break;
      case kPdfDbDataIsData:
        v.number = (d.fieldFlags & kDmDbValueIsData) != 0;
        write = IsDatabase(d.dataSource);
        break;
      default: write = false; break;
    }
    if (write) MakeTablePropLine(out, kPdfPropTable, e->id, v, indent);
  }
  WriteCommonKeys(out, indent);
  return block.Finish(length);
}

int CFldPDF417::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  tagLABEL_BARDATAMATRIX& d = Dm();
  int code = 0, inverse = 0, mirror = 0;
  std::int32_t n = 0;
  std::u16string t;
  auto word = [](std::int32_t v, int top) { return std::uint16_t(std::clamp(v, 0, top)); };
  auto byte = [](std::int32_t v) { return std::uint8_t(std::clamp(v, 0, 255)); };
  for (const char* p = text; (p = GetNextPropertyLine(p, &code, &n, t, kPdfPropTable));) {
    if (code == kLineClose) break;
    switch (code) {
      case kPdfPrintAsBitmap: d.printAsBitmap = n ? 1 : 0; break;
      case kPdfInverse: inverse = n; break;
      case kPdfMirror: mirror = n; break;
      case kPdfModuleWidth: d.moduleWidth = word(n, 0xFFFF); break;
      case kPdfModuleHeight: d.moduleHeight = word(n, 0xFFFF); break;
      case kPdfStructured: d.structured = n ? 1 : 0; break;
      case kPdfRows: pdf_.rows = word(n, 0xFFFF); break;
      case kPdfErrorLevel: pdf_.errorLevel = word(n, kMaxErrorLevel); break;
      case kPdfSymbolsPerRow: pdf_.symbolsPerRow = word(n, 0xFFFF); break;
      case kPdfFixedWidth: pdf_.fixedWidth = n ? 1 : 0; break;
      case kPdfContent: SetContent(t); break;
      case kPdfTextFileName: fixedtext::Store(d.textFileName, t); break;
      case kPdfSkip: d.paragraphsToSkip = byte(n); break;
      case kPdfInclude: d.paragraphsToInclude = byte(n); break;
      case kPdfLimitLineChars: d.limitLineChars = n ? 1 : 0; break;
      case kPdfMaxLineChars: d.maxLineChars = word(n, 0xFFFF); break;
      case kPdfIgnoreFormat: d.ignoreFormat = n ? 1 : 0; break;
      case kPdfDbDataIsData: SetBit(d.fieldFlags, kDmDbValueIsData, n != 0); break;
      default: break;
    }
  }
  // inverse and mirror belong to a symbol the engine draws
  SetInverseBar(inverse);
  SetMirrorField(mirror, 0);
  ReadCommonKeys(text);
  return 1;
}

// --- Binary label file ---

std::size_t CFldPDF417::OtherTextAtInFile() const { return kFileOtherText; }

void CFldPDF417::CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) {
  if (!typePart) return;
  CFldDatamatrix::CopyUFieldIntoFileFormat(record, typePart, mode);
  auto* r = static_cast<std::uint8_t*>(typePart);
  const tagLABEL_BARDATAMATRIX& d = Dm();
  std::fill(r + kFileRows, r + fieldfile::kTypePartBytes, std::uint8_t(0));
  plat::PutLe16(r + kFileRows, pdf_.rows);
  plat::PutLe16(r + kFileErrorLevel, pdf_.errorLevel);
  r[kFileBitmap] = d.printAsBitmap;
  r[kFileStructured] = d.structured;
  plat::PutLe32(r + kFileReserved, d.spare);
  plat::PutLe16(r + kFileSymbolsPerRow, pdf_.symbolsPerRow);
  r[kFileFixedWidth] = pdf_.fixedWidth;
  r[kFileDisplayFlags] = std::uint8_t((d.symbolFlags & ~(kFileLocked | kFileLayer)) |
                                      (rec_.locked ? kFileLocked : 0) | (rec_.prePrinted ? kFileLayer : 0));
}

void CFldPDF417::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                                int mode) {
  if (!record) return;
  CFldDatamatrix::InitializeUFieldFromFileFormat(record, longDataOffset, longDataSize, mode);
  const std::uint8_t* r = record->entry + 12;
  tagLABEL_BARDATAMATRIX& d = Dm();
  pdf_.rows = plat::Le16(r + kFileRows);
  pdf_.errorLevel = std::min<std::uint16_t>(plat::Le16(r + kFileErrorLevel), kMaxErrorLevel);
  d.printAsBitmap = r[kFileBitmap] ? 1 : 0;
  d.structured = r[kFileStructured] ? 1 : 0;
  d.spare = plat::Le32(r + kFileReserved);
  pdf_.reserved = 0;  // its place holds the source names' reference
  pdf_.symbolsPerRow = plat::Le16(r + kFileSymbolsPerRow);
  pdf_.fixedWidth = r[kFileFixedWidth] ? 1 : 0;
  const std::uint8_t flags = r[kFileDisplayFlags];
  d.symbolFlags = std::uint8_t(flags & ~(kFileLocked | kFileLayer));
  rec_.locked = (flags & kFileLocked) ? 1 : 0;
  rec_.prePrinted = (flags & kFileLayer) ? 1 : 0;
  if (!d.printAsBitmap) d.symbolFlags &= std::uint8_t(~(kDmInverse | kDmMirror));
  // the Data Matrix members this field does not use
  d.autoSizeOff = 0;
  d.horizontalCells = d.verticalCells = 0;
  d.symbolType = 0;
  d.fnc1 = 0;
  d.printerVariableFlags = 0;
  d.agencyCodeSet = 0;
  std::memset(d.agencyCode, 0, sizeof d.agencyCode);
}

const proptext::PropEntry* CFldPDF417::PropertyTable() { return kPdfPropTable; }

void RegisterPdf417Field() {
  RegisterFieldType(kFieldPdf417, [](CLabel* label) -> CField* { return new CFldPDF417(label); },
                    CFldPDF417::PropertyTable());
}
