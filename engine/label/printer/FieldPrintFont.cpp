// Size codes of printer-resident fonts, the driver's limits on them, the field data the
// driver takes with every field, and where a line of text starts inside a field's box.
#include <cstdint>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/QuarterTurn.h"

namespace {
constexpr int kAbsolute = 0x4000;
constexpr int kWidthStep = 300;
constexpr int kHeightStep = 350;
constexpr int kFontNameChars = 200;

bool IsAbsolute(int code) { return (code & kAbsolute) != 0; }
bool FieldPrintFontAcross(int rotation) { return rotation == 1 || rotation == 3; }
// Rotations other than the four quarter turns move no start.
bool QuarterTurn(int rotation) { return rotation >= 0 && rotation <= 3; }
}  // namespace

int CField::SetInternalFontSizeValue(int absolute, int size, int height) {
  if (size > 12 || absolute || (label_->GetPrinterCapabilites() & prncap::kFreeSizes)) return size | kAbsolute;
  return size + (height ? kHeightStep : kWidthStep);
}

int CField::GetAbsoluteWidth(int code) {
  if (IsAbsolute(code)) return code - kAbsolute;
  return plat::MulDiv(code - kWidthStep, 256, 12);
}

int CField::GetAbsoluteHeight(int code) {
  if (IsAbsolute(code)) return code - kAbsolute;
  return plat::MulDiv(code - kHeightStep, 256, 12);
}

int CField::getPhysicalSize(int code, int base) { return IsAbsolute(code) ? code - kAbsolute : code - base; }

int CField::newScalableHeight() {
  const int size = label_->Record().width * 100 / 2700;
  return (size < 24 ? 24 : size) | kAbsolute;
}

int CField::newScalableWidth(int heightCode) {
  if (label_->GetPrinterCapabilites() & prncap::kFreeSizes) {
    const int height = IsAbsolute(heightCode) ? heightCode - kAbsolute : heightCode - kHeightStep;
    return (height / 2) | kAbsolute;
  }
  const int size = label_->Record().width * 75 / 1900;
  return (size < 24 ? 24 : size) | kAbsolute;
}

void CField::GetVectorfontMinMaxSize(int* smallestWidth, int* largestWidth, int* smallestHeight,
                                     int* largestHeight) {
  std::uint32_t words[2] = {0, 0};
  label_->Printer().VectorLimits(reinterpret_cast<std::intptr_t>(words));
  if (smallestWidth) *smallestWidth = int(words[0] & 0xFFFF);
  if (largestWidth) *largestWidth = int(words[0] >> 16);
  if (smallestHeight) *smallestHeight = int(words[1] & 0xFFFF);
  if (largestHeight) *largestHeight = int(words[1] >> 16);
}

int CField::setWidth(int width, int rotation, int clamp) {
  int smallestWidth = 0, largestWidth = 0, smallestHeight = 0, largestHeight = 0;
  GetVectorfontMinMaxSize(&smallestWidth, &largestWidth, &smallestHeight, &largestHeight);
  const int largest = FieldPrintFontAcross(rotation) ? Printer().LargestHeight() : Printer().LargestWidth();
  if (!clamp) return width | kAbsolute;
  if (smallestWidth && width < smallestWidth) width = smallestWidth;
  if (largestWidth && width > largestWidth) width = largestWidth;
  if (largest > 0 && width > largest) width = largest;
  if (width < 2) width = 2;
  return width | kAbsolute;
}

int CField::setHeight(int height, int rotation, int clamp) {
  int smallestWidth = 0, largestWidth = 0, smallestHeight = 0, largestHeight = 0;
  GetVectorfontMinMaxSize(&smallestWidth, &largestWidth, &smallestHeight, &largestHeight);
  const int largest = FieldPrintFontAcross(rotation) ? Printer().LargestWidth() : Printer().LargestHeight();
  if (clamp) {
    if (smallestHeight && height < smallestHeight) height = smallestHeight;
    if (largestHeight && height > largestHeight) height = largestHeight;
    if (largest > 0 && height > largest) height = largest;
  }
  return height < 2 ? kAbsolute + 2 : height + kAbsolute;
}

int CField::PrinterCanInverse(int inverse) {
  if (!inverse) return 1;
  return (label_->GetPrinterCapabilites() & prncap::kInverse) ? 1 : 0;
}

int CField::isOCRfont(int font) { return label_->Printer().OcrFont(font); }

int CField::PrinterSupportsFieldID() { return (label_->GetPrinterCapabilites() & prncap::kFieldIds) ? 1 : 0; }

void CField::Print_Send_CommonData() {
  if (PrinterSupportsFieldID()) label_->Printer().FieldText1(rec_.driverId, kFieldIdChars - 1);
  label_->Printer().FieldText2(rec_.comment, kFieldCommentChars - 1);
}

std::u16string CField::GetPrinterFontNameFromFontID(int font) {
  char16_t name[kFontNameChars + 1] = {};
  int previous = 0;
  // A driver's list ends with 0; a bounded walk also ends one that never does.
  for (int guard = 0; guard < 4096; ++guard) {
    name[0] = 0;
    const int number = label_->PrinterEnumFonts(name, kFontNameChars, previous);
    if (number == 0) break;
    if (number == font) return name;
    previous = number;
  }
  return u"";
}

// --- Where a line starts ---

void CField::CalcRealFieldRectangle(RECT* out, int rotation, int x, int y, int length, int height) {
  if (!out) return;
  // the box starts at (x, y) and reaches `length` along the writing, `height` across it
  const int turn = quarterturn::OrUpright(rotation);
  *out = RECT{x, y, x, y};
  quarterturn::SetLengthAlong(*out, turn, length);
  quarterturn::SetDepthAcross(*out, turn, height);
}

void CField::AdjustStartPositionForAlignment(int alignment, int rotation, const RECT* box, POINT* start,
                                             int length) {
  if (!box || !start || (alignment != 1 && alignment != 2) || !QuarterTurn(rotation)) return;
  const int extent = quarterturn::Along(*box, rotation);
  int move = alignment == 1 ? (extent - length) / 2 : extent - length;
  if (move < 0) move = 0;
  *start = quarterturn::AlongFrom(*start, rotation, move);
}

namespace {
// Moves (x, y) by `along` in the writing direction and by `down` towards the text's foot.
void MoveInTextOrientation(int rotation, int along, int down, int* x, int* y) {
  if (!QuarterTurn(rotation)) return;
  const POINT moved = quarterturn::AlongAcross(POINT{*x, *y}, rotation, along, down);
  *x = moved.x, *y = moved.y;
}

int Share(int alignment, int free) { return alignment == 1 ? free / 2 : alignment == 2 ? free : 0; }
}  // namespace

void CField::ModifyStartPositionFromHorizontalAlignment(SIZE text, const RECT* box, int rotation, int alignment,
                                                        int* x, int* y) {
  if (!box || !x || !y) return;
  const int free = quarterturn::Along(*box, rotation) - text.cx;
  MoveInTextOrientation(rotation, Share(alignment, free), 0, x, y);
}

void CField::ModifyStartPositionFromVerticalAlignment(SIZE text, const RECT* box, int rotation, int alignment, int* x,
                                                      int* y) {
  if (!box || !x || !y) return;
  const int free = quarterturn::Across(*box, rotation) - text.cy;
  MoveInTextOrientation(rotation, 0, Share(alignment, free), x, y);
}

void CField::UpdateClipRectangle(RECT* clip, int* x, int* y, const int* advances, int count, int escapement) {
  int sum = 0;
  for (int i = 0; advances && i < count; ++i) sum += advances[i];
  switch (escapement) {
    case 900:
      if (clip) clip->bottom -= sum;
      if (y) *y -= sum;
      break;
    case 1800:
      if (clip) clip->right -= sum;
      if (x) *x -= sum;
      break;
    case 2700:
      if (clip) clip->top += sum;
      if (y) *y += sum;
      break;
    default:
      if (clip) clip->left += sum;
      if (x) *x += sum;
      break;
  }
}
