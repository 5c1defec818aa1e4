// The magnetic-stripe field: defaults, answers about its data, copies and the screen
// drawing.
#include "engine/fields/FldMagStripe.h"

#include <algorithm>
#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

using magstripe::kTracks;

namespace {

constexpr std::uint8_t kFlagTestRefresh = 0x10;

}  // namespace

void RegisterMagStripeFieldType() {
  RegisterFieldType(kFieldMagStripe, [](CLabel* label) -> CField* { return new CFldMagStripe(label); },
                    CFldMagStripe::PropertyTable());
}

// A new field's tracks are fixed: a source of 0 would read as a database request in one
// place and as none in others.
CFldMagStripe::CFldMagStripe(CLabel* label) : CFieldClip(label, kFieldMagStripe) {
  std::fill(std::begin(mag_.source), std::end(mag_.source), magstripe::kSourceFixed);
}

CFldMagStripe::~CFldMagStripe() {
  FreeContent();
  DeleteScrBitmap();
}

void CFldMagStripe::FreeContent() { MultiLineDeleteObject(); }

int CFldMagStripe::MergeTrackDataIntoObject(std::u16string_view text, int track) {
  std::u16string cut(text.substr(0, std::min<std::size_t>(text.size(), magstripe::kNameChars)));
  return magstripe::MergeTrackText(&rec_.dataObject, plat::Utf16ToAnsi(cut), track) ? 1 : 0;
}

// --- Data types and databases ---

bool CFldMagStripe::AnyDbConnection() const {
  return std::any_of(std::begin(mag_.source), std::end(mag_.source), magstripe::IsDbConnection);
}

int CFldMagStripe::CheckIfDBflagSetForField() {
  return std::any_of(std::begin(mag_.source), std::end(mag_.source),
                     [](std::uint8_t s) { return (s & magstripe::kCopiedDatabase) != 0; })
             ? 1
             : 0;
}

void CFldMagStripe::SetFieldToFixedData() { std::fill(std::begin(mag_.source), std::end(mag_.source), magstripe::kSourceFixed); }

int CFldMagStripe::GetMagfieldDataType() const {
  auto any = [this](auto test) { return std::any_of(std::begin(mag_.source), std::end(mag_.source), test); };
  if (any([](std::uint8_t s) { return s >= 129; })) return 3;
  if (any([](std::uint8_t s) { return s == 128; })) return 2;
  if (any([](std::uint8_t s) { return s == magstripe::kSourceOther; })) return 1;
  return 0;
}

char CFldMagStripe::GetFieldDataType() {
  static constexpr char kTypes[] = {' ', '"', '#', '$'};
  return kTypes[GetMagfieldDataType()];
}

std::u16string CFldMagStripe::CopiedDatabaseNames() const {
  std::u16string out;
  for (int t = 0; t < kTracks; ++t) {
    if (!(mag_.source[t] & magstripe::kCopiedDatabase)) continue;
    if (!out.empty()) out += u",";
    out += mag_.sourceName[t];
  }
  return out;
}

int CFldMagStripe::GetDatabaseFieldName(char16_t* name) {
  if (!name) return 0;
  const std::u16string names = CopiedDatabaseNames();
  bool found = false;
  for (int t = 0; t < kTracks; ++t) found = found || (mag_.source[t] & magstripe::kCopiedDatabase);
  ovn::CopyStringW(name, names.c_str(), int(names.size() + 1));
  return found ? 1 : 0;
}

int CFldMagStripe::FldDatabaseType() {
  for (std::uint8_t s : mag_.source)
    if (s & magstripe::kCopiedDatabase) return s & 0x7F;
  return 0;
}

BYTE CFldMagStripe::GetDatabaseNumber() {
  for (std::uint8_t s : mag_.source)
    if (magstripe::IsDbConnection(s)) return s;
  return 255;
}

void CFldMagStripe::SetDatabaseNumber(BYTE) {
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr)
    app->ShowFieldMessage(u"SetDatabaseNumber not yet implemented for this field!", rec_.name);
}

int CFldMagStripe::CheckIfFieldDataChangesDuringPrint() {
  return AnyDbConnection() && !DatabaseFieldConstantDuringPrinting() ? 1 : 0;
}

void CFldMagStripe::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  ovn::CopyStringW(record->name, rec_.name, tagSDK_COMMON::kNameChars);
  record->dataType = kDataFixed;
}

int CFldMagStripe::GetLongFieldData(plat::HGLOBAL* handle) {
  if (handle) *handle = nullptr;
  if (!rec_.dataObject || !handle) return 0;
  std::string text;
  for (const std::uint8_t* flags : {mag_.enabled, mag_.iso, mag_.hex})
    for (int t = 0; t < kTracks; ++t) text += std::to_string(flags[t]) + " ";
  text += "\"" + TrackText(0) + "\"";
  *handle = plat::GlobalFromBytes(text.c_str(), text.size() + 1);
  return *handle ? int(text.size()) : 0;
}

int CFldMagStripe::PatchFieldWithData(const char16_t* text) {
  if (!label_) return 1;
  CTestDataScope scope(*label_, text ? text : u"");
  scope.Keep(mag_.flags) |= kFlagTestRefresh;
  scope.Keep(mag_.source);
  SetFieldToFixedData();
  scope.ReadFakeColumn(rec_.name);
  label_->RefreshLabel(-1);
  return 1;
}

// --- Copies ---

int CFldMagStripe::CopyContentFrom(CFldMagStripe& other) {
  FreeContent();
  CopyMembersFrom(other);
  // the copy prints the content it was given instead of fetching again
  for (std::uint8_t& s : mag_.source)
    if (magstripe::IsDbConnection(s)) s |= magstripe::kCopiedDatabase;
  if (other.rec_.dataObject) rec_.dataObject = CopyOfBlock(other.rec_.dataObject);
  return 1;
}

// --- Screen ---

int CFldMagStripe::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  const std::u16string names = CopiedDatabaseNames();
  DrawFieldTypeIndicators(dc, names.c_str());
  if (!mag_.enabled[0] && !mag_.enabled[1] && !mag_.enabled[2]) return 0;
  const RECT& b = rec_.box;
  const int h = b.bottom - b.top;
  const int bar = plat::MulDiv(15, h + 1, 77);
  const int gap = (h - 3 * bar - 4) / 4;
  const int mode = GetBkMode(dc);
  {
    const plat::gdi::OwnedBrush frame(CreateSolidBrush(rec_.printDisabled ? RGB(192, 192, 192) : RGB(0, 0, 0)));
    const RECT edges[] = {{b.left, b.top, b.right, b.top + 2},
                          {b.right - 2, b.top, b.right, b.bottom},
                          {b.left, b.bottom - 2, b.right, b.bottom},
                          {b.left, b.top, b.left + 2, b.bottom}};
    for (const RECT& e : edges) FillRect(dc, &e, frame);
  }
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  int top = b.top + gap + 2;
  for (int t = 0; t < kTracks; ++t, top += bar + gap) {
    const bool shown = t == 0 ? (mag_.enabled[0] || mag_.singleStripe) : (mag_.enabled[t] && !mag_.singleStripe);
    if (!shown) continue;
    const RECT r{b.left + 2, top, b.right - 2, top + bar};
    FillRect(dc, &r, black);
  }
  SetBkMode(dc, mode);
  return 1;
}
