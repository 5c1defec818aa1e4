// The shape fields' defaults, stored forms, copies, status, turning and sizing.
#include "engine/fields/ShapeFields.h"

#include <algorithm>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/label/model/FieldNaming.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/files/FieldFileForm.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelData.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/ByteOrder.h"
#include "platform/gdi/QuarterTurn.h"

// Every call registers, like the text fields' registration.
void RegisterShapeFieldTypes() {
  RegisterFieldType(kFieldLine, [](CLabel* label) -> CField* { return new CFldLine(label); }, shapeprop::kLineTable);
  RegisterFieldType(kFieldRectangle, [](CLabel* label) -> CField* { return new CFldRectangle(label); }, shapeprop::kRectTable);
  RegisterFieldType(kFieldCircle, [](CLabel* label) -> CField* { return new CFldCircle(label); }, shapeprop::kCircleTable);
}

CFldShape::CFldShape(CLabel* label, std::uint16_t type) : CFieldClip(label) {
  rec_.valid = 1;
  rec_.fieldType = type;
  const LONG c = fieldnaming::NewFieldSide(label);
  shape_.thickness = std::uint16_t(std::min<LONG>(10, c / 10));
  rec_.box = RECT{0, 0, c, c};
}

CFldLine::CFldLine(CLabel* label) : CFldShape(label, kFieldLine) { rec_.box.bottom = shape_.thickness; }
CFldRectangle::CFldRectangle(CLabel* label) : CFldShape(label, kFieldRectangle) {}
CFldCircle::CFldCircle(CLabel* label) : CFldShape(label, kFieldCircle) {}

// --- Driver and colours ---

std::uint32_t CFldShape::Capabilities() const { return std::uint32_t(Printer().Capabilities2()); }

int CFldShape::ImpossibleToPrintField(unsigned caps) { return (caps & 0x400) && (caps & 0x1000) ? 1 : 0; }

int CFldCircle::ImpossibleToPrintField() {
  const std::uint32_t caps = Capabilities();
  return (caps & 0x400) && !(caps & 0x4000) ? 1 : 0;
}

int CFldLine::IsBitmapColors() {
  const std::uint32_t caps = Capabilities();
  return !(caps & 0x400) && (caps & 0x1000) ? 1 : 0;
}
int CFldRectangle::IsBitmapColors() {
  const std::uint32_t caps = Capabilities();
  return !(caps & 0x400) && (caps & 0x1000) ? 1 : 0;
}
int CFldCircle::IsBitmapColors() {
  const std::uint32_t caps = Capabilities();
  return !(caps & 0x400) && !(caps & 0x4000) ? 1 : 0;
}

void CFldShape::SelectFieldColor() { SetCurrentColor(rec_.headNumber, rec_.backSide); }

COLORREF CFldShape::ShapeColor(int background) {
  if (IsColorGivenInRGB()) return GetRGBcolor(background) & 0xFFFFFF;
  if (!label_) return background ? 0xFFFFFF : 0;
  const int saved = label_->GetGlobalPrePrinted();
  if (rec_.prePrinted) label_->SetGlobalPrePrinted(1);
  const COLORREF rgb = GetRGBFromIndex(background ? rec_.headNumberBK : rec_.headNumber, background);
  label_->SetGlobalPrePrinted(saved);
  return rgb & 0xFFFFFF;
}

COLORREF CFldShape::PrintColor(int background) {
  // As for text drawn into a bitmap: a table of fewer than 16 colours counts as none, so
  // that the label's stand-in table of a driver without colours (one white entry) does
  // not make the shape white on white.
  std::int32_t* small = labelData_ ? &labelData_->smallColorTable : nullptr;
  const std::int32_t kept = small ? *small : 0;
  if (small) *small = 1;
  const COLORREF rgb = ShapeColor(background);
  if (small) *small = kept;
  return rgb;
}

SIZE CFldShape::ThicknessInDots() const {
  if (!label_) return SIZE{shape_.thickness, shape_.thickness};
  return label_->ActualToPrinter(SIZE{shape_.thickness, shape_.thickness});
}

// --- Status ---

// line and rectangle: the size is shown flagged
void CFldShape::UpdateStatusWindow() { fieldnaming::UpdatePlainStatus(*this, rec_.fieldType != kFieldCircle); }

// --- Binary file form ---

void CFldShape::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int) {
  if (typePart) shapefile::Write(static_cast<std::uint8_t*>(typePart), rec_.fieldType, shape_, rec_);
}

void CFldShape::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long, long, int) {
  if (!record) return;
  shapefile::Read(record->entry + fieldfile::kEntryRecordOffset + fieldfile::kTypePartOffset, rec_.fieldType, shape_,
                  rec_);
}

// --- Clipboard form ---

void CFldShape::PasteField(const tagCLIP_FIELD* record) {
  if (!record) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  const std::uint32_t longLength = plat::Le32(bytes + 4), typeLength = plat::Le32(bytes + 8);
  if (plat::Le32(bytes) != rec_.fieldType || typeLength < shapefile::ClipBytes(rec_.fieldType)) return;
  shapefile::ReadClip(bytes + fieldclip::kFixedBytes + longLength, rec_.fieldType, shape_);
  fieldclip::ReadRecord(rec_, bytes + fieldclip::kHeadBytes);
  ClearFieldNameIfAlreadyExists(rec_.name);
}

// --- Property text ---

plat::HGLOBAL CFldShape::GetFieldDescriptionToText(long* length) {
  shapeprop::Extras x;
  x.fieldNumber = label_ ? label_->GetWritingFieldNumber() : 0;
  x.orgAutoId = GetFirstSaveId();
  x.foreground = ShapeColor(0);
  x.background = ShapeColor(1);
  const std::string out = shapeprop::Describe(rec_, shape_, x, GetFieldStringIndent());
  if (length) *length = long(out.size()) + 1;
  return plat::GlobalFromBytes(out.c_str(), out.size() + 1);
}

int CFldShape::SetFieldDescriptionFromText(const char* text) {
  if (!text) return 0;
  shapeprop::Extras x;
  shapeprop::Apply(rec_, shape_, text, x);
  SetFirstSaveId(x.orgAutoId);
  const bool rgb = CanFieldHaveColorValueAsRGB() != 0;
  for (int background = 0; background < 2; ++background) {
    if (!(background ? x.backgroundGiven : x.foregroundGiven)) continue;
    const COLORREF value = background ? x.background : x.foreground;
    if (rgb) {
      SetRGBcolor(value, background);
      rec_.colorMarker = kRgbColorMarker;
    } else if (label_) {
      (background ? rec_.headNumberBK : rec_.headNumber) = label_->GetColorIndexFromRGB(value, rec_.prePrinted);
    }
  }
  return 1;
}

int CFldShape::GetProperty(int id, proptext::PropValue& value) const {
  return shapeprop::GetValue(rec_.fieldType, id, shape_, value);
}

int CFldShape::SetProperty(int id, const proptext::PropValue& value) {
  return shapeprop::SetValue(rec_.fieldType, id, value, shape_);
}

// --- Copies ---

CFldShape* CFldShape::NewCopy(CLabel* label) const {
  if (auto* copy = NewCopyOfType<CFldShape>(label)) return copy;
  // a label whose registry makes another class for the type
  CFldShape* copy = nullptr;
  switch (rec_.fieldType) {
    case kFieldLine: copy = new CFldLine(label); break;
    case kFieldRectangle: copy = new CFldRectangle(label); break;
    default: copy = new CFldCircle(label); break;
  }
  copy->TakeBaseFrom(*this, label);
  return copy;
}

int CFldShape::CopyContentFrom(CFldShape& other) {
  if (other.rec_.fieldType != rec_.fieldType) return 0;
  TakeMembersKeepingLabel(other);
  return 1;
}

// --- Sizing a line ---

int CFldLine::FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* horizontal, int* vertical) {
  const int word = rec_.rotation & 3;
  if (rec_.rotation >= 0 && (word == 0 || word == 2)) {
    if (vertical) *vertical = 0;
  } else if (rec_.rotation >= 0 && horizontal) {
    *horizontal = 0;
  }
  return 1;
}

void CFldLine::FieldSizeWithMouse_Exit(int, RECT* rect, int, int, int, int) {
  if (!rect || rec_.rotation < 0 || rec_.rotation > 3) return;
  const LONG t = quarterturn::Across(*rect, rec_.rotation);
  shape_.thickness = std::uint16_t(t > 0 ? t : 1);
}
