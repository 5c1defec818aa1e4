// The MaxiCode field's stored forms: its "MAXICODE" block of the property text and its
// entry of the binary label file, the content and long source names as long data.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LongData.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/Label.h"
#include "platform/ByteOrder.h"
#include "platform/text/Codepage.h"

using fixedtext::Store;
using fixedtext::View;
using namespace proptext;

namespace {

enum MaxiPropId : int {
  kMxPrintAsBitmap = 2300,
  kMxDataSource,
  kMxPostcodeSource,
  kMxCountrySource,
  kMxClassSource,
  kMxDataDbType,
  kMxPostcodeDbType,
  kMxCountryDbType,
  kMxClassDbType,
  kMxDataName,
  kMxPostcodeName,
  kMxCountryName,
  kMxClassName,
  kMxSymbolNumber,
  kMxSymbolCount,
  kMxPostcode,
  kMxCountry,
  kMxClass,
  kMxContent,
};

const PropEntry kMaxiPropTable[] = {
    {kMxPrintAsBitmap, "FIELDPROP_MAX_PRINTASBITMAP", kFlag},
    {kMxDataSource, "FIELDPROP_MAX_DATAFIELDDATASOURCE", kDataSource},
    {kMxPostcodeSource, "FIELDPROP_MAX_POSTCODEDATASOURCE", kDataSource},
    {kMxCountrySource, "FIELDPROP_MAX_COUNTRYDATASOURCE", kDataSource},
    {kMxClassSource, "FIELDPROP_MAX_CLASSDATASOURCE", kDataSource},
    {kMxDataDbType, "FIELDPROP_MAX_DATAFIELDDBTYPE", kDatabaseKind},
    {kMxPostcodeDbType, "FIELDPROP_MAX_POSTCODEDBTYPE", kDatabaseKind},
    {kMxCountryDbType, "FIELDPROP_MAX_COUNTRYDBTYPE", kDatabaseKind},
    {kMxClassDbType, "FIELDPROP_MAX_CLASSDBTYPE", kDatabaseKind},
    {kMxDataName, "FIELDPROP_MAX_DATASOURCENAME", kText},
    {kMxPostcodeName, "FIELDPROP_MAX_POSTSOURCENAME", kText},
    {kMxCountryName, "FIELDPROP_MAX_COUNTRYSOURCENAME", kText},
    {kMxClassName, "FIELDPROP_MAX_CLASSSOURCENAME", kText},
    {kMxSymbolNumber, "FIELDPROP_MAX_SYMBOLNUMBER", kInteger},
    {kMxSymbolCount, "FIELDPROP_MAX_NOSYMBOLS", kInteger},
    {kMxPostcode, "FIELDPROP_MAX_POSTCODE", kText},
    {kMxCountry, "FIELDPROP_MAX_COUNTRYCODE", kInteger},
    {kMxClass, "FIELDPROP_MAX_CLASSSERVICE", kInteger},
    {kMxContent, "FIELDPROP_MAX_CONTENT", kText},
    {0, nullptr, 0},
};

// The data-source words' values.
constexpr int kWordFixed = 0, kWordFromOther = 2, kWordDatabase = 3;
constexpr int kValueBytes = 1000;

// Offsets in the type part (entry offset less 12).
enum FileOffset : std::size_t {
  kFileContentSize = 15,
  kFileColour = 17,
  kFileSources = 18,
  kFileNames = 22,  // four of kNameBytes
  kFilePostal = 122,
  kFileSymbolNumber = 123,
  kFileSymbolCount = 124,
  kFileMode = 125,
  kFilePostcode = 126,
  kFileCountry = 136,
  kFileClass = 138,
  kFileSpare = 140,
  kFileBitmap = 141,
  kFileSymbolFlags = 142,
};
constexpr std::size_t kNameBytes = 25, kPostcodeBytes = 10;
constexpr std::size_t kLongLength = 8, kLongOffset = 10;  // inside a name's place
constexpr std::uint32_t kLongNameMarker = 0x12345678;
constexpr std::uint8_t kFileLocked = 0x10, kFileLayer = 0x20;  // of the symbol flags byte

std::string Narrow(std::u16string_view text, int unicode) {
  return unicode ? plat::Utf16ToUtf8(text) : plat::Utf16ToAnsi(text);
}
std::u16string Widen(std::string_view text, int unicode) {
  return unicode ? plat::Utf8ToUtf16(text) : plat::AnsiToUtf16(text);
}
std::string_view Bytes(const std::uint8_t* at, std::size_t size) {
  const char* p = reinterpret_cast<const char*>(at);
  return {p, static_cast<std::size_t>(std::find(p, p + size, '\0') - p)};
}

int SourceWord(std::uint8_t code) {
  return code == kMaxiFixed ? kWordFixed : code == kMaxiFromOther ? kWordFromOther : kWordDatabase;
}

}  // namespace

const proptext::PropEntry* CFldMaxiCode::PropertyTable() { return kMaxiPropTable; }

// --- Property text ---

plat::HGLOBAL CFldMaxiCode::GetFieldDescriptionToText(long* length) {
  std::string out;
  int indent = GetFieldStringIndent();
  fieldtext::CommonExtras common;
  common.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  common.orgAutoId = GetFirstSaveId();
  fieldtext::MakeFieldStringCommonHeader(out, indent, "MAXICODE", rec_, common);
  auto line = [&](int id, const PropValue& v) { MakeTablePropLine(out, kMaxiPropTable, id, v, indent, kValueBytes); };
  PropValue v;
  v.number = mx_.printAsBitmap != 0;
  line(kMxPrintAsBitmap, v);
  for (int part = 0; part < kMaxiParts; ++part) {
    const std::uint8_t code = mx_.sources[part];
    PropValue source;
    source.number = SourceWord(code);
    line(kMxDataSource + part, source);
    if (const int connection = IsMaxiCodeDbConnection(code)) {
      PropValue kind;
      kind.number = connection > 1 ? 2 : 1;
      line(kMxDataDbType + part, kind);
    }
    if (code != kMaxiFixed) {
      PropValue name;
      name.wide = View(mx_.sourceNames[part]);
      line(kMxDataName + part, name);
    }
  }
  const std::u16string content = Content();
  PropValue n;
  n.number = mx_.symbolNumber;
  line(kMxSymbolNumber, n);
  n.number = mx_.symbolCount;
  line(kMxSymbolCount, n);
  PropValue postcode;
  postcode.wide = View(mx_.postcode);
  line(kMxPostcode, postcode);
  n.number = mx_.country;
  line(kMxCountry, n);
  n.number = mx_.serviceClass;
  line(kMxClass, n);
  PropValue text;
  text.wide = content;
  line(kMxContent, text);
  std::string colour;
  PropValue c;
  c.number = std::int32_t(GetRGBcolor(0));
  MakeCommonFieldStringProperty(colour, indent, kPropColorIndex, c);
  out += colour;
  fieldtext::CloseFieldString(out, indent);
  if (length) *length = long(out.size() + 1);
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldMaxiCode::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::CommonExtras common;
  fieldtext::SetCommonFieldPropertiesFromString(rec_, common, text);
  SetFirstSaveId(common.orgAutoId);
  int code = 0;
  std::int32_t n = 0;
  std::u16string t;
  int connection[kMaxiParts] = {1, 1, 1, 1};
  int word[kMaxiParts] = {-1, -1, -1, -1};
  for (const char* p = text; (p = GetNextPropertyLine(p, &code, &n, t, kMaxiPropTable));) {
    if (code == kLineClose) break;
    if (code >= kMxDataSource && code <= kMxClassSource) {
      word[code - kMxDataSource] = n;
    } else if (code >= kMxDataDbType && code <= kMxClassDbType) {
      connection[code - kMxDataDbType] = n > 1 ? 2 : 1;
    } else if (code >= kMxDataName && code <= kMxClassName) {
      Store(mx_.sourceNames[code - kMxDataName], t);
    } else {
      switch (code) {
        case kMxPrintAsBitmap: mx_.printAsBitmap = n ? 1 : 0; break;
        case kMxSymbolNumber: mx_.symbolNumber = std::uint8_t(std::clamp(n, 0, 255)); break;
        case kMxSymbolCount: mx_.symbolCount = std::uint8_t(std::clamp(n, 0, 255)); break;
        case kMxPostcode: Store(mx_.postcode, t); break;
        case kMxCountry: SetCountry(n); break;
        case kMxClass: mx_.serviceClass = std::uint16_t(std::clamp(n, 0, 0xFFFF)); break;
        case kMxContent: SetContent(t); break;
        default: break;
      }
    }
  }
  for (int part = 0; part < kMaxiParts; ++part) {
    if (word[part] < 0) continue;
    mx_.sources[part] = word[part] == kWordFixed       ? kMaxiFixed
                        : word[part] == kWordFromOther ? kMaxiFromOther
                                                       : std::uint8_t(kMaxiDatabase + connection[part]);
  }
  if (!mx_.printAsBitmap) mx_.symbolFlags &= std::uint8_t(~(kMaxiInverse | kMaxiMirror));
  COLORREF colour = GetRGBcolor(0);
  for (const char* p = text; (p = GetNextCommonPropertyLine(p, &code, &n, t));) {
    if (code == kLineClose) break;
    if (code == kPropColorIndex) colour = COLORREF(n);
  }
  if (IsColorGivenInRGB() || CanFieldHaveColorValueAsRGB()) SetRGBcolor(colour, 0);
  return 1;
}

// --- Binary label file ---

void CFldMaxiCode::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int mode) {
  if (!typePart) return;
  auto* r = static_cast<std::uint8_t*>(typePart);
  std::fill(r + kFileContentSize, r + fieldfile::kTypePartBytes, std::uint8_t(0));
  plat::PutLe16(r + kFileContentSize, mx_.contentSize);
  r[kFileColour] = rec_.headNumber;
  for (int part = 0; part < kMaxiParts; ++part) {
    r[kFileSources + part] = mx_.sources[part];
    const std::string name = Narrow(View(mx_.sourceNames[part]), mode);
    std::uint8_t* at = r + kFileNames + std::size_t(part) * kNameBytes;
    if (name.size() <= kNameBytes)
      std::memcpy(at, name.data(), name.size());
    else
      plat::PutLe32(at, kLongNameMarker);  // the name follows the content as long data
  }
  r[kFilePostal] = mx_.postalFlag;
  r[kFileSymbolNumber] = mx_.symbolNumber;
  r[kFileSymbolCount] = mx_.symbolCount;
  r[kFileMode] = mx_.mode;
  const std::string postcode = Narrow(View(mx_.postcode), mode);
  std::memcpy(r + kFilePostcode, postcode.data(), std::min(postcode.size(), kPostcodeBytes));
  plat::PutLe16(r + kFileCountry, mx_.country);
  plat::PutLe16(r + kFileClass, mx_.serviceClass);
  r[kFileSpare] = mx_.spare;
  r[kFileBitmap] = mx_.printAsBitmap;
  r[kFileSymbolFlags] = std::uint8_t((mx_.symbolFlags & ~(kFileLocked | kFileLayer)) |
                                     (rec_.locked ? kFileLocked : 0) | (rec_.prePrinted ? kFileLayer : 0));
  savingUnicode_ = mode;
}

int CFldMaxiCode::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index,
                                                            long* offset) {
  if (!file || !recordTable || index < 0 || !offset || *offset < 0) return 0;
  std::uint8_t* entry = static_cast<std::uint8_t*>(recordTable) + std::size_t(index) * fieldfile::kEntryBytes;
  std::uint8_t* r = entry + 12;
  const int unicode = savingUnicode_;
  auto failed = [&] {
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->ShowFieldMessage(u"maxicode:write", nullptr);
    return 0;
  };
  std::uint32_t position = std::uint32_t(*offset);
  const std::u16string content = Content();
  if (!content.empty()) {
    std::string bytes = Narrow(content, unicode);
    bytes.push_back('\0');
    if (!CFileIO::WriteLongMultiLineOtherFields(file, &position, bytes.data(), int(bytes.size()))) return failed();
    plat::PutLe32(entry + 6, std::uint32_t(bytes.size()));
  }
  for (int part = 0; part < kMaxiParts; ++part) {
    const std::string name = Narrow(View(mx_.sourceNames[part]), unicode);
    if (name.size() <= kNameBytes) continue;
    std::uint8_t* at = r + kFileNames + std::size_t(part) * kNameBytes;
    longdata::Parts parts;
    parts.kind1 = name;
    const std::vector<std::uint8_t> block = longdata::Build(parts);
    const std::uint32_t start = position;
    if (!CFileIO::WriteLongFieldnameData(file, at, std::string(block.begin(), block.end()), &position))
      return failed();
    plat::PutLe32(at + kLongOffset, start);
  }
  *offset = long(position);
  return 1;
}

void CFldMaxiCode::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long, long longDataSize, int mode) {
  if (!record) return;
  const std::uint8_t* r = record->entry + 12;
  tagLABEL_MAXICODE m{};
  rec_.headNumber = r[kFileColour];
  for (int part = 0; part < kMaxiParts; ++part) {
    const std::uint8_t code = r[kFileSources + part];
    m.sources[part] = code == kMaxiFromOther || IsMaxiCodeDbConnection(code) ? code : kMaxiFixed;
    const std::uint8_t* at = r + kFileNames + std::size_t(part) * kNameBytes;
    if (plat::Le32(at) == kLongNameMarker) {
      const std::uint32_t start = plat::Le32(at + kLongOffset), n = plat::Le16(at + kLongLength);
      if (record->file && start <= record->fileLength && n <= record->fileLength - start) {
        longdata::Parts parts;
        parts.kind1 = std::string();
        if (longdata::Split(record->file + start, n, parts) & longdata::kFound1)
          Store(m.sourceNames[part], Widen(*parts.kind1, mode));
      }
    } else {
      Store(m.sourceNames[part], Widen(Bytes(at, kNameBytes), mode));
    }
  }
  m.postalFlag = r[kFilePostal];
  m.symbolNumber = r[kFileSymbolNumber];
  m.symbolCount = r[kFileSymbolCount];
  m.mode = r[kFileMode];
  Store(m.postcode, Widen(Bytes(r + kFilePostcode, kPostcodeBytes), mode));
  m.country = plat::Le16(r + kFileCountry);
  m.serviceClass = plat::Le16(r + kFileClass);
  m.spare = r[kFileSpare];
  m.printAsBitmap = r[kFileBitmap] ? 1 : 0;
  const std::uint8_t flags = r[kFileSymbolFlags];
  m.symbolFlags = std::uint8_t(flags & ~(kFileLocked | kFileLayer));
  rec_.locked = (flags & kFileLocked) ? 1 : 0;
  rec_.prePrinted = (flags & kFileLayer) ? 1 : 0;
  mx_ = m;
  const std::size_t size = record->data && longDataSize > 0 ? std::size_t(longDataSize) : 0;
  SetContent(size ? Widen(Bytes(record->data, size), mode) : std::u16string());
}
