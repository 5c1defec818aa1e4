// The rich-text field rendered: its bitmap at a zoom, its size from the content, the view,
// the printer, and the values of its database column or source fields.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/Rotate.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/MultiLineSource.h"
#include "engine/label/content/TestDataScope.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelMembers.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"
#include "platform/memory/GlobalText.h"

using fixedtext::View;

namespace {

constexpr COLORREF kRtfTextPrintGrey = 0xC0C0C0;
constexpr COLORREF kRtfTextPrintWhite = 0xFFFFFF;

// The bitmap turned by the quarter turns of a rotation word; the given one is consumed.
HBITMAP Turned(HBITMAP bitmap, int rotation) {
  for (int i = 0; bitmap && i < (rotation & 3); ++i) bitmap = CRotate::RotateGivenBitmap(bitmap);
  return bitmap;
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

COLORREF CFldRtfText::BackgroundColour() {
  if (!label_) return kRtfTextPrintWhite;
  // Without colours the field is drawn on the label's paper (the window colour when none).
  if (!Printer().ColourPrinter()) {
    const COLORREF paper = label_->GetLabelBackgroundColor() & 0xFFFFFF;
    return paper ? paper : kRtfTextPrintWhite;
  }
  COLORREF back = IsColorGivenInRGB() ? GetRGBcolor(1) : GetRGBFromIndex(rec_.headNumberBK, 1);
  return back & 0xFFFFFF;
}

HBITMAP CFldRtfText::MakeRtfBitmap(float zoom) {
  Printer().ColourBitmaps(1);
  const unsigned char* table = nullptr;
  Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
  const COLORREF background = BackgroundColour();
  if (!rec_.dataObject) return nullptr;
  if (!renderer_.LoadRTFImage(rec_.dataObject)) return nullptr;
  return renderer_.MakeBitmapFromText(Printer().ColourPrinter() != 0, zoom, background);
}

void CFldRtfText::UpdateFieldSizeFromData() {
  if (!rec_.dataObject) return;
  const plat::gdi::OwnedBitmap bitmap(MakeRtfBitmap(scale_));
  const SIZE size = SizeOf(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return;
  UpdateFieldRect(&rec_.box, size.cx, size.cy, rec_.rotation & 3);
}

int CFldRtfText::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted || !dc || !label_) return 1;
  const int boxHeight = quarterturn::Across(rec_.box, rec_.rotation);
  POINT corners[2] = {{0, 0}, {0, boxHeight}};
  LPtoDP(dc, corners, 2);
  const int screenHeight = std::abs(corners[1].y - corners[0].y);
  const int h = SizeOf(plat::gdi::OwnedBitmap(MakeRtfBitmap(1.0f))).cy;
  if (h > 0 && screenHeight > 0) {
    plat::gdi::OwnedBitmap bitmap(Turned(MakeRtfBitmap(float(screenHeight) / float(h)), rec_.rotation));
    if (bitmap) {
      const bool grey = rec_.printDisabled && !label_->RgbColorFlag();
      const CSetupData* setup = label_->GetSetupData();
      const bool mirror = (rt_.displayFlags & kRtfMirror) && setup && setup->Data().EnableMirror;
      const COLORREF colour = grey ? kRtfTextPrintGrey : GetCurrentRGB(0, rec_.prePrinted);
      const int saved = SaveDC(dc);
      label_->GraphUtils().DisplayBitmap(dc, bitmap, rec_.box, 0, grey, mirror, 16, 0, rec_.prePrinted != 0, colour);
      RestoreDC(dc, saved);
    }
  }
  DrawFieldTypeIndicators(dc, rt_.dbFieldName);
  return 1;
}

int CFldRtfText::RefuseToPrint(const char16_t* why) {
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) {
    app->ShowFieldMessage(why, rec_.name);
    app->LogEvent(logevent::kDataError, rec_.name);
  }
  return 0;
}

int CFldRtfText::Print(HDC dc, RECT*, int) {
  if (rec_.printDisabled) return 1;
  if (!label_) return 0;
  if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB()) {
    Printer().RgbColour(std::intptr_t(GetRGBcolor(0) & 0xFFFFFF));
    Printer().BackRgb(std::intptr_t(GetRGBcolor(1) & 0xFFFFFF));
  } else {
    Printer().PageSide(rec_.backSide ? 1 : 0);
    Printer().SelectColour(rec_.headNumber);
  }
  if (rt_.dataSource == kDataDatabase && !TakeDatabaseValue(true)) return 0;
  if (rt_.dataSource == kDataOtherFields && !TakeOtherFieldsValue()) return 0;
  // An empty text prints nothing, as in the other text fields.
  if (!rec_.dataObject) return 1;

  RECT printRect = rec_.box;
  ILabelDriver* driver = label_->GetDriver();
  if (driver) driver->ActualToPrinter(&rec_.box, &printRect);
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&printRect));
  const int labelUnits = quarterturn::Across(rec_.box, rec_.rotation);
  const int printerUnits = quarterturn::Across(printRect, rec_.rotation);
  if (labelUnits <= 0 || printerUnits <= 0) return 1;
  const float zoom = float(printerUnits) / float(labelUnits) * scale_;
  plat::gdi::OwnedBitmap bitmap(Turned(MakeRtfBitmap(zoom), rec_.rotation));
  // A text that cannot be rendered fails the label: a blank picture would pass for a print.
  if (!bitmap) return RefuseToPrint(u"the rich text of the field cannot be rendered");

  Printer().BitmapPalette();
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&printRect));
  const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
  char name[16];
  std::snprintf(name, sizeof name, "RTF%x", unsigned(ticks & 0xFFFF));
  std::u16string wideName(name, name + std::char_traits<char>::length(name));
  Printer().BitmapName(wideName.data(), 0);
  HDC context = dc;
  plat::gdi::OwnedDC own(dc ? nullptr : CreateCompatibleDC(nullptr));
  if (!context) context = own;
  const CSetupData* setup = label_->GetSetupData();
  const int mirror = (rt_.displayFlags & kRtfMirror) && setup && setup->Data().EnableMirror ? 1 : 0;
  if (!Field_SendBitmapToPrinter(printRect, bitmap, context, 0, mirror, 0, 0, 0, u"")) return 0;
  return 1;
}

int CFldRtfText::TakeDatabaseValue(bool printing) {
  std::u16string value;
  if (multisource::RequestColumn(*label_, rt_.databaseNumber, rt_.dbFieldName, value, &databaseError_) < 0) return 0;
  if (printing && !value.empty() && !rec_.printDisabled)
    Printer().CounterRecord(reinterpret_cast<std::intptr_t>(label_->Data().job.counterSettings));
  SetContent(value.empty() ? std::string() : StoredRtfFromWide(value));
  return 1;
}

int CFldRtfText::TakeOtherFieldsValue() {
  plat::HGLOBAL block = GetMultiLineContentFromOtherFields(rt_.otherFieldNames);
  if (!block) return 0;
  const std::u16string text = plat::TextFromGlobal(block);
  plat::GlobalFree(block);
  SetContent(text.empty() ? std::string() : StoredRtfFromWide(text));
  return 1;
}

int CFldRtfText::RefreshField(HDC) {
  if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr) app->Send(appif::kAskBeforeRedraw, nullptr);
  if (!label_) return 1;
  // A database field shows its column's value as the other text fields do.
  if (rt_.dataSource == kDataDatabase) {
    if (!TakeDatabaseValue(false)) return 0;
    UpdateFieldSizeFromData();
  } else if (rt_.dataSource == kDataOtherFields) {
    if (TakeOtherFieldsValue()) UpdateFieldSizeFromData();
  }
  return 1;
}

void CFldRtfText::RefreshDataFromOtherFields(int) {
  if (rt_.dataSource == kDataOtherFields && label_ && TakeOtherFieldsValue()) UpdateFieldSizeFromData();
}

int CFldRtfText::PatchFieldWithData(const char16_t* text) {
  if (!label_ || !text) return 0;
  // For one refresh the field reads the column whose value is the test text.
  CTestDataScope scope(*label_, text);
  scope.ReadFakeColumn(rec_.name);
  scope.ReadFakeColumn(rt_.dbFieldName);
  scope.Keep(rt_.dataSource) = kDataDatabase;
  scope.Keep(rt_.fieldFlags) |= kRtfPatched;
  label_->RefreshLabel(-1);
  return 1;
}

int CFldRtfText::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  int answer = 1;
  const bool changing = !DatabaseFieldConstantDuringPrinting();
  if (rt_.dataSource == kDataDatabase && rt_.databaseNumber == 0) {
    if (changing) {
      job.serialFlags |= countingreason::DatabaseField;
      answer = 0;
    }
    if (View(rec_.name) != CLabelDbValues::kFakeColumn) job.jobPerLabel = 1;
  }
  // always printed as a picture
  if (rt_.dataSource == kDataDatabase && changing) job.realDbBitmap1 = 1;
  if (Printer().BitmapsStopCounting()) {
    job.serialFlags |= countingreason::BitmapsDestroyAutoOperation;
    return 0;
  }
  return answer;
}
