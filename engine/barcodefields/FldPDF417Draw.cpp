// Sizing, drawing and printing a PDF417 field: the symbol as a picture the engine draws
// through StackedEnc, or as the printer's own symbol command.
#include <algorithm>
#include <cstdio>

#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/SymbolPicture.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/EngineText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

using symbolpicture::BitmapSize;
using symbolpicture::Turns;
using symbolpicture::WithoutTrailingBreaks;

namespace {

constexpr int kBarTypePdf417 = 10;
constexpr int kMinOffset = 2;

}  // namespace

void CFldPDF417::FillRecord(PDFData& record, int rotation) const {
  record = PDFData{};
  record.moduleWidth = std::int16_t(Dm().moduleWidth);
  record.moduleHeight = std::int16_t(Dm().moduleHeight);
  record.rows = std::int16_t(pdf_.rows);
  record.level = std::int16_t(pdf_.errorLevel);
  record.columns = std::int16_t(pdf_.symbolsPerRow);
  record.fixedWidth = pdf_.fixedWidth ? 1 : 0;
  record.angle = std::int16_t(Turns(rotation) * 90);
  record.check = kPdfDataCheck;
}

// --- Sizing ---

bool CFldPDF417::SymbolSize(const std::u16string& data, bool margin, POINT* size) {
  PDFData record{};
  return symbols::Encoders().pdf.ExCalcPdf417Size(size, Dm().moduleWidth, Dm().moduleHeight, pdf_.rows, pdf_.errorLevel,
                                                  pdf_.fixedWidth, pdf_.symbolsPerRow, data, Dm().structured, margin,
                                                  &record) != 0;
}

void CFldPDF417::UpdateFieldSizeAfterRefresh(const std::u16string& content) {
  if (!label_) return;
  Dm().lineCount = std::uint16_t(std::min<std::size_t>(content.size(), 0xFFFF));
  POINT dots{0, 0};
  if (!SymbolSize(WithoutTrailingBreaks(content), IsMirror() != 0, &dots) || dots.x <= 0 || dots.y <= 0) return;
  // the upright symbol's extents, each held at the scale of the page's axis it lies along;
  // the box turns with the field
  const int turns = Turns(rec_.rotation);
  const bool across = (turns & 1) != 0;
  const POINT tenths = TenthsHolding(across ? POINT{dots.y, dots.x} : dots);
  const int width = int(across ? tenths.y : tenths.x), height = int(across ? tenths.x : tenths.y);
  UpdateFieldRect(&rec_.box, width, height, turns);
}

// --- The picture ---

HBITMAP CFldPDF417::Pdf417ToBitmap(const RECT& rect, int rotation, const std::u16string& data, bool* cut) {
  if (data.empty()) return nullptr;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  CPdf417& module = symbols::Encoders().pdf;
  PDFData record{};
  FillRecord(record, rotation);
  if (module.DrawPdf417Code(nullptr, &record, data, Dm().structured) < 0) return nullptr;
  int symbolWidth = record.width, symbolHeight = record.height;
  if (Turns(rotation) & 1) std::swap(symbolWidth, symbolHeight);
  if (cut && !symbolpicture::HoldsWhole(width + 1, height + 1, symbolWidth, symbolHeight)) {
    *cut = true;
    return nullptr;
  }
  plat::gdi::BitmapCanvas canvas;
  if (!symbolpicture::WhiteCanvas(canvas, width + 1, height + 1)) return nullptr;
  const HDC memory = canvas.dc();
  int x = (width - symbolWidth + 1) / 2, y = (height - symbolHeight + 1) / 2;
  if (x < kMinOffset) x = 0;
  if (y < kMinOffset) y = 0;
  FillRecord(record, rotation);
  record.x = std::int16_t(x);
  record.y = std::int16_t(y);
  plat::gdi::SelectedObject brush(memory, GetStockObject(BLACK_BRUSH));
  if (module.DrawPdf417Code(memory, &record, data, Dm().structured) < 0) return nullptr;
  brush.restore();
  return canvas.Take();
}

// --- The designer's view ---

int CFldPDF417::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  const std::u16string content = WithoutTrailingBreaks(Content());
  if (dc && !content.empty() && label_) {
    RECT dots = rec_.box;
    if (label_->GetDriver()) label_->GetDriver()->ActualToPrinter(&rec_.box, &dots);
    const RECT area{0, 0, dots.right - dots.left, dots.bottom - dots.top};
    bool cut = false;
    plat::gdi::OwnedBitmap picture(Pdf417ToBitmap(area, Turns(rec_.rotation), content, &cut));
    // a symbol the print refuses shows as the hatched box
    if (cut || (picture && symbolpicture::PastLabelEdge(*this, rec_.box))) {
      DrawLabelObjectFromBitmap(dc, nullptr, &rec_.box, nullptr, IsFieldDisabled(), Turns(rec_.rotation), 0, 0);
    } else if (picture) {
      const SIZE size = BitmapSize(picture);
      const RECT source{0, 0, size.cx - 1, size.cy - 1};
      DrawLabelObjectFromBitmap(dc, picture.release(), &rec_.box, &source, IsFieldDisabled(), Turns(rec_.rotation),
                                IsInverse(), IsMirror());
    }
  }
  DrawFieldTypeIndicators(dc, Dm().dbFieldName);
  return 1;
}

// --- Printing ---

int CFldPDF417::PrintDatamatrixField(RECT* rect, HDC) {
  if (!label_ || !rect) return 0;
  const std::u16string data = WithoutTrailingBreaks(Content());
  if (data.empty()) return 1;
  CPdf417& module = symbols::Encoders().pdf;
  // content the symbol or the 8-bit path cannot carry fails the label, whoever would print it
  std::string bytes;
  if (!CPdf417::EncoderText(data, Dm().structured, bytes)) {
    ReportNotPrinted(u"The data holds characters the symbol's code page lacks");
    return 0;
  }
  POINT size{0, 0};
  if (module.OkLoaded() && !SymbolSize(data, false, &size)) {
    ReportNotPrinted(u"The data cannot be encoded in the symbol");
    return 0;
  }
  const int turns = Turns(rec_.rotation);
  // a printer without the symbol's command gets the picture; the stored flag stays
  if (Dm().printAsBitmap || !NativeAnswer()) {
    const RECT area = symbolpicture::PictureArea(*this, *rect);
    bool cut = false;
    HBITMAP picture = Pdf417ToBitmap(area, turns, data, &cut);
    return symbolpicture::Send(*this, *rect, picture, cut);
  }
  // the printer draws the whole symbol whatever its box: one that does not fit would cover
  // what lies beside it, so it fails as the picture would
  const bool across = (turns & 1) != 0;
  const long across_box = across ? rect->bottom - rect->top : rect->right - rect->left;
  const long along_box = across ? rect->right - rect->left : rect->bottom - rect->top;
  if (size.x > across_box || size.y > along_box) {
    ReportNotPrinted(u"The symbol is bigger than its box");
    return 0;
  }
  PDFData record{};
  FillRecord(record, rec_.rotation);
  record.columns = 0;
  record.fixedWidth = 0;
  const int columns = module.pdf_CalcNoColumns(data, &record);
  const std::u16string sent = Dm().structured ? ovn::TildeToControls(ovn::BuildIso15434Message(data, u"05")) : data;
  const std::uint32_t shape = (std::uint32_t(columns) << 16) | std::uint32_t(pdf_.rows & 0xFFFF);
  if (!label_->pBarCode(rect, kBarTypePdf417, pdf_.errorLevel, Dm().moduleWidth, Dm().moduleHeight, 0, turns,
                        sent.c_str(), shape)) {
    ReportNotPrinted(u"The printer did not take the symbol");
    return 0;
  }
  return 1;
}

// --- Status ---

std::string CFldPDF417::StatusLine() {
  char line[1024];
  std::snprintf(line, sizeof line, "%s: %d %s. %s: %d", StatusText(engtext::IDS_SIZE).c_str(), Dm().moduleWidth,
                StatusText(Dm().moduleWidth < 2 ? engtext::IDS_DOT : engtext::IDS_DOTS).c_str(),
                StatusText(engtext::IDS_HEIGHT).c_str(), Dm().moduleHeight);
  return line;
}

int CFldPDF417::NativeAnswer() const { return Printer().NativePdf417(); }
