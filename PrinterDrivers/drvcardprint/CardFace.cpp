// A card side drawn with QPainter on the card face and the black canvas, and sent as panels:
// three colour planes with the black and overlay panels on a colour printer, one black
// panel on a monochrome one.
#include <QPainter>
#include <cstdio>

#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/drvcardprint/CardPanels.h"

namespace {
constexpr char kPanelEnd = 0x0D;
constexpr std::size_t kUsbPanelTail = 64;
constexpr QRgb kPureBlack = 0xFF000000;

struct Canvases {
  QImage face, black;
  bool blackBlank = true;
};

QImage WhiteCanvas() {
  QImage img(kCardWidthDots, kCardHeightDots, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// The item's picture with its transparent colour left out.
QImage WithoutTransparent(const CardItem& item) {
  QImage img = item.image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((row[x] | 0xFF000000) == (item.transparent | 0xFF000000)) row[x] = 0;
  }
  return img;
}

void Draw(QImage& canvas, int x, int y, const QImage& picture) {
  QPainter p(&canvas);
  p.drawImage(x, y, picture);
}

// The pure black dots of the picture onto the black canvas.
void DrawBlackPixels(QImage& black, const CardItem& item) {
  for (int y = 0; y < item.image.height(); ++y) {
    const int cy = item.top + y;
    if (cy < 0 || cy >= black.height()) continue;
    const auto* row = reinterpret_cast<const QRgb*>(item.image.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(black.scanLine(cy));
    for (int x = 0; x < item.image.width(); ++x) {
      const int cx = item.left + x;
      if (cx < 0 || cx >= black.width()) continue;
      const QRgb dot = row[x] | 0xFF000000;
      if (item.hasTransparent && dot == (item.transparent | 0xFF000000)) continue;
      out[cx] = dot == kPureBlack ? kPureBlack : 0xFFFFFFFF;
    }
  }
}

void DrawColourItem(const CardState& z, Canvases& c, const CardItem& item, int side) {
  const CardOptions& o = z.options;
  const bool backOfSixPanel = side == 1 && o.sixPanel;
  const bool black = o.blackResin || backOfSixPanel;
  bool toBlack = false;
  if (black && !item.colorful) toBlack = !(item.hasTransparent && (item.transparent | 0xFF000000) == kPureBlack);
  if (toBlack) {
    Draw(c.black, item.left, item.top, item.image);
    c.blackBlank = false;
  }
  if (backOfSixPanel) return;
  if (!toBlack || item.hasTransparent) {
    Draw(c.face, item.left, item.top, item.hasTransparent ? WithoutTransparent(item) : item.image);
  } else {
    // the planes leave the black item's whole place empty
    QPainter p(&c.face);
    p.fillRect(item.left, item.top, item.image.width(), item.image.height(), Qt::white);
  }
  if (black && !toBlack) DrawBlackPixels(c.black, item);
}

bool EndPanel(CardState& z) {
  if (!z.Raw(std::string_view(&kPanelEnd, 1))) return false;
  if (z.UsbPort()) return z.Raw(std::string(kUsbPanelTail, '\0'));
  return true;
}

bool SendPanel(CardState& z, const std::string& head, const std::string& data) {
  return z.Command(head, false) && z.Raw(data) && EndPanel(z);
}

std::string Head(const char* format, char letter, std::size_t length) {
  char text[64];
  std::snprintf(text, sizeof text, format, letter, int(length));
  return text;
}

bool SendColourPanels(CardState& z, Canvases& c, int side) {
  static constexpr struct {
    char letter;
    int channel;
  } kPlanes[] = {{'y', 0}, {'m', 1}, {'c', 2}};
  for (const auto& plane : kPlanes) {
    const std::string data = cardpanel::ColourPlane(c.face, plane.channel);
    if (data.empty()) continue;
    if (!SendPanel(z, Head("Dbc;%c;128;%d;", plane.letter, data.size()), data)) return false;
  }
  if (c.blackBlank) return true;
  if (z.options.blackResin) {
    const std::string k = cardpanel::MonoPanel(c.black, false, true);
    if (!SendPanel(z, Head("Dbc;%c;2;%d;", 'k', k.size()), k)) return false;
  }
  if (z.options.overlayFull) c.black.fill(Qt::white);
  if (side == 1 && z.options.sixPanel) return true;
  const std::string o = cardpanel::MonoPanel(c.black, true, true);
  return SendPanel(z, Head("Dbc;%c;2;%d;", 'o', o.size()), o);
}

void DrawMonoItem(Canvases& c, const CardItem& item) { Draw(c.face, item.left, item.top, item.image); }

}  // namespace

bool CardRenderSide(CardState& z, int side) {
  Canvases c;
  c.face = WhiteCanvas();
  const bool colour = z.options.colorPrinter;
  if (colour) c.black = WhiteCanvas();
  int drawn = 0;
  for (const CardItem& item : z.items) {
    if (item.side != side) continue;
    if (item.kind == CardItemKind::Bitmap) {
      if (colour) DrawColourItem(z, c, item, side);
      else DrawMonoItem(c, item);
      ++drawn;
    }
    if (z.aborted) return false;
  }
  if (drawn == 0) return true;
  if (colour) return SendColourPanels(z, c, side);
  const std::string k = cardpanel::MonoPanel(c.face, false, false);
  if (k.empty()) return true;
  return SendPanel(z, "Db;k;2;", k);
}
