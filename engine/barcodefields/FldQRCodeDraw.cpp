// Sizing, drawing and printing a QR Code field: the symbol as a picture the engine draws
// through QuickRespEnc, or as the printer's own symbol command. An inverse symbol is the
// same on screen and in print: inverted together with a white border of 1 mm, its quiet
// zone.
#include <algorithm>
#include <cstdio>

#include "engine/barcodefields/FldQRCode.h"
#include "engine/barcodefields/SymbolPicture.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/EngineText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

using symbolpicture::BitmapSize;
using symbolpicture::Turns;
using symbolpicture::WithoutTrailingBreaks;

namespace {

constexpr int kBarTypeQrCode = 14;

}  // namespace

// --- Sizing ---

void CFldQRCode::UpdateFieldSizeAfterRefresh(const std::u16string& content) {
  if (!label_) return;
  Dm().lineCount = std::uint16_t(std::min<std::size_t>(content.size(), 0xFFFF));
  SIZE dots{0, 0};
  symbols::Encoders().qr.QRCodeCalcSize(&dots, Dm().moduleWidth, Dm().moduleHeight, qr_.model, qr_.errorLevel,
                                        qr_.characterMode, qr_.version, 0, content, Dm().structured, qr_.hexMode);
  if (dots.cx <= 0) return;
  const int side = int(dots.cx) + 2 * BorderDots();
  const int tenths = TenthsFor(side);
  UpdateFieldRect(&rec_.box, tenths, tenths, Turns(rec_.rotation));
}

// --- The picture ---

HBITMAP CFldQRCode::QRCodeToBitmap(const RECT& rect, int rotation, const std::u16string& data, int border) {
  if (data.empty()) return nullptr;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const int innerW = width - 2 * border, innerH = height - 2 * border;
  if (innerW <= 0 || innerH <= 0) return nullptr;
  CQRCode& module = symbols::Encoders().qr;
  SIZE size{0, 0};
  if (!module.QRCodeCalcSize(&size, Dm().moduleWidth, Dm().moduleHeight, qr_.model, qr_.errorLevel, qr_.characterMode,
                             qr_.version, 0, data, Dm().structured, qr_.hexMode))
    return nullptr;
  plat::gdi::BitmapCanvas canvas;
  if (!symbolpicture::WhiteCanvas(canvas, width, height)) return nullptr;
  const HDC memory = canvas.dc();
  // whole modules where the box holds the symbol (centred); squeezed only into a smaller box
  int x = border, y = border, w = innerW, h = innerH;
  if (size.cx <= innerW && size.cy <= innerH) {
    x += (innerW - int(size.cx)) / 2;
    y += (innerH - int(size.cy)) / 2;
    w = int(size.cx);
    h = int(size.cy);
  }
  if (module.QRCodeDrawCode(memory, rotation * 90, Dm().moduleWidth, Dm().moduleHeight, qr_.model, qr_.errorLevel,
                            qr_.characterMode, qr_.version, 0, x, y, w, h, data, Dm().structured, qr_.hexMode) != 0)
    return nullptr;
  return canvas.Take();
}

// --- The designer's view ---

int CFldQRCode::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  const std::u16string content = Content();
  if (dc && !content.empty() && label_) {
    RECT dots = rec_.box;
    if (label_->GetDriver()) label_->GetDriver()->ActualToPrinter(&rec_.box, &dots);
    const RECT area{0, 0, dots.right - dots.left, dots.bottom - dots.top};
    plat::gdi::OwnedBitmap picture(QRCodeToBitmap(area, Turns(rec_.rotation), content, BorderDots()));
    // a symbol past the label's edge prints cut or fails its field: the hatched box
    if (picture && symbolpicture::PastLabelEdge(*this, rec_.box)) {
      DrawLabelObjectFromBitmap(dc, nullptr, &rec_.box, nullptr, IsFieldDisabled(), Turns(rec_.rotation), 0, 0);
    } else if (picture) {
      const SIZE size = BitmapSize(picture);
      const RECT source{0, 0, size.cx - 1, size.cy - 1};
      DrawLabelObjectFromBitmap(dc, picture.release(), &rec_.box, &source, IsFieldDisabled(), Turns(rec_.rotation),
                                IsInverse(), 0);
    }
  }
  DrawFieldTypeIndicators(dc, Dm().dbFieldName);
  return 1;
}

// --- Printing ---

int CFldQRCode::PrintDatamatrixField(RECT* rect, HDC) {
  if (!label_ || !rect) return 0;
  const std::u16string data = WithoutTrailingBreaks(Content());
  if (data.empty()) return 1;
  CQRCode& module = symbols::Encoders().qr;
  SIZE size{0, 0};
  // content the symbol cannot carry fails the label, whoever would print it
  if (module.OkLoaded() &&
      !module.QRCodeCalcSize(&size, Dm().moduleWidth, Dm().moduleHeight, qr_.model, qr_.errorLevel, qr_.characterMode,
                             qr_.version, 0, data, Dm().structured, qr_.hexMode)) {
    ReportNotPrinted(u"The data cannot be encoded in the symbol");
    return 0;
  }
  const int turns = Turns(rec_.rotation);
  // a printer without the symbol's command gets the picture; the stored flag stays
  if (Dm().printAsBitmap || !NativeAnswer()) {
    return symbolpicture::Send(*this, *rect,
                               QRCodeToBitmap(symbolpicture::PictureArea(*this, *rect), turns, data, BorderDots()));
  }
  if (GetPrinterVariable() && !IsFieldDisabled()) label_->Printer().VariableField();
  const std::u16string sent = Dm().structured ? ovn::TildeToControls(ovn::BuildIso15434Message(data, u"05")) : data;
  const std::uint32_t parameters = std::uint32_t(qr_.model) | (std::uint32_t(qr_.errorLevel) << 8) |
                                   (std::uint32_t(qr_.characterMode) << 16) | (std::uint32_t(qr_.version) << 24);
  if (!FitsDriverText(sent)) return 0;
  if (!label_->pBarCode(rect, kBarTypeQrCode, qr_.hexMode, Dm().moduleWidth, Dm().moduleHeight, 0, turns, sent.c_str(),
                        parameters)) {
    ReportNotPrinted(u"The printer did not take the symbol");
    return 0;
  }
  return 1;
}

// --- Status ---

std::string CFldQRCode::StatusLine() {
  const int model = qr_.model == 0   ? engtext::IDS_QR_TYPE_MODEL1
                    : qr_.model == 2 ? engtext::IDS_QR_TYPE_MICRO
                                     : engtext::IDS_QR_TYPE_MODEL2;
  char line[1024];
  std::snprintf(line, sizeof line, "%s: %d %s. %s: %s", StatusText(engtext::IDS_SIZE).c_str(), Dm().moduleWidth,
                StatusText(Dm().moduleWidth < 2 ? engtext::IDS_DOT : engtext::IDS_DOTS).c_str(),
                StatusText(engtext::IDS_QRCODE_MODEL).c_str(), StatusText(model).c_str());
  return line;
}

int CFldQRCode::NativeAnswer() const { return Printer().NativeQrCode(); }
