// The QR Code field's settings, copies and stored forms: its block of the property text,
// its entry of the binary label file and the clipboard bytes after the shared record.
#include "engine/barcodefields/FldQRCode.h"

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
#include "engine/printing/driver/LabelDriver.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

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

using QRCodeMake = dmrows::DmRows<tagQR_SETTINGS>;
using QRCodeD = QRCodeMake::D;
using QRCodeCtx = QRCodeMake::Ctx;
using Qr = tagQR_SETTINGS;

// The rows in the order of the table; the lines are written in this order.
constexpr auto kQrPropRows = Join(
    Join(std::array{
             QRCodeMake::YesNo<&QRCodeD::printAsBitmap>({kQrPrintAsBitmap, "FIELDPROP_QR_PRINTASBITMAP", kFlag}),
             QRCodeMake::SymbolFlag<kDmInverse, &QRCodeCtx::inverse>({kQrInverse, "FIELDPROP_QR_INVERSE", kFlag}),
             QRCodeMake::SquareModule({kQrModuleWidth, "FIELDPROP_QR_MODULEWIDTH", kInteger}),
             QRCodeMake::Setting<&Qr::model, 2>({kQrModelProp, "FIELDPROP_QR_MODEL", kQrModel}),
             QRCodeMake::Setting<&Qr::errorLevel, 3>({kQrErrorLevelProp, "FIELDPROP_QR_ERRORLEVEL", kQrErrorLevel}),
             QRCodeMake::Setting<&Qr::characterMode, 5>({kQrCharacterMode, "FIELDPROP_QR_CHARACTERMODE", kQrCharMode}),
             QRCodeMake::SettingYesNo<&Qr::hexMode>({kQrHexMode, "FIELDPROP_QR_HEXMODE", kFlag}),
             QRCodeMake::YesNo<&QRCodeD::structured>({kQrStructured, "FIELDPROP_QR_STRUCTUREDDATAFILE", kFlag}),
         },
         QRCodeMake::ContentOn({{
             {kQrContent, "FIELDPROP_QR_CONTENT", kText},
             {kQrTextFileName, "FIELDPROP_QR_TEXTFILENAME", kText},
             {kQrSkip, "FIELDPROP_QR_NOPARAGRAPHSTOSKIP", kInteger},
             {kQrInclude, "FIELDPROP_QR_NOPARAGRAPHSINCLUDE", kInteger},
             {kQrLimitLineChars, "FIELDPROP_QR_LIMITLINECHARS", kFlag},
             {kQrMaxLineChars, "FIELDPROP_QR_MAXLINECHARACTERS", kInteger},
             {kQrIgnoreFormat, "FIELDPROP_QR_IGNOREFORMAT", kFlag},
             {kQrDbDataIsData, "FIELDPROP_QR_DBDATAISDATA", kFlag},
         }})),
    std::array{QRCodeMake::Setting<&Qr::version, 40>({kQrVersion, "FIELDPROP_QR_VERSION", kInteger})});
constexpr auto kQrEntries = TableOf(kQrPropRows);
const PropEntry* const kQrPropTable = kQrEntries.data();

// Offsets of the QR settings in the type part (entry offset less 12); those before the
// model are the Data Matrix field's.
enum QRCodeFileOffset : std::size_t {
  kFileModel = 77,
  kQRCodeFileErrorLevel = 78,
  kFileCharacterMode = 79,
  kQRCodeFileBitmap = 80,
  kQRCodeFileStructured = 81,
  kQRCodeFileSpare = 82,
  kFileHex = 86,
  kFileVersion = 87,
  kQRCodeFileOtherText = 88,
  kQRCodeFileSymbolFlags = 94,
  kQRCodeFilePrinterVariable = 95,
};
constexpr std::uint8_t kQRCodeFileLayer = 0x01, kQRCodeFileLocked = 0x10;  // of the symbol flags byte
constexpr std::size_t kQRCodeKindBytes = 5;

bool QRCodeIsDatabase(char source) { return source == kDataDatabase || source == kDataDatabase2; }

}  // namespace

CFldQRCode::CFldQRCode(CLabel* label) : CFieldCopies(label) { rec_.fieldType = kFieldQrCode; }

int CFldQRCode::GetFieldListBitmapNoForDataType() {
  if (QRCodeIsDatabase(Dm().dataSource)) return Dm().databaseNumber ? 2 : 1;
  return 0;
}

void CFldQRCode::AddGeneralIntoEditField(int flag, CField* field) {
  CFldDatamatrix::AddGeneralIntoEditField(flag, field);
  Dm().symbolType = 0;
  Dm().printAsBitmap = Printer().NativeQrCode() == 0 ? 1 : 0;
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
  if (size < kQRCodeKindBytes) return false;  // not a QR Code field's object
  qr_ = tagQR_SETTINGS{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
  return true;
}

// --- Property text ---

plat::HGLOBAL CFldQRCode::GetFieldDescriptionToText(long* length) {
  fieldtext::BlockWriter block(*this, "QRCODE");
  std::string& out = block.Out();
  const int indent = block.Indent();
  const QRCodeCtx context{this, &qr_, Content()};
  WriteRows<QRCodeD, QRCodeCtx>(out, kQrPropRows, kQrPropTable, Dm(), context, indent);
  WriteCommonKeys(out, indent);
  return block.Finish(length);
}

int CFldQRCode::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  QRCodeCtx context{this, &qr_, {}};
  ApplyRowLines<QRCodeD, QRCodeCtx>(text, kQrPropTable, kQrPropRows, Dm(), context);
  // inverse belongs to a symbol the engine draws
  SetInverseBar(context.inverse);
  ReadCommonKeys(text);
  return 1;
}

// --- Binary label file ---

std::size_t CFldQRCode::OtherTextAtInFile() const { return kQRCodeFileOtherText; }

void CFldQRCode::CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) {
  if (!typePart) return;
  CFldDatamatrix::CopyUFieldIntoFileFormat(record, typePart, mode);
  auto* r = static_cast<std::uint8_t*>(typePart);
  const tagLABEL_BARDATAMATRIX& d = Dm();
  std::fill(r + kFileModel, r + fieldfile::kTypePartBytes, std::uint8_t(0));
  r[kFileModel] = qr_.model;
  r[kQRCodeFileErrorLevel] = qr_.errorLevel;
  r[kFileCharacterMode] = qr_.characterMode;
  r[kQRCodeFileBitmap] = d.printAsBitmap;
  r[kQRCodeFileStructured] = d.structured;
  plat::PutLe32(r + kQRCodeFileSpare, d.spare);
  r[kFileHex] = qr_.hexMode;
  r[kFileVersion] = qr_.version;
  r[kQRCodeFileSymbolFlags] =
      std::uint8_t((d.symbolFlags & ~(kQRCodeFileLocked | kQRCodeFileLayer)) | (rec_.locked ? kQRCodeFileLocked : 0) |
                   (rec_.prePrinted ? kQRCodeFileLayer : 0));
  r[kQRCodeFilePrinterVariable] = d.printerVariableFlags;
}

void CFldQRCode::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                               int mode) {
  if (!record) return;
  CFldDatamatrix::InitializeUFieldFromFileFormat(record, longDataOffset, longDataSize, mode);
  const std::uint8_t* r = record->entry + 12;
  tagLABEL_BARDATAMATRIX& d = Dm();
  qr_.model = std::min<std::uint8_t>(r[kFileModel], 2);
  qr_.errorLevel = std::min<std::uint8_t>(r[kQRCodeFileErrorLevel], 3);
  qr_.characterMode = std::min<std::uint8_t>(r[kFileCharacterMode], 5);
  d.printAsBitmap = r[kQRCodeFileBitmap] ? 1 : 0;
  d.structured = r[kQRCodeFileStructured] ? 1 : 0;
  d.spare = plat::Le32(r + kQRCodeFileSpare);
  qr_.hexMode = r[kFileHex] ? 1 : 0;
  qr_.version = std::min<std::uint8_t>(r[kFileVersion], 40);
  const std::uint8_t symbolFlags = r[kQRCodeFileSymbolFlags];
  d.symbolFlags = std::uint8_t(symbolFlags & ~(kQRCodeFileLocked | kQRCodeFileLayer));
  rec_.locked = (symbolFlags & kQRCodeFileLocked) ? 1 : 0;
  rec_.prePrinted = (symbolFlags & kQRCodeFileLayer) ? 1 : 0;
  d.printerVariableFlags = r[kQRCodeFilePrinterVariable];
  // the Data Matrix members this field does not use
  d.autoSizeOff = 0;
  d.horizontalCells = d.verticalCells = 0;
  d.symbolType = 0;
  d.fnc1 = 0;
  d.agencyCodeSet = 0;
  std::memset(d.agencyCode, 0, sizeof d.agencyCode);
  // only a driver that answers the question, and answers no, drops the version
  if (const LabelPrinter printer = Printer(); !d.printAsBitmap && printer.AnswersKeepQrOption() && printer.KeepQrOption() == 0)
    qr_.version = 0;
}

const proptext::PropEntry* CFldQRCode::PropertyTable() { return kQrPropTable; }

void RegisterQRCodeField() {
  RegisterFieldType(kFieldQrCode, [](CLabel* label) -> CField* { return new CFldQRCode(label); },
                    CFldQRCode::PropertyTable());
}
