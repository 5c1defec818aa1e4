// Measuring, drawing and printing the Codablock F field: always a picture made by the
// encoder, on screen and on the printer; a field with print as bitmap off leaves its output
// to the printer and prints nothing itself.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/SymbolPicture.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

using fixedtext::View;
using plat::gdi::OwnedBitmap;
using plat::gdi::OwnedDC;
using plat::gdi::SelectedObject;

namespace {

constexpr int kBarTypeCodablock = 13;

constexpr int kCodablockDrawStatusStart = 44,
              kCodablockDrawStatusEnd = 46;  // application host events around a status update

HBITMAP WhiteBitmap(HDC like, int width, int height, bool monochrome) {
  OwnedDC memory(CreateCompatibleDC(like));
  HBITMAP bitmap = monochrome
                       ? CreateBitmap(std::max(width, 1), std::max(height, 1), 1, 1, nullptr)
                       : CreateCompatibleBitmap(like ? like : memory.get(), std::max(width, 1), std::max(height, 1));
  if (bitmap) {
    SelectedObject drawing(memory, bitmap);
    PatBlt(memory, 0, 0, width, height, WHITENESS);
  }
  return bitmap;
}

}  // namespace

int CFldCodablock::rotationCode() const { return rec_.rotation >= 0 ? rec_.rotation & 3 : 0; }

codablock::PrinterScale CFldCodablock::Scale() const {
  codablock::PrinterScale s;
  if (!label_ || !label_->GetDriver()) return s;
  const RECT in{0, 0, 1000, 1000};
  RECT out = in;
  label_->GetDriver()->ActualToPrinter(&in, &out);
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&out));
  if (out.right - out.left > 0) s.dotsPer1000X = out.right - out.left;
  if (out.bottom - out.top > 0) s.dotsPer1000Y = out.bottom - out.top;
  return s;
}

codablock::PaintRequest CFldCodablock::Request(std::u16string_view text) const {
  codablock::PaintRequest q;
  q.gs1 = cb_.gs1 != 0;
  q.moduleWidth = cb_.moduleWidth;
  q.rowHeight = cb_.rowHeight;
  q.columns = cb_.columns;
  q.separator = cb_.separator;
  q.structured = cb_.structured != 0;
  q.ignoreLineBreaks = cb_.ignoreLineBreaks != 0;
  q.text = text;
  q.scale = Scale();
  return q;
}

bool CFldCodablock::MeasureText(std::u16string_view text, SIZE* size) const {
  SIZE s{0, 0};
  codablock::PaintRequest q = Request(text);
  q.size = &s;
  const bool ok = codablock::CodablockGetSize(q) != 0;
  if (size) *size = s;
  return ok;
}

bool CFldCodablock::UpdateFieldSizeAfterRefresh() {
  const std::u16string text = Content();
  cb_.contentLength = std::uint16_t(std::min<std::size_t>(text.size(), 0xFFFF));
  SIZE size{};
  if (!MeasureText(text, &size)) return false;
  UpdateFieldRect(&rec_.box, size.cx, size.cy, rotationCode());
  return true;
}

COLORREF CFldCodablock::SymbolColour() { return GetCurrentRGB(0, rec_.prePrinted); }

HBITMAP CFldCodablock::CodaBlockToBitmap(const RECT& dots, int monochrome, bool* cut) {
  const int width = dots.right - dots.left, height = dots.bottom - dots.top;
  if (width <= 0 || height <= 0) return nullptr;
  const std::u16string text = Content();
  OwnedBitmap picture(WhiteBitmap(nullptr, width + 1, height + 1, monochrome != 0));
  if (!picture) return nullptr;
  OwnedDC memory(CreateCompatibleDC(nullptr));
  SelectedObject drawing(memory, picture);
  codablock::PaintRequest q = Request(text);
  q.dc = memory;
  q.orientation = rotationCode() * 90;
  q.colour = monochrome ? 0 : SymbolColour();
  SIZE drawn{0, 0};
  q.dots = &drawn;
  if (!codablock::CodablockDrawCode(q)) return nullptr;
  if (cut && !symbolpicture::HoldsWhole(width + 1, height + 1, drawn.cx, drawn.cy)) {
    *cut = true;
    return nullptr;
  }
  drawing.restore();
  return picture.release();
}

int CFldCodablock::DrawCodablock(HDC dc) {
  if (!dc || !label_) return 0;
  RECT dots = rec_.box;
  if (label_->GetDriver()) label_->GetDriver()->ActualToPrinter(&rec_.box, &dots);
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&dots));
  HBITMAP picture = CodaBlockToBitmap(RECT{0, 0, dots.right - dots.left, dots.bottom - dots.top}, SymbolColour() == 0);
  // Without a symbol the box is hatched (DrawLabelObjectFromBitmap with no picture).
  DrawLabelObjectFromBitmap(dc, picture, &rec_.box, nullptr, 0, 1, IsInverseBar(), IsMirrorField());
  return picture ? 1 : 0;
}

int CFldCodablock::Draw(HDC dc, int layer) {
  if (layer != rec_.prePrinted) return 1;
  DrawCodablock(dc);
  DrawFieldTypeIndicators(dc, cb_.dbFieldName);
  return 1;
}

int CFldCodablock::PrintCodablockField(const RECT& printerRect) {
  std::u16string text = Content();
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
  if (text != Content()) SetContent(text);
  // The printer's own symbol only where it draws one, and its answer is the field's; otherwise
  // the field goes as a picture rather than not at all.
  if (!cb_.printAsBitmap && Printer().NativeCodablock()) {
    RECT dots = printerRect;
    if (label_ && label_->pBarCode(&dots, kBarTypeCodablock, cb_.columns, cb_.moduleWidth, cb_.rowHeight, cb_.gs1,
                                   rotationCode(), text.c_str(), cb_.separator))
      return 1;
    if (CAppIf* app = label_ ? label_->GetAppIf() : nullptr)
      app->ShowFieldMessage(u"The printer did not take the symbol", rec_.name);
    return 0;
  }
  RECT dots = printerRect;
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&dots));
  bool cut = false;
  OwnedBitmap picture(CodaBlockToBitmap(RECT{0, 0, dots.right - dots.left, dots.bottom - dots.top}, 1, &cut));
  if (!picture) {
    // the field cannot show its data whole: the label fails instead of printing without it
    symbolpicture::ReportNotPrinted(*this, cut ? symbolpicture::kDoesNotFit : u"codablock:encode");
    return 0;
  }
  return Field_SendBitmapToPrinter(dots, picture, nullptr, 0, IsMirrorField(), IsInverseBar(), 0, 0, nullptr) ? 1 : 0;
}

int CFldCodablock::Print(HDC, RECT* printerRect, int) {
  if (!label_ || !printerRect) return 0;
  if (rec_.printDisabled) return 1;
  if (label_->GetCurrentLabelSide() >= 0 && label_->GetCurrentLabelSide() != rec_.backSide) {
    Printer().PageSide(rec_.backSide ? 1 : 0);
    label_->SetCurrentLabelSide(rec_.backSide);
  }
  if (IsColorGivenInRGB() && CanFieldHaveColorValueAsRGB())
    Printer().RgbColour(std::intptr_t(GetRGBcolor(0)));
  else
    Printer().SelectColour(rec_.headNumber);
  RECT rect = *printerRect;
  auto resized = [&]() {
    if (!UpdateFieldSizeAfterRefresh()) return false;
    RECT out = rec_.box;
    if (label_->GetDriver()) label_->GetDriver()->ActualToPrinter(&rec_.box, &out);
    const tagPRINT_JOB& job = label_->Data().job;
    rect = RECT{out.left + job.labelOffsetX, out.top + job.labelOffsetY, out.right + job.labelOffsetX,
                out.bottom + job.labelOffsetY};
    Printer().VariableField();
    return true;
  };
  if (cb_.dataSource == kDataDatabase) {
    if (!RefreshField(nullptr) || Content().empty()) return 0;
    if (!resized()) return 0;
  } else if (cb_.dataSource == kDataOtherFields) {
    GetCodablockDataFromOtherFields();
    if (!resized()) return 0;
  }
  return PrintCodablockField(rect);
}

int CFldCodablock::pCheckSerial(tagLABEL_NEW*, int) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  const bool changing = !DatabaseFieldConstantDuringPrinting();
  int answer = 1;
  if (cb_.dataSource == kDataDatabase && cb_.databaseNumber == 0) {
    if (changing) {
      job.serialFlags |= countingreason::DatabaseField;
      answer = 0;
    }
    if (View(rec_.name) != u"__DBFAKE__") job.jobPerLabel = 1;
  }
  if (answer == 0 || Printer().NativeCodablock()) return answer;
  if (cb_.dataSource == kDataDatabase && changing) job.realDbBitmap1 = 1;
  if (Printer().BitmapsStopCounting()) {
    job.serialFlags |= countingreason::BitmapsDestroyAutoOperation;
    return 0;
  }
  return answer;
}

void CFldCodablock::UpdateStatusWindow() {
  CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  if (app) app->Send(kCodablockDrawStatusStart, nullptr);
  const RECT& b = rec_.box;
  UpdateStatusPos(b.left, b.top, b.right - b.left, b.bottom - b.top);
  UpdateCommonProperties();
  if (!app) return;
  CWorkspace* ws = label_->GetWorkspace();
  auto text = [&](int id) {
    char16_t buffer[256] = {};
    if (ws) ws->Language().LoadTextString(id, buffer, 256);
    return std::string(plat::FromUtf16(buffer, plat::CP_UTF8));
  };
  char line[600];
  std::snprintf(line, sizeof line, "%s: %d %s. %s: %d.%d %s", text(780).c_str(), int(cb_.moduleWidth),
                text(cb_.moduleWidth < 2 ? 1005 : 346).c_str(), text(211).c_str(), cb_.rowHeight / 10,
                cb_.rowHeight % 10, text(566).c_str());
  const std::u16string wide = plat::Utf8ToUtf16(line);
  app->SetFieldStatusText(0, wide.c_str(), u"");
  app->Send(kCodablockDrawStatusEnd, nullptr);
}
