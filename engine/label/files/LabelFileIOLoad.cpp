#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/autosave/AutoSave.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileStore.h"
#include "engine/label/files/LabelFileForm.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

using namespace labelfile;

namespace {

std::int32_t Le32s(const std::uint8_t* p) { return static_cast<std::int32_t>(plat::Le32(p)); }

// The file's bytes from offset on, at most count of them.
std::string Slice(const std::string& bytes, std::uint32_t offset, std::size_t count) {
  if (offset >= bytes.size()) return {};
  return bytes.substr(offset, std::min(count, bytes.size() - offset));
}

std::u16string Decode(std::string_view raw, std::uint8_t encoding, std::uint16_t codePage) {
  raw = raw.substr(0, std::min(raw.find('\0'), raw.size()));
  if (!(encoding & kEncodingNotAnsi)) return plat::AnsiToUtf16(raw);
  if (encoding & kEncodingUtf8) return plat::Utf8ToUtf16(raw);
  return plat::ToUtf16(raw, codePage);
}

void CopyCut(char16_t* dst, int capacity, std::u16string text) {
  if (int(text.size()) > capacity - 1) text.resize(std::size_t(capacity - 1));
  std::fill(dst, dst + capacity, u'\0');
  std::copy(text.begin(), text.end(), dst);
}

void Lower(std::string& s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

// The field table, read only when the file holds all of it.
int ReadTable(const std::string& bytes, std::vector<std::uint8_t>& table) {
  const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t records = plat::Le16(h + hdr::kRecordCount);
  if (bytes.size() < kHeaderBytes + records * kEntryBytes) return kShortFile;
  try {
    table.assign(h + kHeaderBytes, h + kHeaderBytes + records * kEntryBytes);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return kLoaded;
}

std::size_t RecordCount(const std::vector<std::uint8_t>& table) { return table.size() / kEntryBytes; }

std::uint16_t EntryType(const std::uint8_t* entry) { return plat::Le16(entry + ent::kType); }

// The kinds of the table's fields that have no class, as a list for the user; empty when
// every field can be built.
std::string UnbuildableKinds(const std::vector<std::uint8_t>& table) {
  std::vector<int> types;
  for (std::size_t k = 0; k < RecordCount(table); ++k)
    if (std::uint16_t type = EntryType(&table[k * kEntryBytes]); type != kClosingType) types.push_back(type);
  std::string list;
  for (int type : CLabel::UnbuildableFieldTypes(types)) list += (list.empty() ? "" : ", ") + std::to_string(type);
  return list;
}

// What the header and the table place beyond the file's end, for the user ("the data of
// field 3"); empty when the file holds all of it. A file cut short (a copy that stopped)
// would otherwise open with its fields' texts left out.
std::string CutShortPart(const std::string& bytes, const std::vector<std::uint8_t>& table) {
  const auto beyond = [&](std::uint64_t offset, std::uint64_t length) { return length > 0 && offset + length > bytes.size(); };
  for (std::size_t k = 0; k < RecordCount(table); ++k) {
    const std::uint8_t* entry = &table[k * kEntryBytes];
    // the closing record holds where the fields' data ends: the file's length
    if (EntryType(entry) == kClosingType) {
      if (plat::Le32(entry + ent::kDataOffset) > bytes.size()) return "the end of its fields' data";
      continue;
    }
    if (beyond(plat::Le32(entry + ent::kDataOffset), plat::Le32(entry + ent::kDataLength)))
      return "the data of field " + std::to_string(k + 1);
    if (plat::Le32(entry + ent::kName) == kLongNameMarker &&
        beyond(plat::Le32(entry + ent::kLongNameOffset), plat::Le16(entry + ent::kLongNameLength)))
      return "the name of field " + std::to_string(k + 1);
  }
  const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (plat::Le32(h + hdr::kHasTextBlock) == kTextBlockMarker && beyond(plat::Le32(h + hdr::kTextBlockOffset), 4))
    return "the label's texts";
  return {};
}

// The label record as stored; the retired drivers "soabar" and "lnovexx" become "Avery".
tagLABEL_NEW_FILE FileRecord(const std::uint8_t* h) {
  tagLABEL_NEW_FILE rec{};
  std::memcpy(rec.bytes, h + hdr::kLabelRecord, kLabelFileRecordBytes);
  std::string driver(reinterpret_cast<const char*>(h + hdr::kDriverName), 9);
  driver.resize(std::min<std::size_t>(driver.find('\0'), 8));
  Lower(driver);
  if (driver == "soabar" || driver == "lnovexx") {
    std::uint8_t* name = rec.bytes + (hdr::kDriverName - hdr::kLabelRecord);
    std::fill(name, name + 9, 0);
    std::memcpy(name, "Avery", 5);
  }
  return rec;
}

// The settings after "Z"; older files have none and load them as 0.
void ReadSettings(const std::uint8_t* h, tagLABEL_FILE_SETTINGS& s, tagLABEL_EXTRAINFO& x) {
  s.varScreenX = s.varScreenY = 0;
  s.encoding = 0;
  s.codePage = 0;
  s.dbFieldsToDisplay = s.showInDbView = 0;
  x.cutAtStart = 0;
  x.viewRotation = 0;
  x.paperColor = 0;
  std::fill(std::begin(x.headColor), std::end(x.headColor), 0);
  x.cutAfterNo = 0;
  x.cutFlag2 = x.cutAfterEach = x.cutFlag3 = 0;
  if (h[hdr::kHasSettings] != 'Z') return;
  s.varScreenX = static_cast<std::int16_t>(plat::Le16(h + hdr::kScreenX));
  s.varScreenY = static_cast<std::int16_t>(plat::Le16(h + hdr::kScreenY));
  s.encoding = h[hdr::kEncoding];
  if ((s.encoding & kEncodingNotAnsi) && !(s.encoding & kEncodingUtf8)) s.codePage = plat::Le16(h + hdr::kCodePage);
  x.viewRotation = h[hdr::kViewRotation] & 3;
  x.paperColor = plat::Le32(h + hdr::kPaperColor);
  for (int i = 0; i < 4; ++i) x.headColor[i] = plat::Le32(h + hdr::kHeadColors + 4 * i);
  x.cutAtStart = h[hdr::kCutAtStart];
  x.cutAfterNo = plat::Le16(h + hdr::kCutAfterNo);
  x.cutFlag2 = h[hdr::kCutFlag2];
  x.cutAfterEach = h[hdr::kCutAfterEach];
  x.cutFlag3 = h[hdr::kCutFlag3];
  s.dbFieldsToDisplay = h[hdr::kDbFieldsToDisplay];
  s.showInDbView = h[hdr::kShowInDbView];
}

// A record without pitches, margins and empty-label count may come from the older layout,
// which kept the label's size as 32-bit numbers; taken when those numbers are plausible.
void TakeOlderLayout(const std::uint8_t* h, tagLABEL_NEW& record) {
  if (record.horPitch || record.verPitch || record.leftMargin || record.topMargin || record.noEmptyLabels) return;
  const std::int32_t code = Le32s(h + hdr::kOldCode), width = Le32s(h + hdr::kOldWidth),
                     height = Le32s(h + hdr::kOldHeight), columns = Le32s(h + hdr::kOldColumns);
  if (code < 0 || width < 128 || width > 2999 || height < 128 || height > 2999 || columns < 1 || columns > 8) return;
  CopyCut(record.labelCode, 6, std::u16string(plat::AnsiToUtf16(std::to_string(code))));
  record.width = std::uint16_t(width);
  record.height = std::uint16_t(height);
  record.columns = std::uint8_t(columns);
  record.horPitch = std::uint16_t(Le32s(h + hdr::kOldHorPitch));
  record.verPitch = std::uint16_t(Le32s(h + hdr::kOldVerPitch));
  record.leftMargin = h[hdr::kOldLeftMargin];
  record.topMargin = h[hdr::kOldTopMargin];
  record.noEmptyLabels = 0;
  record.speed = record.density = 0;
  std::fill(std::begin(record.printerName), std::end(record.printerName), u'\0');
}

// The label's printer configuration, unless a print job of the label runs. Without one the
// load goes on only when accepted (or started remotely), with printer configuration 0's driver.
int ChoosePrinter(CLabel& label, tagLABEL_DATA& data, tagLABEL_NEW& record, int accept) {
  if (data.printing) return kLoaded;
  data.printerIndex = 0;
  if (label.GetDefaultPrinterPortEx(record)) return kLoaded;
  CWorkspace* ws = data.workspace;
  if (!accept && !(ws && ws->remoteStart)) return kNoPrinterConfiguration;
  clsPrinters* printers = ws ? PrintersOf(*ws) : nullptr;
  const clsPrinterConfig* zero = printers ? printers->GetPrinterByIndex(0) : nullptr;
  std::fill(std::begin(record.printerName), std::end(record.printerName), u'\0');
  if (zero && zero->HasValidName()) zero->GetDriverName(record.printerName, kPrinterNameChars);
  return kLoaded;
}

// Hands the driver the configuration block it saved, or asks for its defaults; a block
// that is not whole is left out.
void LoadPrinterConfig(CLabel& label, const std::string& bytes) {
  const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (plat::Le16(h + hdr::kHasConfig) != kConfigMarker) {
    label.Printer().ExtraLabelData();
    return;
  }
  const int want = label.Printer().ExtraDataSize();
  if (want <= 0) return;
  const std::size_t take = std::min<std::size_t>(plat::Le32(h + hdr::kConfigLength), std::size_t(want));
  std::string part = Slice(bytes, plat::Le32(h + hdr::kConfigOffset), take);
  if (part.size() != take) return;
  std::vector<std::uint8_t> config(std::size_t(want), 0);
  std::memcpy(config.data(), part.data(), part.size());
  label.Printer().ExtraLabelData(reinterpret_cast<char16_t*>(config.data()), want);
}

// The text block's two texts (kTextBlockBytes - 4 bytes), when the file has one.
std::optional<std::string> ReadTextBlock(const std::string& bytes) {
  const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (plat::Le32(h + hdr::kHasTextBlock) != kTextBlockMarker) return std::nullopt;
  const std::uint32_t at = plat::Le32(h + hdr::kTextBlockOffset);
  std::string lengthBytes = Slice(bytes, at, 4);
  if (lengthBytes.size() != 4) return std::nullopt;
  const std::uint32_t length = plat::Le32(reinterpret_cast<const std::uint8_t*>(lengthBytes.data()));
  if (length < 4) return std::nullopt;
  std::string texts = Slice(bytes, at + 4, std::min<std::size_t>(length - 4, kTextBlockBytes - 4));
  texts.resize(kTextBlockBytes - 4, '\0');
  return texts;
}

void ApplyTextBlock(const std::string& texts, tagLABEL_DATA& data) {
  std::u16string extraText =
      plat::Utf8ToUtf16(texts.substr(0, std::min(texts.find('\0'), std::size_t(kExtraDataBytes))));
  CopyCut(data.extra.extraDataToSend, kExtraDataToSendChars, extraText);
  std::string conn = texts.substr(kExtraDataBytes);
  conn.resize(std::min(conn.find('\0'), conn.size()));
  if (!conn.empty()) CopyCut(data.file.dbConnection, kDbConnectionNameChars, plat::Utf8ToUtf16(conn));
}

// The closing record: the label's extra information; empty server and topic names take the
// first pair's, else the fixed ones.
void ReadClosingRecord(const std::uint8_t* entry, tagLABEL_EXTRAINFO& x, int unicode) {
  tagLBL_LABEL_EXTRAINFO extra{};
  std::memcpy(extra.bytes, entry + 12, sizeof extra.bytes);
  LabelFileStore::CopyExtraInfoFromFileFormatToInternal(x, extra, unicode);
  auto fallback = [](char16_t* own, const char16_t* first, const char16_t* fixed) {
    if (own[0]) return;
    const char16_t* from = first[0] ? first : fixed;
    CopyCut(own, kServerNameChars, std::u16string(from));
  };
  fallback(x.dbServer[kLabelServerPair], x.dbServer[kFirstServerPair], u"LabelServer");
  fallback(x.dbTopic[kLabelServerPair], x.dbTopic[kFirstServerPair], u"LabelData");
}

// One field from its table entry and its data; a record of a kind without a class is skipped.
// Data or a long name that is not whole in the file is left out.
void ReadField(CLabel& label, const std::string& bytes, const std::uint8_t* entry, const tagLABEL_FILE_SETTINGS& s,
               int unicode) {
  CField* field = label.GetNewFieldFromType(EntryType(entry));
  if (!field) return;
  tagFIELD_FILE form{};
  std::memcpy(form.entry, entry, kEntryBytes);
  const std::uint32_t dataOffset = plat::Le32(entry + ent::kDataOffset),
                      dataLength = plat::Le32(entry + ent::kDataLength);
  std::string data;
  if (dataLength > 0 && field->FieldHasVariableFilePart()) {
    data = Slice(bytes, dataOffset, dataLength);
    if (data.size() != dataLength) data.clear();
  }
  data.push_back('\0');
  form.data = data.size() > 1 ? reinterpret_cast<const std::uint8_t*>(data.data()) : nullptr;
  form.dataLength = form.data ? dataLength : 0;
  form.file = reinterpret_cast<const std::uint8_t*>(bytes.data());
  form.fileLength = static_cast<std::uint32_t>(bytes.size());
  fieldfile::ReadCommon(field->Record(), entry);
  const bool longName = plat::Le32(entry + ent::kName) == kLongNameMarker;
  if (!longName) {
    std::string raw(reinterpret_cast<const char*>(entry + ent::kName), kNameBytes);
    CopyCut(field->Record().name, kFieldNameChars, Decode(raw, s.encoding, s.codePage));
  }
  field->InitializeUFieldFromFileFormat(&form, long(dataOffset), long(form.dataLength), unicode);
  if (longName) {
    std::string block = Slice(bytes, plat::Le32(entry + ent::kLongNameOffset), plat::Le16(entry + ent::kLongNameLength));
    longdata::Parts parts;
    parts.kind4 = std::string();
    if (longdata::Split(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(), parts) & longdata::kFound4)
      CopyCut(field->Record().name, kFieldNameChars, Decode(*parts.kind4, s.encoding, s.codePage));
  }
  // the arrays are rebuilt when read, not once a field: a label of many fields loads in one pass
  label.FieldList().FldAddEx(field, 0, CFieldList::kRefreshOnRead);
}

}  // namespace

int CFileIO::GetDriverNameAndConfigIndexFromLabelFile(const char16_t* path, char* driverName,
                                                      std::uint8_t* configNumber) {
  std::ifstream in(plat::PathFromWide(path ? path : u""), std::ios::binary);
  char header[kHeaderBytes];
  if (!in || !in.read(header, kHeaderBytes)) return 0;
  std::memcpy(driverName, header + hdr::kDriverName, 9);
  driverName[8] = 0;
  *configNumber = static_cast<std::uint8_t>(header[hdr::kConfigNumber]);
  return 1;
}

int CFileIO::OpenLabel(const char16_t* path, int& unicode, void* menu, int accept) {
  unicode = 1;
  const std::u16string target = path ? path : u"";
  CAutoSave& autoSave = label_->AutoSave();
  recoveryOffered_ = 0;
  if (autoSave.IsOn() && !autoSave.IsSaving()) {
    // A newer copy is offered, never opened in the file's place: the label keeps its name.
    recoveryOffered_ = autoSave.RecoveryOffered(target);
    if (autoSave.FileName() != target) autoSave.vEraseAutoSaveFile();
    autoSave.vSetAutoSaveFileName(target);
  }
  const int result = DoLoadLabel(target.c_str(), unicode, menu, accept);
  if (result != kLoaded) return result;
  data_->file.unicodeFile = unicode;
  const int twoSided = label_->Printer().PageSide();
  if (twoSided)
    data_->rec.flags |= kLabelDoubleSided;
  else
    data_->rec.flags &= ~kLabelDoubleSided;
  return 1;
}

int CFileIO::DoLoadLabel(const char16_t* path, int& unicode, void* menu, int accept) {
  const std::u16string target = path ? path : u"";
  fileName_ = target;
  std::optional<std::string> read = plat::ReadFileBytes(plat::PathFromWide(target));
  if (!read) return kCannotOpen;
  const std::string& bytes = *read;
  std::vector<std::uint8_t> table;
  if (const int checked = CheckFile(bytes, target, table, unicode); checked != kLoaded) {
    data_->file.loaded = 0;
    return checked;
  }
  if (const int taken = TakeLabelRecord(bytes, menu, accept); taken != kLoaded) return taken;
  ReadRecords(bytes, table, unicode);
  label_->SetLabelFileName(target.c_str());
  FixBadDateFieldsFromTooShortFormats();
  return kLoaded;
}

// Everything that can refuse the file is checked before the open label changes.
int CFileIO::CheckFile(const std::string& bytes, const std::u16string& path, std::vector<std::uint8_t>& table,
                       int& unicode) {
  if (bytes.size() < std::size_t(kHeaderBytes)) return kShortFile;
  const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const bool utf8File = std::memcmp(h + hdr::kMagic, "LABU", 4) == 0;
  if (!utf8File && std::memcmp(h + hdr::kMagic, "LAB0", 4) != 0) return kNotALabelFile;
  unicode = utf8File ? 1 : 0;
  if (const int whole = ReadTable(bytes, table); whole != kLoaded) return whole;
  if (const std::string part = CutShortPart(bytes, table); !part.empty()) {
    label_->ReportRefusedLabelFile(path.c_str(), u"it is cut short: " + plat::Utf8ToUtf16(part) + u" lies beyond its end");
    return kShortFile;
  }
  // A field of a kind without a class would vanish from the label and from its next save.
  if (const std::string missing = UnbuildableKinds(table); !missing.empty()) {
    label_->ReportUnbuildableFieldKinds(path.c_str(), missing);
    return kUnknownFieldKinds;
  }
  return kLoaded;
}

// The file's settings and label record, its printer chosen and set up, the printer's
// configuration kept in the file.
int CFileIO::TakeLabelRecord(const std::string& bytes, void* menu, int accept) {
  const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.data());
  tagLABEL_FILE_SETTINGS& s = data_->file;
  ReadSettings(h, s, data_->extra);
  tagLABEL_NEW record = data_->rec;
  LabelFiles(*label_).CopyLabelFormatFromFileToMemory(record, FileRecord(h));
  TakeOlderLayout(h, record);
  s.loaded = 1;
  if (const int chosen = ChoosePrinter(*label_, *data_, record, accept); chosen != kLoaded) return chosen;

  label_->NewLabelCreateEx(0, &record, menu);
  label_->GetDefaultPrinterPortEx(data_->rec);
  label_->SetPrinterParametersEx(data_->rec);
  label_->SetPaperSizeToPrinter(data_->rec, &data_->extra);
  label_->Printer().FormatVersion(h[hdr::kVersionMajor] * 256 + h[hdr::kVersionMinor]);
  LoadPrinterConfig(*label_, bytes);
  data_->codePage = label_->Printer().CodePage();
  return kLoaded;
}

// The field records and the closing record, in the table's order, then the texts kept
// beside them.
void CFileIO::ReadRecords(const std::string& bytes, const std::vector<std::uint8_t>& table, int unicode) {
  const std::optional<std::string> texts = ReadTextBlock(bytes);
  for (std::size_t k = 0; k < RecordCount(table); ++k) {
    const std::uint8_t* entry = &table[k * kEntryBytes];
    if (EntryType(entry) == kClosingType)
      ReadClosingRecord(entry, data_->extra, unicode);
    else
      ReadField(*label_, bytes, entry, data_->file, unicode);
  }
  label_->FieldList().SettleRefresh();
  if (texts) ApplyTextBlock(*texts, *data_);
}
