// The QR Code field's settings, copies and stored forms: its block of the property text,
// its entry of the binary label file and the clipboard bytes after the shared record.
#include "engine/barcodefields/FldQRCode.h"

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
#include "platform/text/Codepage.h"

using fixedtext::View;
using namespace proptext;

namespace {

enum QrPropId : int {
  kQrPrintAsBitmap = 2000,
  kQrInverse,
  kQrModuleWidth,
  kQrModelProp,
  kQrErrorLevelProp,
  kQrCharacterMode,
  kQrHexMode,
  kQrStructured,
  kQrContent,
  kQrTextFileName,
  kQrSkip,
  kQrInclude,
  kQrLimitLineChars,
  kQrMaxLineChars,
  kQrIgnoreFormat,
  kQrDbDataIsData,
  kQrVersion,
};

const PropEntry kQrPropTable[] = {
    {kQrPrintAsBitmap, "FIELDPROP_QR_PRINTASBITMAP", kFlag},
    {kQrInverse, "FIELDPROP_QR_INVERSE", kFlag},
    {kQrModuleWidth, "FIELDPROP_QR_MODULEWIDTH", kInteger},
    {kQrModelProp, "FIELDPROP_QR_MODEL", kQrModel},
    {kQrErrorLevelProp, "FIELDPROP_QR_ERRORLEVEL", kQrErrorLevel},
    {kQrCharacterMode, "FIELDPROP_QR_CHARACTERMODE", kQrCharMode},
    {kQrHexMode, "FIELDPROP_QR_HEXMODE", kFlag},
    {kQrStructured, "FIELDPROP_QR_STRUCTUREDDATAFILE", kFlag},
    {kQrContent, "FIELDPROP_QR_CONTENT", kText},
    {kQrTextFileName, "FIELDPROP_QR_TEXTFILENAME", kText},
    {kQrSkip, "FIELDPROP_QR_NOPARAGRAPHSTOSKIP", kInteger},
    {kQrInclude, "FIELDPROP_QR_NOPARAGRAPHSINCLUDE", kInteger},
    {kQrLimitLineChars, "FIELDPROP_QR_LIMITLINECHARS", kFlag},
    {kQrMaxLineChars, "FIELDPROP_QR_MAXLINECHARACTERS", kInteger},
    {kQrIgnoreFormat, "FIELDPROP_QR_IGNOREFORMAT", kFlag},
    {kQrDbDataIsData, "FIELDPROP_QR_DBDATAISDATA", kFlag},
    {kQrVersion, "FIELDPROP_QR_VERSION", kInteger},
    {0, nullptr, 0},
};

// Offsets of the QR settings in the type part (entry offset less 12); those before the
// model are the Data Matrix field's.
enum FileOffset : std::size_t {
  kFileModel = 77,
  kFileErrorLevel = 78,
  kFileCharacterMode = 79,
  kFileBitmap = 80,
  kFileStructured = 81,
  kFileSpare = 82,
  kFileHex = 86,
  kFileVersion = 87,
  kFileOtherText = 88,
  kFileSymbolFlags = 94,
  kFilePrinterVariable = 95,
};
constexpr std::uint8_t kFileLayer = 0x01, kFileLocked = 0x10;  // of the symbol flags byte
constexpr std::size_t kKindBytes = 5;

bool IsDatabase(char source) { return source == kDataDatabase || source == kDataDatabase2; }

}  // namespace

CFldQRCode::CFldQRCode(CLabel* label) : CFieldCopies(label) { rec_.fieldType = kFieldQrCode; }

int CFldQRCode::GetFieldListBitmapNoForDataType() {
  if (IsDatabase(Dm().dataSource)) return Dm().databaseNumber ? 2 : 1;
  return 0;
}

void CFldQRCode::AddGeneralIntoEditField(int flag, CField* field) {
  CFldDatamatrix::AddGeneralIntoEditField(flag, field);
  Dm().symbolType = 0;
  Dm().printAsBitmap = Query(subcode::NativeQrCode) == 0 ? 1 : 0;
  qr_ = tagQR_SETTINGS{};
}

// --- Copies ---

void CFldQRCode::CopyKindMembers(const CFldDatamatrix& other) {
  CFldDatamatrix::CopyKindMembers(other);
  if (const auto* same = dynamic_cast<const CFldQRCode*>(&other)) qr_ = same->qr_;
}

void CFldQRCode::AppendKindBytes(std::vector<std::uint8_t>& out) const {
  out.insert(out.end(), {qr_.model, qr_.errorLevel, qr_.characterMode, qr_.hexMode, qr_.version});
}

bool CFldQRCode::ReadKindBytes(const std::uint8_t* bytes, std::size_t size) {
  if (size < kKindBytes) return false;  // not a QR Code field's object
  qr_ = tagQR_SETTINGS{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
  return true;
}

// --- Property text ---

plat::HGLOBAL CFldQRCode::GetFieldDescriptionToText(long* length) {
  fieldtext::BlockWriter block(*this, "QRCODE");
  std::string& out = block.Out();
  const int indent = block.Indent();
  const tagLABEL_BARDATAMATRIX& d = Dm();
  const std::u16string content = Content();
  const bool bitmap = d.printAsBitmap != 0;
  for (const PropEntry* e = kQrPropTable; e->id; ++e) {
    PropValue v;
    bool write = true;
    switch (e->id) {
      case kQrPrintAsBitmap: v.number = bitmap; break;
      case kQrInverse: v.number = (d.symbolFlags & kDmInverse) != 0; write = bitmap; break;
      case kQrModuleWidth: v.number = d.moduleWidth; break;
      case kQrModelProp: v.number = qr_.model; break;
      case kQrErrorLevelProp: v.number = qr_.errorLevel; break;
      case kQrCharacterMode: v.number = qr_.characterMode; break;
      case kQrHexMode: v.number = qr_.hexMode != 0; break;
      case kQrStructured: v.number = d.structured != 0; break;
      case kQrContent: v.wide = content; break;
      case kQrTextFileName: v.wide = View(d.textFileName); break;
      case kQrSkip: v.number = d.paragraphsToSkip; break;
      case kQrInclude: v.number = d.paragraphsToInclude; break;
      case kQrLimitLineChars: v.number = d.limitLineChars != 0; break;
      case kQrMaxLineChars: v.number = d.maxLineChars; break;
      case kQrIgnoreFormat: v.number = d.ignoreFormat != 0; break;
      case kQrDbDataIsData: v.number = (d.fieldFlags & kDmDbValueIsData) != 0; write = IsDatabase(d.dataSource); break;
      case kQrVersion: v.number = qr_.version; break;
      default: write = false; break;
    }
    if (write) MakeTablePropLine(out, kQrPropTable, e->id, v, indent);
  }
  WriteCommonKeys(out, indent);
  return block.Finish(length);
}

int CFldQRCode::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  tagLABEL_BARDATAMATRIX& d = Dm();
  int code = 0, inverse = 0;
  std::int32_t n = 0;
  std::u16string t;
  auto byte = [](std::int32_t v, int top) { return std::uint8_t(std::clamp(v, 0, top)); };
  for (const char* p = text; (p = GetNextPropertyLine(p, &code, &n, t, kQrPropTable));) {
    if (code == kLineClose) break;
    switch (code) {
      case kQrPrintAsBitmap: d.printAsBitmap = n ? 1 : 0; break;
      case kQrInverse: inverse = n; break;
      case kQrModuleWidth: d.moduleWidth = d.moduleHeight = std::uint16_t(std::clamp(n, 0, 0xFFFF)); break;
      case kQrModelProp: qr_.model = byte(n, 2); break;
      case kQrErrorLevelProp: qr_.errorLevel = byte(n, 3); break;
      case kQrCharacterMode: qr_.characterMode = byte(n, 5); break;
      case kQrHexMode: qr_.hexMode = n ? 1 : 0; break;
      case kQrStructured: d.structured = n ? 1 : 0; break;
      case kQrContent: SetContent(t); break;
      case kQrTextFileName: fixedtext::Store(d.textFileName, t); break;
      case kQrSkip: d.paragraphsToSkip = byte(n, 255); break;
      case kQrInclude: d.paragraphsToInclude = byte(n, 255); break;
      case kQrLimitLineChars: d.limitLineChars = n ? 1 : 0; break;
      case kQrMaxLineChars: d.maxLineChars = std::uint16_t(std::clamp(n, 0, 0xFFFF)); break;
      case kQrIgnoreFormat: d.ignoreFormat = n ? 1 : 0; break;
      case kQrDbDataIsData:
        d.fieldFlags = std::uint8_t(n ? d.fieldFlags | kDmDbValueIsData : d.fieldFlags & ~kDmDbValueIsData);
        break;
      case kQrVersion: qr_.version = byte(n, 40); break;
      default: break;
    }
  }
  // inverse belongs to a symbol the engine draws
  SetInverseBar(inverse);
  ReadCommonKeys(text);
  return 1;
}

// --- Binary label file ---

std::size_t CFldQRCode::OtherTextAtInFile() const { return kFileOtherText; }

void CFldQRCode::CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) {
  if (!typePart) return;
  CFldDatamatrix::CopyUFieldIntoFileFormat(record, typePart, mode);
  auto* r = static_cast<std::uint8_t*>(typePart);
  const tagLABEL_BARDATAMATRIX& d = Dm();
  std::fill(r + kFileModel, r + fieldfile::kTypePartBytes, std::uint8_t(0));
  r[kFileModel] = qr_.model;
  r[kFileErrorLevel] = qr_.errorLevel;
  r[kFileCharacterMode] = qr_.characterMode;
  r[kFileBitmap] = d.printAsBitmap;
  r[kFileStructured] = d.structured;
  plat::PutLe32(r + kFileSpare, d.spare);
  r[kFileHex] = qr_.hexMode;
  r[kFileVersion] = qr_.version;
  r[kFileSymbolFlags] = std::uint8_t((d.symbolFlags & ~(kFileLocked | kFileLayer)) | (rec_.locked ? kFileLocked : 0) |
                                     (rec_.prePrinted ? kFileLayer : 0));
  r[kFilePrinterVariable] = d.printerVariableFlags;
}

void CFldQRCode::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                               int mode) {
  if (!record) return;
  CFldDatamatrix::InitializeUFieldFromFileFormat(record, longDataOffset, longDataSize, mode);
  const std::uint8_t* r = record->entry + 12;
  tagLABEL_BARDATAMATRIX& d = Dm();
  qr_.model = std::min<std::uint8_t>(r[kFileModel], 2);
  qr_.errorLevel = std::min<std::uint8_t>(r[kFileErrorLevel], 3);
  qr_.characterMode = std::min<std::uint8_t>(r[kFileCharacterMode], 5);
  d.printAsBitmap = r[kFileBitmap] ? 1 : 0;
  d.structured = r[kFileStructured] ? 1 : 0;
  d.spare = plat::Le32(r + kFileSpare);
  qr_.hexMode = r[kFileHex] ? 1 : 0;
  qr_.version = std::min<std::uint8_t>(r[kFileVersion], 40);
  const std::uint8_t symbolFlags = r[kFileSymbolFlags];
  d.symbolFlags = std::uint8_t(symbolFlags & ~(kFileLocked | kFileLayer));
  rec_.locked = (symbolFlags & kFileLocked) ? 1 : 0;
  rec_.prePrinted = (symbolFlags & kFileLayer) ? 1 : 0;
  d.printerVariableFlags = r[kFilePrinterVariable];
  // the Data Matrix members this field does not use
  d.autoSizeOff = 0;
  d.horizontalCells = d.verticalCells = 0;
  d.symbolType = 0;
  d.fnc1 = 0;
  d.agencyCodeSet = 0;
  std::memset(d.agencyCode, 0, sizeof d.agencyCode);
  if (!d.printAsBitmap && Query(subcode::KeepQrOption) == 0) qr_.version = 0;
}

const proptext::PropEntry* CFldQRCode::PropertyTable() { return kQrPropTable; }

void RegisterQRCodeField() {
  RegisterFieldType(kFieldQrCode, [](CLabel* label) -> CField* { return new CFldQRCode(label); },
                    CFldQRCode::PropertyTable());
}
