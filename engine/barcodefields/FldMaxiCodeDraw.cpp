// Sizing, drawing and printing a MaxiCode field. The engine's picture and the printer's own
// command get one symbol text, so a field never prints two different symbols; the picture
// turns with the field and keeps whole modules.
#include <algorithm>
#include <cstdio>

#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/SymbolPicture.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelRecords.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

using symbolpicture::BitmapSize;
using symbolpicture::Turns;
using symbolpicture::WithoutTrailingBreaks;

namespace {

constexpr int kBarTypeMaxiCode = 15;
constexpr int kMaxiCodeDrawStatusStart = 44, kMaxiCodeDrawStatusEnd = 46, kMaxiCodeDrawStatusProperty = 10;

int AtLeastOne(int n) { return n ? n : 1; }

}  // namespace

// --- The symbol text ---

const char16_t* CFldMaxiCode::Refusal() const {
  return CMaxiCode::Refusal(mx_.mode, std::u16string(fixedtext::View(mx_.postcode)), Content(), mx_.postalFlag);
}

std::string CFldMaxiCode::DriverSymbolText() const {
  return CMaxiCode::MakeEncoderString(AtLeastOne(mx_.symbolNumber), AtLeastOne(mx_.symbolCount), mx_.mode,
                                      plat::Utf16ToAnsi(fixedtext::View(mx_.postcode)), mx_.country, mx_.serviceClass,
                                      plat::Utf16ToAnsi(Content()), mx_.postalFlag);
}

// --- Sizing ---

int CFldMaxiCode::DotsPer10mm() const {
  // a driver whose boxes are not in its dots (the spooler, DPL) has its pictures at its dots
  if (symbolpicture::BoxesNotInDots(label_))
    return std::max(1, int(label_->ToBitmapRectangle(RECT{0, 0, 100, 100}).right));
  return std::max(1, fielddots::DotsFor(label_, 100));
}

void CFldMaxiCode::UpdateFieldSize() {
  if (!label_) return;
  POINT dots{0, 0};
  const int per10mm = DotsPer10mm();
  if (!symbols::Encoders().maxi.MaxiCodeCalcSize(&dots, per10mm, AtLeastOne(mx_.symbolNumber),
                                                 AtLeastOne(mx_.symbolCount), mx_.mode, fixedtext::View(mx_.postcode),
                                                 mx_.country, mx_.serviceClass, Content(), mx_.postalFlag))
    return;
  // rounded up, so that the box turned back into dots holds the whole symbol
  auto tenths = [&](int n) { return (n * 100 + per10mm - 1) / per10mm; };
  UpdateFieldRect(&rec_.box, tenths(int(dots.x)), tenths(int(dots.y)), Turns(rec_.rotation));
}

// --- The picture ---

HBITMAP CFldMaxiCode::MaxiCodeToBitmap(const RECT& rect, int rotation) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  plat::gdi::BitmapCanvas canvas;
  if (!symbolpicture::WhiteCanvas(canvas, width + 1, height + 1)) return nullptr;
  const HDC memory = canvas.dc();
  const RECT area{0, 0, width, height};
  if (symbols::Encoders().maxi.MaxiCodeDrawCode(memory, DotsPer10mm(), area, rotation, AtLeastOne(mx_.symbolNumber),
                                                AtLeastOne(mx_.symbolCount), mx_.mode, fixedtext::View(mx_.postcode),
                                                mx_.country, mx_.serviceClass, Content(), mx_.postalFlag) != 1)
    return nullptr;
  return canvas.Take();
}

// --- The designer's view ---

int CFldMaxiCode::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  if (dc && label_) {
    RECT dots = rec_.box;
    if (label_->GetDriver()) label_->GetDriver()->ActualToPrinter(&rec_.box, &dots);
    const RECT area{0, 0, dots.right - dots.left, dots.bottom - dots.top};
    plat::gdi::OwnedBitmap picture(MaxiCodeToBitmap(area, Turns(rec_.rotation)));
    if (picture) {
      const SIZE size = BitmapSize(picture);
      const RECT source{0, 0, size.cx - 1, size.cy - 1};
      DrawLabelObjectFromBitmap(dc, picture.release(), &rec_.box, &source, IsFieldDisabled(), Turns(rec_.rotation),
                                IsInverse(), 0);
    }
  }
  char16_t names[kMaxiNameChars * kMaxiParts] = {};
  GetDatabaseFieldName(names);
  DrawFieldTypeIndicators(dc, names);
  return 1;
}

// --- Printing ---

void CFldMaxiCode::ReportNotPrinted(const char16_t* why) { symbolpicture::ReportNotPrinted(*this, why); }

int CFldMaxiCode::Print(HDC, RECT* rect, int) {
  if (!label_) return 0;
  if (IsFieldDisabled()) return 1;
  symbolpicture::SelectPrintColour(*this);
  RECT box = rect ? *rect : PrintRect();
  const bool changes = CheckIfFieldDataChangesDuringPrint() != 0;
  if (FldDatabaseType() && !GetMaxiCodeDatabaseData(true, &box)) return 0;
  if (std::any_of(std::begin(mx_.sources), std::end(mx_.sources), [](std::uint8_t s) { return s == kMaxiFromOther; })) {
    RefreshDataFromOtherFields(0);
    box = PrintRect();
  }
  if (changes) label_->Printer().VariableField();
  return PrintMaxiCodeField(&box);
}

int CFldMaxiCode::PrintMaxiCodeField(RECT* rect) {
  if (!label_ || !rect) return 0;
  if (Content().empty()) return 1;
  // content the symbol cannot carry fails the label, whoever would print it
  if (const char16_t* why = Refusal()) {
    ReportNotPrinted(why);
    return 0;
  }
  const int turns = Turns(rec_.rotation);
  // a printer without the symbol's command gets the picture; the stored flag stays
  if (mx_.printAsBitmap || !Printer().NativeMaxiCode()) {
    return symbolpicture::Send(*this, *rect, MaxiCodeToBitmap(symbolpicture::PictureArea(*this, *rect), turns));
  }
  const std::u16string text = plat::AnsiToUtf16(DriverSymbolText());
  if (!label_->pBarCode(rect, kBarTypeMaxiCode, 0, 0, 0, 0, turns, text.c_str(), 0)) {
    ReportNotPrinted(u"The printer did not take the symbol");
    return 0;
  }
  return 1;
}

// --- Status and the pre-print check ---

void CFldMaxiCode::UpdateStatusWindow() {
  CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  if (app) app->Send(kMaxiCodeDrawStatusStart, nullptr);
  const RECT& b = rec_.box;
  UpdateStatusPos(b.left, b.top, b.right - b.left, b.bottom - b.top);
  UpdateCommonProperties();
  if (label_ && label_->GetGuiIf()) label_->GetGuiIf()->SetFieldProperty(kMaxiCodeDrawStatusProperty, u"", u"", 0);
  if (!app) return;
  char16_t country[256] = {};
  if (label_->GetWorkspace())
    label_->GetWorkspace()->Language().LoadTextString(engtext::IDS_MAXICODE_TXCOUNTRYCODE, country, 256);
  char line[512];
  std::snprintf(line, sizeof line, "%s: %03d", plat::Utf16ToUtf8(country).c_str(), mx_.country);
  const std::u16string status = plat::Utf8ToUtf16(line);
  char16_t type[kFieldNameChars] = {};
  GetFieldTypeDisplayName(type);
  app->SetFieldStatusText(0, type, status.c_str());
  app->Send(kMaxiCodeDrawStatusEnd, nullptr);
}

int CFldMaxiCode::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 1;
  const int stops = Printer().BitmapsStopCounting();
  if (Printer().NativeMaxiCode() || !stops) return 1;
  label_->Data().job.cannotSerialise = 1;
  return 0;
}
