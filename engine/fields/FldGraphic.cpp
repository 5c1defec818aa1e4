// The graphic field's record, copies, names and kinds.
#include "engine/fields/FldGraphic.h"

#include <algorithm>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "platform/file/Paths.h"
#include "engine/label/model/FieldNaming.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/gdi/Gdi.h"

using fixedtext::CopyOut;
using fixedtext::Store;
using fixedtext::View;

namespace {

HBITMAP CopyOf(HBITMAP bitmap) { return bitmap ? CGraphUtils::CopyBitmap(bitmap) : nullptr; }

}  // namespace

// Every call registers, like the other field types' registrations.
void RegisterGraphicFieldType() {
  RegisterFieldType(kFieldGraphic, [](CLabel* label) -> CField* { return new CFldGraphic(label); }, CFldGraphic::PropertyTable());
}

CFldGraphic::CFldGraphic(CLabel* label) : CFieldClip(label) {
  rec_.valid = 1;
  rec_.fieldType = kFieldGraphic;
  const LONG side = fieldnaming::NewFieldSide(label);
  rec_.box = RECT{0, 0, side, side};
}

CFldGraphic::~CFldGraphic() { DeleteObjectForField(); }

void CFldGraphic::DeletePalette() {
  if (gr_.paletteOwned)
    palette_.reset();
  else
    palette_.release();
  gr_.paletteOwned = 0;
}

void CFldGraphic::DeleteObjectForField() {
  DeleteScrBitmap();
  FieldSetRotateObject(nullptr);
  turned_.reset();
  DeletePalette();
}

void CFldGraphic::DropPictures() {
  FieldSetRotateObject(nullptr);
  turned_.reset();
  gr_.description = BITMAP{};
}

void CFldGraphic::DeleteScrBitmap() {
  scrBitmap_.reset();
}

void CFldGraphic::SetScrBitmap(HBITMAP bitmap) {
  scrBitmap_.reset(bitmap);
}

void CFldGraphic::SetPicture(HBITMAP picture) {
  FieldSetRotateObject(picture);
  gr_.description = BITMAP{};
  if (picture) GetObject(picture, sizeof gr_.description, &gr_.description);
  gr_.description.bmBits = nullptr;
}

void CFldGraphic::MakeTurnedPicture() {
  turned_.reset(Picture() && IsFreeAngle() ? CGraphUtils::BitmapRotate(Picture(), FreeAngle()) : nullptr);
}

// --- Names and kinds ---

int CFldGraphic::GetFieldListBitmapNoForDataType() {
  if (gr_.dataSource != kDataDatabase && gr_.dataSource != kDataDatabase2) return 0;
  return gr_.databaseNumber == 0 ? 1 : 2;
}

char CFldGraphic::GetFieldDataType() {
  if (!gr_.dataSource) gr_.dataSource = kDataFixed;
  return gr_.dataSource;
}

void CFldGraphic::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  record->dataType = gr_.dataSource;
  CopyOut(record->name, View(rec_.name), tagSDK_COMMON::kNameChars);
  CopyOut(record->content, View(gr_.imageName), tagSDK_COMMON::kContentChars);
  if (gr_.dataSource == kDataDatabase) {
    CopyOut(record->column, View(gr_.dbFieldName), tagSDK_COMMON::kColumnChars);
    record->secondDatabase = gr_.databaseNumber > 1 ? 1 : 0;
  }
}

int CFldGraphic::SetDatabaseFieldName(const char16_t* name) {
  if (!name) return 0;
  Store(gr_.dbFieldName, name);
  return 1;
}

int CFldGraphic::GetDatabaseFieldName(char16_t* name) {
  const bool database = gr_.dataSource == kDataDatabase;
  CopyOut(name, database ? View(gr_.dbFieldName) : u"", kGraphicDbNameChars);
  return database ? 1 : 0;
}

int CFldGraphic::ImpossibleToPrintField() { return ImpossibleToPrintField(unsigned(Printer().Capabilities2())); }

int CFldGraphic::CheckIfFieldDataChangesDuringPrint() {
  return gr_.dataSource == kDataDatabase && !DatabaseFieldConstantDuringPrinting() ? 1 : 0;
}

int CFldGraphic::IsMirrorField() {
  const tagINIFILE_SETUPDATA* setup = label_ ? label_->GetSetupBlock() : nullptr;
  return (gr_.flags & kGrMirror) && setup && setup->EnableMirror ? 1 : 0;
}

void CFldGraphic::SetMirrorField(int mirror, int) {
  gr_.flags = std::uint8_t(mirror ? (gr_.flags | kGrMirror) : (gr_.flags & ~kGrMirror));
}

void CFldGraphic::UpdateStatusWindow() { fieldnaming::UpdatePlainStatus(*this, true); }

void CFldGraphic::UpdateOriginalFieldBox(const RECT* rect) {
  if (!rect || !IsFreeAngle()) return;
  RECT& o = gr_.originalBox;
  const LONG halfW = (o.right - o.left) / 2, halfH = (o.bottom - o.top) / 2;
  const LONG cx = rect->left + (rect->right - rect->left) / 2, cy = rect->top + (rect->bottom - rect->top) / 2;
  const LONG w = o.right - o.left, h = o.bottom - o.top;
  o.left = cx - halfW;
  o.top = cy - halfH;
  o.right = o.left + w;
  o.bottom = o.top + h;
}

// The remote caller drops what this answers: the picture becomes the field's own instead of
// a bitmap handed back to leak.
plat::HGLOBAL CFldGraphic::AddDataToField(BYTE source, BYTE database, const char16_t*, const char16_t* path) {
  const std::u16string_view full = path ? std::u16string_view(path) : std::u16string_view();
  Store(gr_.imageName, ovn::AfterLastSeparator(full));
  gr_.dataSource = char(source);
  gr_.databaseNumber = database;
  if (full.empty()) return nullptr;
  if (std::optional<std::u16string> file = PictureInFolders(std::u16string(full), false))
    LoadNewBitmap(*file, rec_.rotation, 0, 1);
  return nullptr;
}

// --- Copies ---

void CFldGraphic::CopyKindMembers(const CFldGraphic& other) {
  gr_ = other.gr_;
  gr_.paletteOwned = 0;
  hexFlag_ = other.hexFlag_;
}

void CFldGraphic::CopyMembersFrom(const CFldGraphic& other) {
  // the field keeps its own label and drops its own pictures
  DeleteObjectForField();
  TakeBaseKeepingLabel(other);
  CopyKindMembers(other);
}

int CFldGraphic::CopyContentFrom(CFldGraphic& other) {
  CopyMembersFrom(other);
  scrBitmap_.reset(CopyOf(other.scrBitmap_));
  rec_.rotatedBitmap = CopyOf(other.Picture());
  turned_.reset(IsFreeAngle() ? CopyOf(other.turned_) : nullptr);
  if (other.gr_.paletteOwned && other.palette_) {
    PALETTEENTRY entries[256];
    const UINT count = GetPaletteEntries(other.palette_, 0, 256, entries);
    palette_.reset(count ? CreatePalette(entries, int(count)) : nullptr);
    gr_.paletteOwned = palette_ ? 1 : 0;
  }
  return 1;
}

void CFldGraphic::ModifyFrom(CFldGraphic& other) {
  CopyMembersFrom(other);
  rec_.rotatedBitmap = other.rec_.rotatedBitmap;
  turned_ = std::move(other.turned_);
  scrBitmap_ = std::move(other.scrBitmap_);
  other.rec_.rotatedBitmap = nullptr;
}
