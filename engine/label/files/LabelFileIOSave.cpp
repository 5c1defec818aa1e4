#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/autosave/AutoSave.h"
#include "engine/label/model/Field.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileStore.h"
#include "engine/label/files/LabelFileForm.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LabelFileWrite.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/PropText.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

using namespace labelfile;

namespace {

// A wide text as NUL-terminated UTF-8 in a slot of `bytes`, cut on a whole character.
void PutUtf8Slot(std::uint8_t* slot, int bytes, const char16_t* text) {
  std::string utf8 = plat::Utf16ToUtf8(text ? std::u16string_view(text) : std::u16string_view());
  std::size_t keep = std::min<std::size_t>(utf8.size(), std::size_t(bytes - 1));
  while (keep > 0 && keep < utf8.size() && (static_cast<unsigned char>(utf8[keep]) & 0xC0) == 0x80) --keep;
  std::memcpy(slot, utf8.data(), keep);
  slot[keep] = 0;
}

bool EndsWithLbl(std::u16string_view path) {
  std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  std::u16string_view ext = path.substr(dot);
  if (ext.size() != 4) return false;
  const char16_t* want = u".lbl";
  for (int i = 0; i < 4; ++i) {
    char16_t c = ext[std::size_t(i)];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != want[i]) return false;
  }
  return true;
}

bool FitsAnsi(std::u16string_view text) { return plat::AnsiToUtf16(plat::Utf16ToAnsi(text)) == text; }

// A field's property text (as outside readers get it, or whole).
std::string FieldPropText(CField& f, bool outside) {
  if (outside) f.SetFieldStringForOutside(1);
  long length = 0;
  plat::HGLOBAL block = f.GetFieldDescriptionToText(&length);
  if (outside) f.SetFieldStringForOutside(0);
  std::string text;
  if (block) {
    if (const char* bytes = static_cast<const char*>(plat::GlobalLock(block)))
      text.assign(bytes, strnlen(bytes, plat::GlobalSize(block)));
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
  }
  return text;
}

// The name of the first field whose texts the ANSI code page cannot hold (its property
// text, with every text of the field, serves as the test); nothing when all fit.
std::optional<std::u16string> FieldBeyondAnsi(CFieldList& list) {
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    const std::string text = FieldPropText(*f, true);
    if (!FitsAnsi(f->FieldName()) || !FitsAnsi(plat::Utf8ToUtf16(text))) return std::u16string(f->FieldName());
  }
  return std::nullopt;
}

// What the binary form keeps of a field's property lines: the field record has no room for
// a comment or a driver id, and its readers take back at most these many bytes.
struct BinaryLimit {
  int fieldType;  // 0: every kind
  std::string_view key;
  std::size_t bytes;
};
constexpr BinaryLimit kBinaryLimits[] = {
    {0, "COMMENT", 0},
    {0, "DRIVERID", 0},
    {0, "NAME", 100},
    {kFieldText, "CONTENT", 300},
    {kFieldText, "FORMAT", 300},
    {kFieldText, "PRINTERPROMPTTEXT", 100},
    {kFieldText, "FORMATTINGRULE", 200},
    {kFieldAutonumText, "CONTENT", 300},
    {kFieldAutonumText, "FORMAT", 300},
    {kFieldAutonumText, "PRINTERPROMPTTEXT", 100},
    {kFieldAutonumText, "FORMATTINGRULE", 200},
    {kFieldBarcode, "CONTENT", 300},
    {kFieldBarcode, "FORMAT", 300},
    {kFieldBarcode, "PRINTERPROMPTTEXT", 100},
    {kFieldAutonumBarcode, "CONTENT", 300},
    {kFieldAutonumBarcode, "FORMAT", 300},
    {kFieldAutonumBarcode, "PRINTERPROMPTTEXT", 100},
    {kFieldRfId, "VOIDTEXT", 10},
};

// The first field and property line the binary form would not give back whole (bytes of
// the file's 8-bit texts: UTF-8, or one per character in the ANSI form), as "field
// "name": its KEY"; nothing when all fit.
std::optional<std::u16string> FieldBeyondBinaryForm(CFieldList& list, int unicode) {
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    const std::string text = FieldPropText(*f, false);
    const int type = f->Record().fieldType;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + at, end - at);
      at = end + 1;
      while (!line.empty() && (line.back() == '\r')) line.remove_suffix(1);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = line.substr(0, eq);
      for (const BinaryLimit& limit : kBinaryLimits) {
        if ((limit.fieldType && limit.fieldType != type) || limit.key != key) continue;
        std::int32_t number = 0;
        std::u16string value;
        proptext::DecodeValue(proptext::kText, line.substr(eq + 1), &number, value);
        const std::size_t bytes = unicode ? plat::Utf16ToUtf8(value).size() : value.size();
        if (bytes > limit.bytes)
          return u"field \"" + std::u16string(f->FieldName()) + u"\": its " + plat::Utf8ToUtf16(std::string(key));
      }
    }
  }
  return std::nullopt;
}

void DefaultServerNames(tagLABEL_EXTRAINFO& x) {
  auto set = [](char16_t* slot, const char16_t* text) {
    if (slot[0]) return;
    std::u16string_view t(text);
    std::copy(t.begin(), t.end(), slot);
    slot[t.size()] = 0;
  };
  set(x.dbServer[kLabelServerPair], u"LabelServer");
  set(x.dbTopic[kLabelServerPair], u"LabelData");
  std::copy(std::begin(x.dbServer[kLabelServerPair]), std::end(x.dbServer[kLabelServerPair]),
            x.dbServer[kFirstServerPair]);
  std::copy(std::begin(x.dbTopic[kLabelServerPair]), std::end(x.dbTopic[kLabelServerPair]),
            x.dbTopic[kFirstServerPair]);
}

}  // namespace

bool CLabelFileBuffer::WriteAt(std::uint32_t position, const void* bytes, std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max() - position) return false;
  if (bytes_.size() < position + count) bytes_.resize(position + count);
  if (count) std::memcpy(bytes_.data() + position, bytes, count);
  return true;
}

void CFileIO::InitHeader(std::uint8_t* header, std::uint8_t kind, std::uint32_t length) {
  header[0] = longdata::kEntryMark;
  header[1] = kind;
  header[2] = header[3] = 0;
  plat::PutLe32(header + 4, length);
}

int CFileIO::WriteLongFieldnameData(void* file, std::uint8_t* recordPart, const std::string& block,
                                    std::uint32_t* position) {
  if (block.empty()) return 1;
  auto* out = static_cast<CLabelFileBuffer*>(file);
  if (block.size() > 0xFFFF || !out->WriteAt(*position, block.data(), block.size())) return 0;
  plat::PutLe16(recordPart + 8, static_cast<std::uint16_t>(block.size()));
  *position += static_cast<std::uint32_t>(block.size());
  return 1;
}

int CFileIO::WriteLongMultiLineOtherFields(void* file, std::uint32_t* position, const void* bytes, int count) {
  if (count < 0 || !static_cast<CLabelFileBuffer*>(file)->WriteAt(*position, bytes, std::size_t(count))) return 0;
  *position += static_cast<std::uint32_t>(count);
  return 1;
}

int CFileIO::WriteFieldNameAsLongData_MarkInFile(CLabelFileBuffer& file, std::uint8_t* entry,
                                                 const std::string& name, std::uint32_t* position) {
  longdata::Parts parts;
  parts.kind4 = name;
  std::vector<std::uint8_t> block = longdata::Build(parts);
  const std::uint32_t at = *position;
  std::uint8_t* ref = entry + 12;
  std::fill(ref, ref + kNameBytes, 0);
  plat::PutLe32(ref, kLongNameMarker);
  if (!WriteLongFieldnameData(&file, ref, std::string(block.begin(), block.end()), position)) return 0;
  plat::PutLe32(ref + 10, at);
  return 1;
}

int CFileIO::SaveLabelToFile(const char16_t* path, int unicode) {
  std::unique_ptr<BinaryLabelWrite> save = PrepareSave(path, unicode);
  save->Write();
  return FinishSave(*save);
}

std::unique_ptr<BinaryLabelWrite> CFileIO::PrepareSave(const char16_t* path, int unicode) {
  label_->RestoreVariableFields();
  auto save = std::make_unique<BinaryLabelWrite>();
  save->path = path ? path : u"";
  if (EndsWithLbl(save->path)) unicode = 0;
  save->unicode = unicode;
  fileName_ = save->path;
  data_->file.saving = 1;
  save->result = BuildBytes(unicode, save->bytes);
  data_->file.saving = 0;
  return save;
}

int CFileIO::FinishSave(BinaryLabelWrite& save) {
  if (save.result == 0) {
    data_->file.unicodeFile = save.unicode;
    CAutoSave& autoSave = label_->AutoSave();
    if (autoSave.IsOn() && !autoSave.IsSaving()) {
      autoSave.vEraseAutoSaveFile();
      autoSave.vSetAutoSaveFileName(save.path);
    }
  }
  return save.result;
}

int CFileIO::doSaveLabel(const char16_t* path, int unicode) {
  BinaryLabelWrite save;
  save.path = path ? path : u"";
  save.unicode = unicode;
  save.result = BuildBytes(unicode, save.bytes);
  save.Write();
  return save.result;
}

int CFileIO::BuildBytes(int unicode, std::string& bytes) {
  label_->SetSaveRefusal({});
  // The ANSI form would turn such characters into "?": the save is refused instead.
  if (!unicode)
    if (std::optional<std::u16string> field = FieldBeyondAnsi(label_->FieldList())) {
      const std::u16string why = u"The label was not saved: the field \"" + *field +
                                 u"\" holds characters that a .lbl file cannot keep. Save the label as .lblu or .lbld.";
      label_->DisplayErrorMessageOnScreen(why.c_str());
      label_->SetSaveRefusal(why);
      return kTextsBeyondAnsi;
    }
  // Nothing is lost without a word: the binary form has no room for some of what a label
  // may hold; the SQLite form keeps it all.
  if (std::optional<std::u16string> beyond = FieldBeyondBinaryForm(label_->FieldList(), unicode)) {
    const std::u16string why = u"The label was not saved: the " + *beyond +
                               u" does not fit a .lbl or .lblu file. Save the label as .lbld.";
    plat::Trace("label", plat::Utf16ToUtf8(why));
    label_->DisplayErrorMessageOnScreen(why.c_str());
    label_->SetSaveRefusal(why);
    return kBeyondBinaryForm;
  }
  CLabelFileBuffer file;
  const int built = BuildFile(file, unicode);
  if (built != 0) return built;
  bytes = file.TakeBytes();
  return 0;
}

int CFileIO::BuildFile(CLabelFileBuffer& file, int unicode) {
  tagLABEL_FILE_SETTINGS& s = data_->file;
  s.encoding = unicode ? (kEncodingNotAnsi | kEncodingUtf8) : 0;
  s.codePage = 0;

  CFieldList& list = label_->FieldList();
  std::vector<CField*> fields;
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) fields.push_back(f);
  const std::size_t n = fields.size();
  if (n + 1 > 0xFFFF) return -13;
  std::vector<std::uint8_t> table((n + 1) * kEntryBytes, 0);

  std::uint8_t header[kHeaderBytes] = {};
  std::uint32_t position = static_cast<std::uint32_t>(kHeaderBytes + (n + 1) * kEntryBytes);

  const int configLength = label_->Printer().ExtraDataSize();
  if (configLength > 0) {
    std::vector<std::uint8_t> config(std::size_t(configLength), 0);
    label_->Printer().ExtraDataSave(reinterpret_cast<char16_t*>(config.data()), configLength);
    file.WriteAt(position, config.data(), config.size());
    plat::PutLe16(header + hdr::kHasConfig, kConfigMarker);
    plat::PutLe32(header + hdr::kConfigLength, std::uint32_t(configLength));
    plat::PutLe32(header + hdr::kConfigOffset, position);
    position += std::uint32_t(configLength);
  }

  std::uint8_t texts[kTextBlockBytes] = {};
  plat::PutLe32(texts, kTextBlockBytes);
  PutUtf8Slot(texts + 4, kExtraDataBytes, data_->extra.extraDataToSend);
  PutUtf8Slot(texts + 4 + kExtraDataBytes, kDbConnectionBytes, s.dbConnection);
  file.WriteAt(position, texts, sizeof texts);
  plat::PutLe32(header + hdr::kHasTextBlock, kTextBlockMarker);
  plat::PutLe32(header + hdr::kTextBlockOffset, position);
  position += kTextBlockBytes;

  label_->LongHandle_FreeAll();
  for (std::size_t k = 0; k < n; ++k) {
    CField* field = fields[k];
    tagFIELD_FILE form{};
    std::uint8_t* entry = form.entry;
    fieldfile::WriteCommon(entry + fieldfile::kEntryRecordOffset, field->Record());
    entry[fieldfile::kEntryRecordOffset] |= 1;  // every stored field is in use
    field->CopyUFieldIntoFileFormat(&form, entry + 12, unicode);
    const std::string name = fieldfile::FileBytes(field->Record().name, unicode);
    if (name.size() <= std::size_t(kNameBytes)) {
      std::fill(entry + 12, entry + 12 + kNameBytes, 0);
      std::memcpy(entry + 12, name.data(), name.size());
    }
    std::memcpy(&table[k * kEntryBytes], entry, kEntryBytes);
    std::uint8_t* slot = &table[k * kEntryBytes];
    plat::PutLe16(slot + ent::kType, field->Record().fieldType);
    plat::PutLe32(slot + ent::kDataOffset, position);
    long at = static_cast<long>(position);
    if (!field->SaveInFile_LongData_DbName_OtherFieldNames(&file, table.data(), int(k), &at) || at < long(position))
      return -12;
    position = static_cast<std::uint32_t>(at);
    if (name.size() > std::size_t(kNameBytes) && !WriteFieldNameAsLongData_MarkInFile(file, slot, name, &position))
      return -12;
  }

  std::uint8_t* closing = &table[n * kEntryBytes];
  plat::PutLe16(closing + ent::kType, kClosingType);
  plat::PutLe32(closing + ent::kDataOffset, position);
  DefaultServerNames(data_->extra);
  tagLBL_LABEL_EXTRAINFO extra{};
  LabelFileStore::CopyExtraInfoFromInternalToFileFormat(extra, data_->extra, unicode);
  std::memcpy(closing + 12, extra.bytes, std::min<std::size_t>(sizeof extra.bytes, kEntryBytes - 12));
  plat::PutLe16(closing + 173, kClosingType);
  closing[10] = 1;

  std::memcpy(header + hdr::kMagic, unicode ? "LABU" : "LAB0", 4);
  header[hdr::kVersionMajor] = unicode ? 6 : 5;
  header[hdr::kVersionMinor] = unicode ? 0 : 10;
  tagLABEL_NEW_FILE rec{};
  LabelFileStore::CopyLabelFormatFromMemoryToFile(rec, data_->rec);
  std::memcpy(header + hdr::kLabelRecord, rec.bytes, kLabelFileRecordBytes);
  plat::PutLe16(header + hdr::kRecordCount, static_cast<std::uint16_t>(n + 1));
  header[hdr::kHasSettings] = 'Z';
  plat::PutLe16(header + hdr::kScreenX, static_cast<std::uint16_t>(s.varScreenX));
  plat::PutLe16(header + hdr::kScreenY, static_cast<std::uint16_t>(s.varScreenY));
  header[hdr::kEncoding] = s.encoding;
  plat::PutLe16(header + hdr::kCodePage, (s.encoding & kEncodingNotAnsi) && !(s.encoding & kEncodingUtf8) ? s.codePage : 0);
  header[hdr::kViewRotation] = static_cast<std::uint8_t>(data_->extra.viewRotation);
  plat::PutLe32(header + hdr::kPaperColor, data_->extra.paperColor);
  for (int i = 0; i < 4; ++i) plat::PutLe32(header + hdr::kHeadColors + 4 * i, data_->extra.headColor[i]);
  header[hdr::kCutAtStart] = data_->extra.cutAtStart;
  plat::PutLe16(header + hdr::kCutAfterNo, static_cast<std::uint16_t>(data_->extra.cutAfterNo));
  header[hdr::kCutFlag2] = data_->extra.cutFlag2;
  header[hdr::kCutAfterEach] = data_->extra.cutAfterEach;
  header[hdr::kCutFlag3] = data_->extra.cutFlag3;
  header[hdr::kDbFieldsToDisplay] = s.dbFieldsToDisplay;
  header[hdr::kShowInDbView] = s.showInDbView;

  file.WriteAt(0, header, sizeof header);
  file.WriteAt(kHeaderBytes, table.data(), table.size());
  file.Resize(position);
  label_->LongHandle_FreeAll();
  return 0;
}
