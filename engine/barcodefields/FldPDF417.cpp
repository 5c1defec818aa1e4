// The PDF417 field's settings, copies and stored forms: its block of the property text, its
// entry of the binary label file and the clipboard bytes after the shared record.
#include "engine/barcodefields/FldPDF417.h"

#include <algorithm>
#include <cstring>

#include "engine/barcodefields/DmRecordRows.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"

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

using PDF417Make = dmrows::DmRows<tagPDF_SETTINGS>;
using PDF417D = PDF417Make::D;
using PDF417Ctx = PDF417Make::Ctx;
using Pdf = tagPDF_SETTINGS;
constexpr int kMaxErrorLevel = 8;

// The rows in the order of the table; the lines are written in this order.
constexpr auto kPdfPropRows = Join(
    std::array{
        PDF417Make::YesNo<&PDF417D::printAsBitmap>({kPdfPrintAsBitmap, "FIELDPROP_PDF_PRINTASBITMAP", kFlag}),
        PDF417Make::SymbolFlag<kDmInverse, &PDF417Ctx::inverse>({kPdfInverse, "FIELDPROP_PDF_INVERSE", kFlag}),
        PDF417Make::SymbolFlag<kDmMirror, &PDF417Ctx::mirror>({kPdfMirror, "FIELDPROP_PDF_MIRROR", kFlag}),
        PDF417Make::Clamped<&PDF417D::moduleWidth, 0, 0xFFFF>({kPdfModuleWidth, "FIELDPROP_PDF_MODULEWIDTH", kInteger}),
        PDF417Make::Clamped<&PDF417D::moduleHeight, 0, 0xFFFF>(
            {kPdfModuleHeight, "FIELDPROP_PDF_MODULEHEIGHT", kInteger}),
        PDF417Make::YesNo<&PDF417D::structured>({kPdfStructured, "FIELDPROP_PDF_STRUCTUREDDATAFILE", kFlag}),
        PDF417Make::Setting<&Pdf::rows, 0xFFFF>({kPdfRows, "FIELDPROP_PDF_NUMROWS", kInteger}),
        PDF417Make::Setting<&Pdf::errorLevel, kMaxErrorLevel>(
            {kPdfErrorLevel, "FIELDPROP_PDF_ERRORCORRECTION", kInteger}),
        PDF417Make::Setting<&Pdf::symbolsPerRow, 0xFFFF>({kPdfSymbolsPerRow, "FIELDPROP_PDF_NOSYMPERROW", kInteger}),
        PDF417Make::SettingYesNo<&Pdf::fixedWidth>({kPdfFixedWidth, "FIELDPROP_PDF_FIXEDWIDTH", kFlag}),
    },
    PDF417Make::ContentOn({{
        {kPdfContent, "FIELDPROP_PDF_CONTENT", kText},
        {kPdfTextFileName, "FIELDPROP_PDF_TEXTFILENAME", kText},
        {kPdfSkip, "FIELDPROP_PDF_NOPARAGRAPHSTOSKIP", kInteger},
        {kPdfInclude, "FIELDPROP_PDF_NOPARAGRAPHSINCLUDE", kInteger},
        {kPdfLimitLineChars, "FIELDPROP_PDF_LIMITLINECHARS", kFlag},
        {kPdfMaxLineChars, "FIELDPROP_PDF_MAXLINECHARACTERS", kInteger},
        {kPdfIgnoreFormat, "FIELDPROP_PDF_IGNOREFORMAT", kFlag},
        {kPdfDbDataIsData, "FIELDPROP_PDF_DBDATAISDATA", kFlag},
    }}));
constexpr auto kPdfEntries = TableOf(kPdfPropRows);
const PropEntry* const kPdfPropTable = kPdfEntries.data();

// Offsets of the PDF417 settings in the type part (entry offset less 12); those before the
// rows are the Data Matrix field's.
enum PDF417FileOffset : std::size_t {
  kFileRows = 77,
  kFileErrorLevel = 79,
  kPDF417FileBitmap = 81,
  kFileStructured = 82,
  kFileReserved = 83,
  kPDF417FileOtherText = 87,
  kFileSymbolsPerRow = 91,
  kFileFixedWidth = 93,
  kFileDisplayFlags = 95,
};
constexpr std::uint8_t kPDF417FileLocked = 0x10, kPDF417FileLayer = 0x20;  // of the display flags byte
constexpr std::size_t kKindBytes = 11;
constexpr std::uint16_t kDefaultModuleWidth = 5, kDefaultModuleHeight = 15;

bool PDF417IsDatabase(char source) { return source == kDataDatabase || source == kDataDatabase2; }

void PDF417SetBit(std::uint8_t& flags, std::uint8_t bit, bool on) {
  flags = std::uint8_t(on ? flags | bit : flags & ~bit);
}

}  // namespace

CFldPDF417::CFldPDF417(CLabel* label) : CFieldCopies(label) { rec_.fieldType = kFieldPdf417; }

int CFldPDF417::GetFieldListBitmapNoForDataType() {
  if (PDF417IsDatabase(Dm().dataSource)) return Dm().databaseNumber ? 2 : 1;
  return 0;
}

void CFldPDF417::SetMirrorField(int mirror, int) {
  // a printer-resident symbol cannot be mirrored
  PDF417SetBit(Dm().symbolFlags, kDmMirror, mirror && Dm().printAsBitmap);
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
  d.printAsBitmap = Printer().NativePdf417() == 0 ? 1 : 0;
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
  const PDF417Ctx context{this, &pdf_, Content()};
  WriteRows<PDF417D, PDF417Ctx>(out, kPdfPropRows, kPdfPropTable, Dm(), context, indent);
  WriteCommonKeys(out, indent);
  return block.Finish(length);
}

int CFldPDF417::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  PDF417Ctx context{this, &pdf_, {}};
  ApplyRowLines<PDF417D, PDF417Ctx>(text, kPdfPropTable, kPdfPropRows, Dm(), context);
  // inverse and mirror belong to a symbol the engine draws
  SetInverseBar(context.inverse);
  SetMirrorField(context.mirror, 0);
  ReadCommonKeys(text);
  return 1;
}

// --- Binary label file ---

std::size_t CFldPDF417::OtherTextAtInFile() const { return kPDF417FileOtherText; }

void CFldPDF417::CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) {
  if (!typePart) return;
  CFldDatamatrix::CopyUFieldIntoFileFormat(record, typePart, mode);
  auto* r = static_cast<std::uint8_t*>(typePart);
  const tagLABEL_BARDATAMATRIX& d = Dm();
  std::fill(r + kFileRows, r + fieldfile::kTypePartBytes, std::uint8_t(0));
  plat::PutLe16(r + kFileRows, pdf_.rows);
  plat::PutLe16(r + kFileErrorLevel, pdf_.errorLevel);
  r[kPDF417FileBitmap] = d.printAsBitmap;
  r[kFileStructured] = d.structured;
  plat::PutLe32(r + kFileReserved, d.spare);
  plat::PutLe16(r + kFileSymbolsPerRow, pdf_.symbolsPerRow);
  r[kFileFixedWidth] = pdf_.fixedWidth;
  r[kFileDisplayFlags] = std::uint8_t((d.symbolFlags & ~(kPDF417FileLocked | kPDF417FileLayer)) |
                                      (rec_.locked ? kPDF417FileLocked : 0) | (rec_.prePrinted ? kPDF417FileLayer : 0));
}

void CFldPDF417::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                                int mode) {
  if (!record) return;
  CFldDatamatrix::InitializeUFieldFromFileFormat(record, longDataOffset, longDataSize, mode);
  const std::uint8_t* r = record->entry + 12;
  tagLABEL_BARDATAMATRIX& d = Dm();
  pdf_.rows = plat::Le16(r + kFileRows);
  pdf_.errorLevel = std::min<std::uint16_t>(plat::Le16(r + kFileErrorLevel), kMaxErrorLevel);
  d.printAsBitmap = r[kPDF417FileBitmap] ? 1 : 0;
  d.structured = r[kFileStructured] ? 1 : 0;
  d.spare = plat::Le32(r + kFileReserved);
  pdf_.reserved = 0;  // its place holds the source names' reference
  pdf_.symbolsPerRow = plat::Le16(r + kFileSymbolsPerRow);
  pdf_.fixedWidth = r[kFileFixedWidth] ? 1 : 0;
  const std::uint8_t flags = r[kFileDisplayFlags];
  d.symbolFlags = std::uint8_t(flags & ~(kPDF417FileLocked | kPDF417FileLayer));
  rec_.locked = (flags & kPDF417FileLocked) ? 1 : 0;
  rec_.prePrinted = (flags & kPDF417FileLayer) ? 1 : 0;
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
