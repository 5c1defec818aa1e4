#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/core/autosave/AutoSave.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/LabelDriver.h"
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

constexpr int kConfigLength = 210, kConfigLoad = 212, kFormatVersion = 71;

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

}  // namespace

int CFileIO::GetDriverNameAndConfigIndexFromLabelFile(const char16_t* path, char* driverName,
                                                      std::uint8_t* configNumber) {
  std::ifstream in(plat::PathFromWide(path ? path : u""), std::ios::binary);
  char header[kHeaderBytes];
  if (!in || !in.read(header, kHeaderBytes)) return 0;
  std::memcpy(driverName, header + 30, 9);
  driverName[8] = 0;
  *configNumber = static_cast<std::uint8_t>(header[13]);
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
  if (result != 1) return result;
  data_->file.unicodeFile = unicode;
  const int twoSided = label_->GetPrinterName(nullptr, prnfn::kSelectSide, 0);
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
  if (!read) return -1;
  const std::string& bytes = *read;
  tagLABEL_FILE_SETTINGS& s = data_->file;
  if (bytes.size() < std::size_t(kHeaderBytes)) {
    s.loaded = 0;
    return -2;
  }
  const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const bool utf8File = std::memcmp(h, "LABU", 4) == 0;
  if (!utf8File && std::memcmp(h, "LAB0", 4) != 0) {
    s.loaded = 0;
    return -3;
  }
  tagLABEL_NEW_FILE rec{};
  std::memcpy(rec.bytes, h + 4, kLabelFileRecordBytes);
  {
    std::string driver(reinterpret_cast<const char*>(h + 30), 9);
    driver.resize(std::min<std::size_t>(driver.find('\0'), 8));
    Lower(driver);
    if (driver == "soabar" || driver == "lnovexx") {
      std::fill(rec.bytes + 26, rec.bytes + 35, 0);
      std::memcpy(rec.bytes + 26, "Avery", 5);
    }
  }
  unicode = utf8File ? 1 : 0;

  // The settings after "Z"; older files have none.
  s.varScreenX = s.varScreenY = 0;
  s.encoding = 0;
  s.codePage = 0;
  s.dbFieldsToDisplay = s.showInDbView = 0;
  tagLABEL_EXTRAINFO& x = data_->extra;
  x.cutAtStart = 0;
  x.viewRotation = 0;
  x.paperColor = 0;
  std::fill(std::begin(x.headColor), std::end(x.headColor), 0);
  x.cutAfterNo = 0;
  x.cutFlag2 = x.cutAfterEach = x.cutFlag3 = 0;
  if (h[88] == 'Z') {
    s.varScreenX = static_cast<std::int16_t>(plat::Le16(h + 89));
    s.varScreenY = static_cast<std::int16_t>(plat::Le16(h + 91));
    s.encoding = h[93];
    if ((s.encoding & kEncodingNotAnsi) && !(s.encoding & kEncodingUtf8)) s.codePage = plat::Le16(h + 94);
    x.viewRotation = h[96] & 3;
    x.paperColor = plat::Le32(h + 97);
    for (int i = 0; i < 4; ++i) x.headColor[i] = plat::Le32(h + 101 + 4 * i);
    x.cutAtStart = h[117];
    x.cutAfterNo = plat::Le16(h + 118);
    x.cutFlag2 = h[120];
    x.cutAfterEach = h[121];
    x.cutFlag3 = h[122];
    s.dbFieldsToDisplay = h[123];
    s.showInDbView = h[124];
  }

  tagLABEL_NEW record = data_->rec;
  label_->CopyLabelFormatFromFileToMemory(record, rec);
  if (!record.horPitch && !record.verPitch && !record.leftMargin && !record.topMargin && !record.noEmptyLabels) {
    const std::int32_t code = Le32s(h + 4), width = Le32s(h + 8), height = Le32s(h + 12), columns = Le32s(h + 16);
    if (code >= 0 && width >= 128 && width <= 2999 && height >= 128 && height <= 2999 && columns >= 1 &&
        columns <= 8) {
      CopyCut(record.labelCode, 6, std::u16string(plat::AnsiToUtf16(std::to_string(code))));
      record.width = std::uint16_t(width);
      record.height = std::uint16_t(height);
      record.columns = std::uint8_t(columns);
      record.horPitch = std::uint16_t(Le32s(h + 20));
      record.verPitch = std::uint16_t(Le32s(h + 24));
      record.leftMargin = h[28];
      record.topMargin = h[32];
      record.noEmptyLabels = 0;
      record.speed = record.density = 0;
      std::fill(std::begin(record.printerName), std::end(record.printerName), u'\0');
    }
  }

  s.loaded = 1;
  if (!data_->printing) {
    data_->printerIndex = 0;
    if (!label_->GetDefaultPrinterPortEx(record)) {
      CWorkspace* ws = data_->workspace;
      if (!accept && !(ws && ws->remoteStart)) return -6;
      clsPrinters* printers = ws ? PrintersOf(*ws) : nullptr;
      const clsPrinterConfig* zero = printers ? printers->GetPrinterByIndex(0) : nullptr;
      std::fill(std::begin(record.printerName), std::end(record.printerName), u'\0');
      if (zero && zero->HasValidName()) zero->GetDriverName(record.printerName, kPrinterNameChars);
    }
  }
  label_->NewLabelCreateEx(0, &record, menu);
  label_->GetDefaultPrinterPortEx(data_->rec);
  label_->SetPrinterParametersEx(data_->rec);
  label_->SetPaperSizeToPrinter(data_->rec, &data_->extra);

  const std::size_t records = plat::Le16(h + 40);
  std::vector<std::uint8_t> table;
  try {
    table.assign(records * kEntryBytes, 0);
  } catch (const std::bad_alloc&) {
    return -5;
  }
  label_->GetPrinterName(nullptr, kFormatVersion, h[42] * 256 + h[43]);
  if (bytes.size() < kHeaderBytes + table.size()) return -2;
  if (!table.empty()) std::memcpy(table.data(), h + kHeaderBytes, table.size());
  {
    // A field of a kind without a class would vanish from the label and from its next save.
    std::vector<int> types;
    for (std::size_t k = 0; k < records; ++k)
      if (std::uint16_t type = plat::Le16(&table[k * kEntryBytes]); type != kClosingType) types.push_back(type);
    if (const std::vector<int> missing = CLabel::UnbuildableFieldTypes(types); !missing.empty()) {
      std::string list;
      for (int type : missing) list += (list.empty() ? "" : ", ") + std::to_string(type);
      label_->ReportUnbuildableFieldKinds(target.c_str(), list);
      s.loaded = 0;
      return kUnknownFieldKinds;
    }
  }

  if (plat::Le16(h + 78) == kConfigMarker) {
    const int want = label_->GetPrinterName(nullptr, kConfigLength, 0);
    if (want > 0) {
      const std::uint32_t stored = plat::Le32(h + 80);
      const std::size_t take = std::min<std::size_t>(stored, std::size_t(want));
      std::string part = Slice(bytes, plat::Le32(h + 84), take);
      if (part.size() == take) {
        std::vector<std::uint8_t> config(std::size_t(want), 0);
        std::memcpy(config.data(), part.data(), part.size());
        label_->GetPrinterName(reinterpret_cast<char16_t*>(config.data()), kConfigLoad, want);
      }
    }
  } else {
    label_->GetPrinterName(nullptr, kConfigLoad, 0);
  }

  bool haveTexts = false;
  std::string texts;
  if (plat::Le32(h + 125) == kTextBlockMarker) {
    const std::uint32_t at = plat::Le32(h + 129);
    std::string lengthBytes = Slice(bytes, at, 4);
    if (lengthBytes.size() == 4) {
      const std::uint32_t length = plat::Le32(reinterpret_cast<const std::uint8_t*>(lengthBytes.data()));
      if (length >= 4) {
        texts = Slice(bytes, at + 4, std::min<std::size_t>(length - 4, kTextBlockBytes - 4));
        texts.resize(kTextBlockBytes - 4, '\0');
        haveTexts = true;
      }
    }
  }

  data_->codePage = label_->GetPrinterName(nullptr, prnfn::kCodePage, 0);

  for (std::size_t k = 0; k < records; ++k) {
    const std::uint8_t* entry = &table[k * kEntryBytes];
    const std::uint16_t type = plat::Le16(entry);
    if (type == kClosingType) {
      tagLBL_LABEL_EXTRAINFO extra{};
      std::memcpy(extra.bytes, entry + 12, sizeof extra.bytes);
      CLabel::CopyExtraInfoFromFileFormatToInternal(x, extra, unicode);
      auto fallback = [](char16_t* own, const char16_t* first, const char16_t* fixed) {
        if (own[0]) return;
        const char16_t* from = first[0] ? first : fixed;
        CopyCut(own, kServerNameChars, std::u16string(from));
      };
      fallback(x.dbServer[kLabelServerPair], x.dbServer[kFirstServerPair], u"LabelServer");
      fallback(x.dbTopic[kLabelServerPair], x.dbTopic[kFirstServerPair], u"LabelData");
      continue;
    }
    CField* field = label_->GetNewFieldFromType(type);
    if (!field) continue;
    tagFIELD_FILE form{};
    std::memcpy(form.entry, entry, kEntryBytes);
    const std::uint32_t dataOffset = plat::Le32(entry + 2), dataLength = plat::Le32(entry + 6);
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
    const bool longName = plat::Le32(entry + 12) == kLongNameMarker;
    if (!longName) {
      std::string raw(reinterpret_cast<const char*>(entry + 12), kNameBytes);
      CopyCut(field->Record().name, kFieldNameChars, Decode(raw, s.encoding, s.codePage));
    }
    field->InitializeUFieldFromFileFormat(&form, long(dataOffset), long(form.dataLength), unicode);
    if (longName) {
      std::string block = Slice(bytes, plat::Le32(entry + 22), plat::Le16(entry + 20));
      longdata::Parts parts;
      parts.kind4 = std::string();
      if (longdata::Split(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(), parts) &
          longdata::kFound4)
        CopyCut(field->Record().name, kFieldNameChars, Decode(*parts.kind4, s.encoding, s.codePage));
    }
    label_->FieldList().FldAddEx(field, 0);
  }

  if (haveTexts) {
    std::u16string extraText = plat::Utf8ToUtf16(texts.substr(0, std::min(texts.find('\0'), std::size_t(kExtraDataBytes))));
    CopyCut(data_->extra.extraDataToSend, kExtraDataToSendChars, extraText);
    std::string conn = texts.substr(kExtraDataBytes);
    conn.resize(std::min(conn.find('\0'), conn.size()));
    if (!conn.empty()) CopyCut(s.dbConnection, kDbConnectionNameChars, plat::Utf8ToUtf16(conn));
  }
  label_->SetLabelFileName(target.c_str());
  FixBadDateFieldsFromTooShortFormats();
  return 1;
}
