#include "engine/fields/FldRtfText.h"

#include <algorithm>
#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/ByteOrder.h"
#include "platform/WinMath.h"
#include "platform/text/Codepage.h"
#include "platform/text/Rtf.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;

namespace {

bool IsRtf(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(u" \t\r\n");
  return start != std::u16string_view::npos && text.substr(start, 5) == u"{\\rtf";
}

// Offsets of the clipboard member block.
enum ClipOffset : std::size_t {
  kClipFlags = 0,
  kClipDbName = 6,
  kClipOtherNames = kClipDbName + 2 * kRtfDbNameChars,
  kClipFileName = kClipOtherNames + 2 * kRtfSourceNameChars,
  kClipOrgWidth = kClipFileName + 2 * kRtfFileNameChars,
  kClipOrgHeight = kClipOrgWidth + 2,
};
static_assert(kClipOrgHeight + 2 == kRtfClipBlockBytes);

template <std::size_t N>
void PutWide(std::uint8_t* out, const char16_t (&text)[N]) {
  for (std::size_t i = 0; i < N; ++i) plat::PutLe16(out + 2 * i, std::uint16_t(text[i]));
}
template <std::size_t N>
void GetWide(char16_t (&text)[N], const std::uint8_t* in) {
  for (std::size_t i = 0; i < N; ++i) text[i] = char16_t(plat::Le16(in + 2 * i));
  text[N - 1] = 0;
}

}  // namespace

const char CFldRtfText::kScaleSample[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1044{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
    "\\viewkind4\\uc1\\pard\\fs-28 Line 1\\line Line 2\\par\r\n}\r\n";

// Every call registers: a later registration for the same number must not make this one a silent no-op.
void RegisterRtfTextFieldType() {
  RegisterFieldType(kFieldRtfText, [](CLabel* label) -> CField* { return new CFldRtfText(label); },
                    CFldRtfText::PropertyTable());
}

CFldRtfText::CFldRtfText(CLabel* label) : CFieldClipContent(label) {
  rec_.valid = 1;
  rec_.fieldType = kFieldRtfText;
  rt_.dataSource = kDataFixed;
  const int width = label ? label->Record().width : 0;
  const int height = label ? label->Record().height : 0;
  rec_.box = RECT{0, 0, plat::MulDiv(width, 90, 100), plat::MulDiv(height, 80, 100)};
  scale_ = MeasureScaleFactor();
  // drawn on the label's white until a background is chosen
  if (label) {
    rec_.headNumberBK = label->GetWhiteColorIndex();
    rt_.displayFlags |= kRtfBackgroundSet;
  }
  SetFieldSelected(1);
}

CFldRtfText::~CFldRtfText() { MultiLineDeleteObject(); }

float CFldRtfText::MeasureScaleFactor() {
  CRtfBasic sample;
  plat::GlobalHolder block(plat::GlobalFromBytes(kScaleSample, sizeof kScaleSample));
  if (!sample.LoadRTFImage(block.get())) return 1.0f;
  RECT rc{0, 0, 0, 0};
  if (!sample.SizeText(nullptr, &rc) || rc.bottom <= 0) return 1.0f;
  return float(36.0 / rc.bottom * 3.0555556);
}

// --- Content ---

std::string CFldRtfText::Content() const {
  std::string out;
  if (!rec_.dataObject || !plat::GlobalIsLive(rec_.dataObject)) return out;
  if (const auto* p = static_cast<const char*>(plat::GlobalLock(rec_.dataObject))) {
    out.assign(p, strnlen(p, plat::GlobalSize(rec_.dataObject)));
    plat::GlobalUnlock(rec_.dataObject);
  }
  return out;
}

void CFldRtfText::SetContent(std::string_view rtf) {
  MultiLineDeleteObject();
  if (rtf.empty()) return;
  // zero-filled: the terminator is there already
  rec_.dataObject = plat::GlobalAlloc(plat::GHND, rtf.size() + 1);
  if (auto* p = static_cast<char*>(plat::GlobalLock(rec_.dataObject))) {
    std::memcpy(p, rtf.data(), rtf.size());
    plat::GlobalUnlock(rec_.dataObject);
  }
}

std::u16string CFldRtfText::WideContent() const {
  // ASCII whenever the text came through the field's own conversion; older 8-bit files
  // may carry the ANSI page
  const std::string bytes = Content();
  return plat::IsValidUtf8(bytes) ? plat::Utf8ToUtf16(bytes) : plat::AnsiToUtf16(bytes);
}

std::string CFldRtfText::StoredRtfFromWide(std::u16string_view text) {
  if (!IsRtf(text)) return plat::rtf::FromPlainText(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out += char(c);
    } else {
      // a group of its own, so that its one fallback character is skipped whatever \ucN
      // is in force around it
      out += "{\\uc1\\u" + std::to_string(int(std::int16_t(c))) + "?}";
    }
  }
  return out;
}

std::string CFldRtfText::StoredRtfFromBytes(std::string_view bytes, unsigned codePage) {
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii && IsRtf(plat::Utf8ToUtf16(bytes.substr(0, 64)))) return std::string(bytes);
  return StoredRtfFromWide(plat::ToUtf16(bytes, codePage));
}

// --- Names and kinds ---

int CFldRtfText::GetFieldListBitmapNoForDataType() {
  switch (rt_.dataSource) {
    case kDataOtherFields: return 1;
    case kDataDatabase:
    case kDataDatabase2: return rt_.databaseNumber ? 3 : 2;
    default: return 0;
  }
}

int CFldRtfText::HasVariableBitmap() {
  if (rt_.dataSource == kDataDatabase) return 1;
  if (rt_.dataSource == kDataOtherFields && label_) {
    int index = -1, automatic = 0, concatenated = 0;
    label_->bCheckIfOtherFieldsAreAuto(this, rt_.otherFieldNames, &index, &automatic, &concatenated, nullptr);
    return automatic ? 1 : 0;
  }
  return 0;
}

int CFldRtfText::GetFieldOtherFieldName(char16_t* text) {
  CopyOut(text, View(rt_.otherFieldNames), kRtfSourceNameChars);
  return 1;
}

int CFldRtfText::SetDatabaseFieldName(const char16_t* name) {
  if (!name) return 0;
  Store(rt_.dbFieldName, std::u16string_view(name).substr(0, kRtfDbNameChars - 1));
  return 1;
}

int CFldRtfText::GetDatabaseFieldName(char16_t* name) {
  const bool database = rt_.dataSource == kDataDatabase;
  CopyOut(name, database ? View(rt_.dbFieldName) : u"", kRtfDbNameChars);
  return database ? 1 : 0;
}

int CFldRtfText::PokeFieldWithNewData(const char16_t* text) {
  const std::u16string value = text && *text ? std::u16string(text) : std::u16string(u" ");
  SetContent(StoredRtfFromWide(value));
  return rec_.dataObject ? 1 : 0;
}

int CFldRtfText::GetLongFieldData(plat::HGLOBAL* handle) {
  if (!handle) return 0;
  *handle = CopyOfBlock(rec_.dataObject);
  return *handle ? int(Content().size()) : 0;
}

plat::HGLOBAL CFldRtfText::AddDataToField(BYTE source, BYTE database, const char16_t*, const char16_t* text) {
  rt_.dataSource = char(source);
  rt_.databaseNumber = database == 3 ? 1 : database;
  rt_.fieldFlags = 0;
  // The field keeps the text in its own form; the one caller takes no block.
  if (text && *text) SetContent(StoredRtfFromWide(text));
  return nullptr;
}

void CFldRtfText::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  record->dataType = rt_.dataSource;
  CopyOut(record->name, View(rec_.name), tagSDK_COMMON::kNameChars);
  if (rt_.dataSource == kDataDatabase) {
    record->secondDatabase = rt_.databaseNumber > 1 ? 1 : 0;
    CopyOut(record->column, View(rt_.dbFieldName), tagSDK_COMMON::kColumnChars);
  }
  CopyOut(record->content, WideContent(), tagSDK_COMMON::kContentChars);
}

POINT CFldRtfText::PossiblyAddSelectedFieldRectangle() {
  if (!(rt_.fieldFlags & kRtfInverse)) return POINT{0, 0};
  return POINT{plat::MulDiv(rec_.box.right - rec_.box.left, 4, 100), plat::MulDiv(rec_.box.bottom - rec_.box.top, 4, 100)};
}

int CFldRtfText::FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* first, int* second) {
  switch (rec_.rotation) {
    case 0:
    case 2:
      if (second) *second = 0;
      break;
    case 1:
    case 3:
      if (first) *first = 0;
      break;
    default: break;
  }
  return 0;
}

void CFldRtfText::FieldSizeWithMouse_Exit(int, RECT* box, int, int, int, int) {
  if (box) rec_.box = *box;
  UpdateFieldSizeFromData();
}

void CFldRtfText::MoveChangesToOtherSelectedTextField(CField*, CField*) {
  // A rich text carries its fonts inside its content: a text field's font changes do not apply.
}

int CFldRtfText::CalcNewOrientRotate() {
  const int word = rec_.rotation;
  const int next = (std::abs(word) + 1) % 4;
  return word < 0 ? -next : next;
}

int CFldRtfText::CheckIfFieldDataChangesDuringPrint() {
  if (rt_.dataSource != kDataDatabase || !label_) return 0;
  return DatabaseFieldConstantDuringPrinting() ? 0 : 1;
}

void CFldRtfText::UpdateStatusWindow() {
  const RECT& b = rec_.box;
  UpdateStatusPos(b.left, b.top, b.right - b.left, b.bottom - b.top);
  UpdateCommonProperties();
  CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  if (!app) return;
  char16_t name[128] = {};
  if (!label_->GetWorkspace() ||
      !label_->GetWorkspace()->Language().LoadTextString(engtext::IDSR_RTFTEXT, name, 128) || !name[0])
    Store(name, std::u16string_view(u"RTFTEXT"));
  app->SetFieldStatusText(0, name, u"");
}

void CFldRtfText::AddGeneralIntoEditField(int apply, CField*) {
  if (!apply) return;
  rt_ = RtfMembers{};
  rt_.dataSource = kDataFixed;
  rec_.headNumber = 0;
  rec_.headNumberBK = label_ ? label_->GetWhiteColorIndex() : 0;
  rt_.displayFlags |= kRtfBackgroundSet;
  rt_.fieldFlags |= kRtfPatched;
  rec_.backSide = SetInitialFrontOrBackSide() ? 1 : 0;
  rec_.name[0] = 0;
  MultiLineDeleteObject();
  Printer().PageSide();
}

// --- Copies ---

void CFldRtfText::CopyKindMembers(const CFldRtfText& other) {
  rt_ = other.rt_;
  scale_ = other.scale_;
  reserved2_ = other.reserved2_;
}

int CFldRtfText::CopyContentFrom(CFldRtfText& other) {
  TakeMembersAndDataBlockCopy(other);
  if (other.rt_.dataSource == kDataDatabase) rt_.fieldFlags |= kRtfDatabaseCopy;
  UpdateFieldSizeFromData();
  return 1;
}

void CFldRtfText::ModifyFrom(CFldRtfText& other) {
  TakeBaseAndDataBlock(other);
  CopyKindMembers(other);
  UpdateFieldSizeFromData();
}

// --- Clipboard form ---

void CFldRtfText::WriteClipBlock(std::uint8_t* out) const {
  std::fill(out, out + kRtfClipBlockBytes, 0);
  out[kClipFlags] = rt_.fieldFlags;
  out[kClipFlags + 1] = rt_.displayFlags;
  out[kClipFlags + 2] = rt_.textFlags;
  out[kClipFlags + 3] = std::uint8_t(rt_.dataSource);
  out[kClipFlags + 4] = rt_.databaseNumber;
  out[kClipFlags + 5] = rt_.reserved;
  PutWide(out + kClipDbName, rt_.dbFieldName);
  PutWide(out + kClipOtherNames, rt_.otherFieldNames);
  PutWide(out + kClipFileName, rt_.textFileName);
  plat::PutLe16(out + kClipOrgWidth, rt_.originalWidth);
  plat::PutLe16(out + kClipOrgHeight, rt_.originalHeight);
}

void CFldRtfText::ReadClipBlock(const std::uint8_t* in) {
  rt_.fieldFlags = in[kClipFlags];
  rt_.displayFlags = in[kClipFlags + 1];
  rt_.textFlags = in[kClipFlags + 2];
  rt_.dataSource = char(in[kClipFlags + 3]);
  rt_.databaseNumber = in[kClipFlags + 4];
  rt_.reserved = in[kClipFlags + 5];
  GetWide(rt_.dbFieldName, in + kClipDbName);
  GetWide(rt_.otherFieldNames, in + kClipOtherNames);
  GetWide(rt_.textFileName, in + kClipFileName);
  rt_.originalWidth = plat::Le16(in + kClipOrgWidth);
  rt_.originalHeight = plat::Le16(in + kClipOrgHeight);
}
