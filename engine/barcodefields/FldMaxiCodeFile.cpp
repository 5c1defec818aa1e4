// The MaxiCode field's stored forms: its "MAXICODE" block of the property text and its
// entry of the binary label file, the content and long source names as long data.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/files/FieldLongWrite.h"
#include "engine/label/files/FieldBlock.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/MultiLineFile.h"
#include "engine/label/files/PropRows.h"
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

constexpr PropEntry kMaxiPropTable[] = {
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
enum MaxiCodeFileOffset : std::size_t {
  kFileFlags = 14,  // bit 7: the field is on the back side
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
  kMaxiCodeFileSymbolFlags = 142,
};
constexpr std::size_t kNameBytes = 25, kPostcodeBytes = 10;
constexpr std::uint8_t kMaxiCodeFileLocked = 0x10, kMaxiCodeFileLayer = 0x20;  // of the symbol flags byte

int SourceWord(std::uint8_t code) {
  return code == kMaxiFixed ? kWordFixed : code == kMaxiFromOther ? kWordFromOther : kWordDatabase;
}

// What the property rows need besides the record: the field (its content and country),
// and the source lines read, which make the parts' source codes once all are read.
struct MaxiText {
  CFldMaxiCode* field = nullptr;
  std::u16string content;
  int word[kMaxiParts] = {-1, -1, -1, -1};
  int connection[kMaxiParts] = {1, 1, 1, 1};
};
using M = tagLABEL_MAXICODE;
using MaxiCodeFileMake = Rows<M, MaxiText>;
using MaxiCodeFileRow = MaxiCodeFileMake::Row;

constexpr PropEntry Entry(int id) {
  for (const PropEntry& e : kMaxiPropTable)
    if (e.id == id) return e;
  return PropEntry{0, nullptr, 0};
}

// A part's source word, the kind of its database connection and its source name.
template <int Part>
constexpr MaxiCodeFileRow Source() {
  return MaxiCodeFileRow{Entry(kMxDataSource + Part),
             [](const M& m, const MaxiText&, PropValue& v) { v.number = SourceWord(m.sources[Part]); },
             [](M&, MaxiText& c, std::int32_t n, const std::u16string&) { c.word[Part] = n; }};
}
template <int Part>
constexpr MaxiCodeFileRow DbType() {
  return MaxiCodeFileRow{Entry(kMxDataDbType + Part),
             [](const M& m, const MaxiText&, PropValue& v) {
               v.number = CFldMaxiCode::IsMaxiCodeDbConnection(m.sources[Part]) > 1 ? 2 : 1;
             },
             [](M&, MaxiText& c, std::int32_t n, const std::u16string&) { c.connection[Part] = n > 1 ? 2 : 1; },
             [](const M& m, const MaxiText&) { return CFldMaxiCode::IsMaxiCodeDbConnection(m.sources[Part]) != 0; }};
}
template <int Part>
constexpr MaxiCodeFileRow SourceName() {
  return MaxiCodeFileRow{Entry(kMxDataName + Part),
             [](const M& m, const MaxiText&, PropValue& v) { v.wide = View(m.sourceNames[Part]); },
             [](M& m, MaxiText&, std::int32_t, const std::u16string& text) { Store(m.sourceNames[Part], text); },
             [](const M& m, const MaxiText&) { return m.sources[Part] != kMaxiFixed; }};
}

// The rows in the order the lines are written: each part's lines together.
constexpr MaxiCodeFileRow kMaxiRows[] = {
    MaxiCodeFileMake::YesNo<&M::printAsBitmap>(Entry(kMxPrintAsBitmap)),
    Source<kMaxiData>(),
    DbType<kMaxiData>(),
    SourceName<kMaxiData>(),
    Source<kMaxiPostcode>(),
    DbType<kMaxiPostcode>(),
    SourceName<kMaxiPostcode>(),
    Source<kMaxiCountry>(),
    DbType<kMaxiCountry>(),
    SourceName<kMaxiCountry>(),
    Source<kMaxiClass>(),
    DbType<kMaxiClass>(),
    SourceName<kMaxiClass>(),
    MaxiCodeFileMake::Clamped<&M::symbolNumber, 0, 255>(Entry(kMxSymbolNumber)),
    MaxiCodeFileMake::Clamped<&M::symbolCount, 0, 255>(Entry(kMxSymbolCount)),
    MaxiCodeFileMake::Text<&M::postcode>(Entry(kMxPostcode)),
    {Entry(kMxCountry), [](const M& m, const MaxiText&, PropValue& v) { v.number = m.country; },
     [](M&, MaxiText& c, std::int32_t n, const std::u16string&) { c.field->SetCountry(n); }},
    MaxiCodeFileMake::Clamped<&M::serviceClass, 0, 0xFFFF>(Entry(kMxClass)),
    {Entry(kMxContent), [](const M&, const MaxiText& c, PropValue& v) { v.wide = c.content; },
     [](M&, MaxiText& c, std::int32_t, const std::u16string& text) { c.field->SetContent(text); }},
};

}  // namespace

const proptext::PropEntry* CFldMaxiCode::PropertyTable() { return kMaxiPropTable; }

// --- Property text ---

plat::HGLOBAL CFldMaxiCode::GetFieldDescriptionToText(long* length) {
  fieldtext::BlockWriter block(*this, "MAXICODE");
  std::string& out = block.Out();
  const int indent = block.Indent();
  MaxiText context;
  context.field = this;
  context.content = Content();
  WriteRows<M, MaxiText>(out, kMaxiRows, kMaxiPropTable, mx_, context, indent, kValueBytes);
  std::string colour;
  PropValue c;
  c.number = std::int32_t(GetRGBcolor(0));
  MakeCommonFieldStringProperty(colour, indent, kPropColorIndex, c);
  out += colour;
  return block.Finish(length);
}

int CFldMaxiCode::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  fieldtext::ReadCommonHead(*this, text);
  int code = 0;
  std::int32_t n = 0;
  std::u16string t;
  MaxiText context;
  context.field = this;
  ApplyRowLines<M, MaxiText>(text, kMaxiPropTable, kMaxiRows, mx_, context);
  for (int part = 0; part < kMaxiParts; ++part) {
    const int word = context.word[part];
    if (word < 0) continue;
    mx_.sources[part] = word == kWordFixed       ? kMaxiFixed
                        : word == kWordFromOther ? kMaxiFromOther
                                                 : std::uint8_t(kMaxiDatabase + context.connection[part]);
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
    const std::string name = fieldfile::FileBytes(View(mx_.sourceNames[part]), mode);
    std::uint8_t* at = r + kFileNames + std::size_t(part) * kNameBytes;
    if (name.size() <= kNameBytes)
      std::memcpy(at, name.data(), name.size());
    else
      plat::PutLe32(at, multifile::kLongNameMarker);  // the name follows the content as long data
  }
  r[kFilePostal] = mx_.postalFlag;
  r[kFileSymbolNumber] = mx_.symbolNumber;
  r[kFileSymbolCount] = mx_.symbolCount;
  r[kFileMode] = mx_.mode;
  const std::string postcode = fieldfile::FileBytes(View(mx_.postcode), mode);
  std::memcpy(r + kFilePostcode, postcode.data(), std::min(postcode.size(), kPostcodeBytes));
  plat::PutLe16(r + kFileCountry, mx_.country);
  plat::PutLe16(r + kFileClass, mx_.serviceClass);
  r[kFileSpare] = mx_.spare;
  r[kFileBitmap] = mx_.printAsBitmap;
  r[kMaxiCodeFileSymbolFlags] =
      std::uint8_t((mx_.symbolFlags & ~(kMaxiCodeFileLocked | kMaxiCodeFileLayer)) |
                   (rec_.locked ? kMaxiCodeFileLocked : 0) | (rec_.prePrinted ? kMaxiCodeFileLayer : 0));
  r[kFileFlags] = std::uint8_t((r[kFileFlags] & 0x7F) | (rec_.backSide ? 0x80 : 0));
  savingUnicode_ = mode;
}

int CFldMaxiCode::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  const int unicode = savingUnicode_;
  return fieldlongwrite::WriteEntryLongData(
      *this, file, recordTable, index, offset, u"maxicode:write", [&](std::uint8_t* entry, std::uint32_t* position) {
        const std::u16string content = Content();
        if (!content.empty() &&
            !fieldlongwrite::WriteContent(file, entry, position, fieldfile::FileBytes(content, unicode)))
          return false;
        for (int part = 0; part < kMaxiParts; ++part) {
          const std::string name = fieldfile::FileBytes(View(mx_.sourceNames[part]), unicode);
          std::uint8_t* at = entry + 12 + kFileNames + std::size_t(part) * kNameBytes;
          if (name.size() > kNameBytes && !fieldlongwrite::WriteLongName(file, at, name, position)) return false;
        }
        return true;
      });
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
    if (plat::Le32(at) == multifile::kLongNameMarker) {
      if (const auto name = multifile::ReadLongNameOfPlace(*record, at))
        Store(m.sourceNames[part], fieldfile::FileText(*name, mode));
    } else {
      Store(m.sourceNames[part], fieldfile::FileText(fieldfile::BytesUpTo(at, kNameBytes), mode));
    }
  }
  m.postalFlag = r[kFilePostal];
  m.symbolNumber = r[kFileSymbolNumber];
  m.symbolCount = r[kFileSymbolCount];
  m.mode = r[kFileMode];
  Store(m.postcode, fieldfile::FileText(fieldfile::BytesUpTo(r + kFilePostcode, kPostcodeBytes), mode));
  m.country = plat::Le16(r + kFileCountry);
  m.serviceClass = plat::Le16(r + kFileClass);
  m.spare = r[kFileSpare];
  m.printAsBitmap = r[kFileBitmap] ? 1 : 0;
  const std::uint8_t flags = r[kMaxiCodeFileSymbolFlags];
  m.symbolFlags = std::uint8_t(flags & ~(kMaxiCodeFileLocked | kMaxiCodeFileLayer));
  rec_.locked = (flags & kMaxiCodeFileLocked) ? 1 : 0;
  rec_.prePrinted = (flags & kMaxiCodeFileLayer) ? 1 : 0;
  rec_.backSide = (r[kFileFlags] & 0x80) ? 1 : 0;
  mx_ = m;
  const std::size_t size = record->data && longDataSize > 0 ? std::size_t(longDataSize) : 0;
  SetContent(size ? fieldfile::FileText(fieldfile::BytesUpTo(record->data, size), mode) : std::u16string());
}
