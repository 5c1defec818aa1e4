#include "engine/label/model/Field.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/setup/SetupBlock.h"
#include "engine/core/util/WideText.h"
#include "engine/core/graphics/Rotate.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QuarterTurn.h"

CField::CField(CLabel* label) : label_(label) {
  rec_.backColor = 0xFFFFFF;
  if (label) labelData_ = &label->Data();
}

LabelPrinter CField::Printer() const { return label_ ? label_->Printer() : LabelPrinter(); }

CField::~CField() {
  if (rec_.rotatedBitmap) ::DeleteObject(rec_.rotatedBitmap);
}

void CField::CopyBaseWithoutObjects(const CField& other) {
  rec_ = other.rec_;
  rec_.dataObject = nullptr;
  rec_.rotatedBitmap = nullptr;
  firstSaveId_ = other.firstSaveId_;
  labelData_ = other.labelData_;
  label_ = other.label_;
  databaseError_ = other.databaseError_;
  std::copy(std::begin(other.remembered_), std::end(other.remembered_), remembered_);
  textScalingCached_ = other.textScalingCached_;
  std::copy(std::begin(other.mergedFormat_), std::end(other.mergedFormat_), mergedFormat_);
  std::copy(std::begin(other.scaling_), std::end(other.scaling_), scaling_);
  indent_ = other.indent_;
  selection_ = other.selection_;
}

void CField::TakeBaseFrom(const CField& other, CLabel* label) {
  CopyBaseWithoutObjects(other);
  label_ = label;
  // the field reads the data block of the label it belongs to
  labelData_ = label ? &label->Data() : nullptr;
}

void CField::CopyBaseKeepingObjects(const CField& other) {
  const plat::HGLOBAL content = rec_.dataObject;
  const HBITMAP picture = rec_.rotatedBitmap;
  CopyBaseWithoutObjects(other);
  rec_.dataObject = content;
  rec_.rotatedBitmap = picture;
}

void CField::TakeDataBlockCopy(const CField& other) {
  MultiLineDeleteObject();
  rec_.dataObject = CopyOfBlock(other.rec_.dataObject);
}

void CField::TakeBaseAndDataBlock(CField& other) {
  const plat::HGLOBAL taken = std::exchange(other.rec_.dataObject, nullptr);
  MultiLineDeleteObject();
  TakeBaseKeepingLabel(other);
  rec_.dataObject = taken;
}

bool CField::CopyKeepsOtherFieldsSource(CField* other, const char16_t* reference, int* index) {
  int found = -1, automatic = 0, concatenated = 0;
  CLabel* label = other ? other->GetLabel() : nullptr;
  const int known =
      label ? label->bCheckIfOtherFieldsAreAuto(other, reference, &found, &automatic, &concatenated, nullptr) : 0;
  if (index) *index = found;
  return known && !automatic;
}

plat::HGLOBAL CField::CopyOfBlock(plat::HGLOBAL block) {
  if (!block || !plat::GlobalIsLive(block)) return nullptr;
  const std::size_t size = plat::GlobalSize(block);
  const void* in = plat::GlobalLock(block);
  plat::HGLOBAL copy = in ? plat::GlobalFromBytes(in, size) : nullptr;
  plat::GlobalUnlock(block);
  return copy;
}

CField* CField::NewFieldOfType(int type, CLabel* label) { return CLabel::GetNewFieldFromType(type, label); }

plat::HGLOBAL CField::FieldMakeClipFieldObject(int, long* size) {
  if (size) *size = 0;
  return nullptr;
}

int CField::CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) {
  if (name && nameSize > 0) name[0] = 0;
  if (content && contentSize > 0) content[0] = 0;
  return 0;
}

void CField::GetFieldContentAndFormat(char16_t* content, char16_t* format, int) {
  if (content) content[0] = 0;
  if (format) format[0] = 0;
}

int CField::GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format, int* freeEntry) {
  if (index > 0) return 0;
  if (name) ovn::CopyStringW(name, rec_.name, kFieldNameChars);
  char16_t ownFormat[1] = {0};
  char16_t* fmt = format ? format : ownFormat;
  GetFieldContentAndFormat(content, fmt, 0);
  int free = 1;
  const tagINIFILE_SETUPDATA* setup = labelData_ ? labelData_->setup : nullptr;
  for (const char16_t* p = fmt; *p; ++p) {
    bool accepted = setup && (*p == setup->FORMCHAR_ACCEPTALL || *p == setup->FORMCHAR_ALPHANUM ||
                              *p == setup->FORMCHAR_SIGNEDDECDIGIT);
    if (!accepted) {
      free = 0;
      break;
    }
  }
  if (freeEntry) *freeEntry = free;
  return 1;
}

void CField::PutVariableFieldData(int, int, const char16_t* text) {
  RememberContent();
  if (label_) label_->SetVariablesChanged();
  PokeFieldWithNewData(text);
}

int CField::GetFieldOtherFieldName(char16_t* text) {
  if (text) text[0] = 0;
  return 0;
}

int CField::GetCounterData(char16_t* start, char16_t* step, int* reset) {
  if (start) start[0] = 0;
  if (step) step[0] = 0;
  if (reset) *reset = 0;
  return 0;
}

void CField::GetSDKcommonValues(tagSDK_COMMON* record) {
  // the base knows only the name; the field classes fill the rest
  if (record) ovn::CopyStringW(record->name, rec_.name, tagSDK_COMMON::kNameChars);
}

int CField::CalcTextFieldSize(HDC, int, int, int, int, SIZE* size, const char16_t*, int, int, int, const char16_t*) {
  if (size) *size = SIZE{0, 0};
  return 0;
}

int CField::GetDatabaseFieldName(char16_t* name) {
  if (name) name[0] = 0;
  return 0;
}

int CField::CalcFieldDimension(const char16_t*, SIZE* size) {
  if (size) *size = SIZE{0, 0};
  return 0;
}

int CField::GetLongFieldData(plat::HGLOBAL* handle) {
  if (handle) *handle = nullptr;
  return 0;
}

// content holds room for kMaskChars characters and the terminator.
void CField::MakeContentFromOther(char16_t* content, const char16_t* mask, const char16_t* source, int start) {
  constexpr std::size_t kMaskChars = 300;
  if (!content || !mask || HostHoldsUpdates()) return;
  const std::u16string old(content);
  const std::u16string from = source ? source : u"";
  std::size_t next = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  std::u16string out;
  for (std::size_t i = 0; mask[i] && i < kMaskChars && out.size() < kMaskChars; ++i) {
    const char16_t m = mask[i];
    if (m == u'*') {
      if (next < from.size()) out.push_back(from[next++]);
    } else if (m == u'\\' || m == u'^' || m == u'_' || m == u'|' || m == u'~') {
      // keeps what the old content has at the place the new one has reached
      out.push_back(out.size() < old.size() ? old[out.size()] : u'0');
    } else if (m == u'`') {
      out.push_back(u'*');
    } else {
      out.push_back(m);
    }
  }
  ovn::CopyStringW(content, out.c_str(), static_cast<int>(kMaskChars + 1));
}
// The kinds that size only one way freeze the other change; the base sizes both ways.
int CField::FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int*, int*) { return 0; }

int CField::CalcNewOrientRotate() {
  int r = (rec_.rotation + 1) % 4;  // keeps the sign of a free-angle word
  if (IsPrintAsBitmap() || !label_) return std::int16_t(r);
  int step = label_->Printer().RotationCorrection((std::intptr_t(rec_.fieldType) << 16) | std::intptr_t(r & 0xFFFF));
  return std::int16_t(r + step);
}

// --- Plain members ---

void CField::GetFieldName(char16_t* text) const { ovn::CopyStringW(text, rec_.name, kFieldNameChars); }

void CField::SetFieldName(const char16_t* name) { ovn::CopyStringW(rec_.name, name ? name : u"", kFieldNameChars); }

int CField::SetPrePrinted(int flag) {
  int old = rec_.prePrinted;
  rec_.prePrinted = flag ? 1 : 0;
  return old;
}

int CField::SetDisabledPrint(int flag) {
  int old = rec_.printDisabled;
  rec_.printDisabled = flag ? 1 : 0;
  return old;
}

void CField::AppendTCHAR(std::u16string& text, const char16_t* more) {
  if (more) text += more;
}

int CField::SetInitialFrontOrBackSide() const {
  if (!labelData_) return 0;
  std::uint32_t flags = labelData_->rec.flags;
  return (flags & kLabelDoubleSided) && (flags & kLabelViewBack) && !(flags & kLabelViewFront) ? 1 : 0;
}

int CField::GetDisplayIndex() const {
  if (!label_) return 0;
  return label_->FieldList().FldGetDisplayIndex(this);
}

void CField::AddDefaultFieldInfo(tagFIELD* record, const RECT* rect) {
  record->box.left = rect->left;
  record->box.top = rect->top;
  record->box.right = rect->left + std::max(1, int(rect->right - rect->left));
  record->box.bottom = rect->top + std::max(1, int(rect->bottom - rect->top));
  record->valid = 1;
  record->rotation = 0;
  record->printDisabled = 0;
}

int CField::SetBoxSize(RECT* rect, int width, int height) {
  rect->right = rect->left + width;
  rect->bottom = rect->top + height;
  return 1;
}

int CField::SetBoxPos(RECT* rect, int x, int y) {
  int w = rect->right - rect->left, h = rect->bottom - rect->top;
  rect->left = x;
  rect->top = y;
  rect->right = x + w;
  rect->bottom = y + h;
  return 1;
}

void CField::AdjustFieldBox(int dx, int dy) {
  if (!dx && !dy) return;
  rec_.box.left += dx;
  rec_.box.right += dx;
  rec_.box.top += dy;
  rec_.box.bottom += dy;
}

void CField::UpdateFieldRect(RECT* rect, int first, int second, int rotation) {
  const int turn = quarterturn::OrUpright(rotation);
  quarterturn::SetLengthAlong(*rect, turn, first);
  quarterturn::SetDepthAcross(*rect, turn, second);
  if (rect->left < 0) {
    rect->right -= rect->left;
    rect->left = 0;
  }
  if (rect->top < 0) {
    rect->bottom -= rect->top;
    rect->top = 0;
  }
}

void CField::NewWidthUpdateFieldRect(RECT* rect, int width, int rotation) {
  quarterturn::SetLengthAlong(*rect, quarterturn::OrUpright(rotation), width);
}

int CField::SaveDataInFieldObject(const char16_t* text) {
  std::u16string value = text && *text ? std::u16string(text) : std::u16string(u" ");
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, (value.size() + 1) * sizeof(char16_t));
  if (!h) return 0;
  auto* p = static_cast<char16_t*>(plat::GlobalLock(h));
  std::copy(value.begin(), value.end(), p);
  p[value.size()] = 0;
  plat::GlobalUnlock(h);
  MultiLineDeleteObject();
  rec_.dataObject = h;
  return 1;
}

void CField::MultiLineDeleteObject() {
  if (!rec_.dataObject) return;
  while (plat::GlobalUnlock(rec_.dataObject)) {
  }
  plat::GlobalFree(rec_.dataObject);
  rec_.dataObject = nullptr;
}

void CField::ClearObjectHandleData() {
  rec_.dataObject = nullptr;
  rec_.rotatedBitmap = nullptr;
}

void CField::FieldSetRotateObject(HBITMAP bitmap) {
  if (rec_.rotatedBitmap && rec_.rotatedBitmap != bitmap) ::DeleteObject(rec_.rotatedBitmap);
  rec_.rotatedBitmap = bitmap;
}

std::u16string CField::ExtractOtherFieldName(const char16_t* reference) {
  std::u16string out;
  if (!reference) return out;
  for (const char16_t* p = reference; *p; ++p) {
    char16_t c = *p;
    if (c == u'"') {
      // a quoted stretch goes whole, quotes included
      out.push_back(c);
      for (++p; *p && *p != u'"'; ++p) out.push_back(*p);
      if (!*p) break;
      out.push_back(*p);
      continue;
    }
    if (c == u'+' && p[1] == u'+') {
      out.push_back(c);
      break;
    }
    if (c == u':') {
      bool variable =
          p - reference == 1 && (reference[0] == u'V' || reference[0] == u'v') && !(p[1] >= u'0' && p[1] <= u'9');
      if (!variable) break;
    }
    out.push_back(c);
  }
  return out;
}

void CField::RotateBitmap() {
  if (!rec_.rotatedBitmap) return;
  HBITMAP turned = CRotate::RotateGivenBitmap(rec_.rotatedBitmap);
  // on success the old bitmap was deleted by the turn; on failure it stays
  if (turned) rec_.rotatedBitmap = turned;
  SizeBitmap();
}
