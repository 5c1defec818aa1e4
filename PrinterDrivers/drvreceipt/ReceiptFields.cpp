// Text, barcode and bitmap fields: kept as items, then written at the label's end, each at
// its absolute place on the page.
#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "PrinterDrivers/drvreceipt/ReceiptBarcodes.h"
#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kCbmMargin = 21, kCbmUpsideLift = 42;
constexpr int kBoldStyle = 0x1002, kUnderlineStyle = 0x1008;
constexpr int kFontC = 109;
constexpr int kLargestFactor = 8;
constexpr char kBold = 8, kFontB = 1;
constexpr unsigned char kUnderline = 0x80;

int Rotation(PrnWord value) { return value <= 3 ? int(value) : 0; }
int Factor(int code, int base) { return std::max(code - base, 1); }

int Ascent(int font) {
  switch (font) {
    case 100: case 102: return 21;
    case 101: case 103: return 20;
    case 104: case 107: return 42;
    case 106: case 108: return 40;
    case kFontC: return 24;
    default: return 0;
  }
}
bool FontB(int font) { return font == 101 || font == 103 || font == 106 || font == 108; }
bool DoubleWidth(int font) { return font == 102 || font == 103 || font == 107 || font == 108; }
bool DoubleHeight(int font) { return font == 104 || font == 106 || font == 107 || font == 108; }

// Bytes the page cannot take inside a text: control characters end or change commands.
bool PlainText(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}

// The direction, the vertical position (the baseline) and the horizontal one.
void Position(ReceiptState& z, PrnRect r, int rotation, int baseline) {
  const int width = z.settings.paperWidth, length = z.labelLength;
  if (z.upsideDown) {
    rotation = (rotation + 2) % 4;
    r = PrnRect{width - r.right, length - r.bottom, width - r.left, length - r.top};
  }
  const bool cbm = z.settings.type == kReceiptTypeCbm;
  const int o = cbm ? kCbmMargin : 0;
  int x = r.left;
  char direction = '0';
  switch (rotation) {
    case 1:
      direction = '3', x = o + r.top, baseline += width - o - r.right;
      break;
    case 2:
      direction = '2', x = width - r.right, baseline += length - r.bottom - (cbm ? kCbmUpsideLift : 0);
      break;
    case 3:
      direction = '1', baseline += r.left - o, x = length - o - r.bottom;
      break;
    default:
      baseline += r.top;
      break;
  }
  z.Command(kReceiptEsc, std::string("T") + direction);
  z.Command(kReceiptGs, "$" + ReceiptWord(std::max(baseline, 0)));
  z.Command(kReceiptEsc, "$" + ReceiptWord(std::max(x, 0)));
}

void WriteText(ReceiptState& z, const ReceiptItem& item) {
  Position(z, item.rect, item.rotation, item.baseline);
  const bool bold = (item.style & kBoldStyle) == kBoldStyle, underline = (item.style & kUnderlineStyle) == kUnderlineStyle;
  if (item.font != kFontC) {
    const unsigned char mode = (bold ? kBold : 0) | (FontB(item.font) ? kFontB : 0) | (underline ? kUnderline : 0);
    z.Command(kReceiptEsc, std::string("!") + char(mode));
  } else {
    z.Command(kReceiptEsc, std::string("M") + char(2));  // font C
    z.Command(kReceiptEsc, std::string("E") + char(bold ? 1 : 0));
    z.Command(kReceiptEsc, std::string("-") + char(underline ? 2 : 0));
  }
  const int w = Factor(item.xCode, kReceiptWidthCode) * (DoubleWidth(item.font) ? 2 : 1);
  const int h = Factor(item.yCode, kReceiptHeightCode) * (DoubleHeight(item.font) ? 2 : 1);
  if (w >= 1 && w <= kLargestFactor && h >= 1 && h <= kLargestFactor)
    z.Command(kReceiptGs, std::string("!") + char((w - 1) * 16 + (h - 1)));
  z.Command(0, item.text);
}

bool WriteBarcode(PRNIO_SESSION* s, const ReceiptItem& item) {
  ReceiptState& z = State(s);
  std::optional<std::vector<Code128Token>> tokens;
  if (item.barType == bartype::Code128 || item.barType == bartype::Ean128)
    tokens = AskCode128Tokens(s, item.text, item.barType == bartype::Ean128);
  const std::optional<ReceiptBarcode> code = ReceiptBarcodeFor(item.barType, item.text, tokens);
  if (!code) return false;
  Position(z, item.rect, item.rotation, item.heightDots);
  z.Command(kReceiptGs, std::string("w") + char(std::clamp(item.moduleWidth, 1, 6)));
  z.Command(kReceiptGs, std::string("h") + char(std::clamp(item.heightDots, 1, 255)));
  z.Command(kReceiptGs, std::string("f") + char(0));
  z.Command(kReceiptGs, std::string("H") + char(item.readable ? 2 : 0));
  z.Command(kReceiptGs, std::string("k") + code->letter + char(code->data.size()) + code->data);
  return true;
}

void WriteBitmap(ReceiptState& z, const ReceiptItem& item) {
  const MonoBitmap& b = item.bitmap;
  const int bytes = UsedRowBytes(b);
  if (z.settings.type == kReceiptTypeSpp) {
    // raster rows print upward from the vertical position: it is the picture's bottom
    PrnRect r = item.rect;
    r.top += b.rows;
    r.bottom += b.rows;
    Position(z, r, 0, 0);
    std::string raster = std::string("v0") + char(0) + ReceiptWord(bytes) + ReceiptWord(b.rows);
    for (int y = 0; y < b.rows; ++y) raster.append(reinterpret_cast<const char*>(BitmapRow(b, y)), std::size_t(bytes));
    z.Command(kReceiptGs, raster);
    return;
  }
  // bands of eight rows, each a downloaded bit image printed where its bottom row goes
  for (int band = 0; band < b.rows; band += 8) {
    PrnRect r = item.rect;
    r.top += band + 8;
    r.bottom += band + 8;
    Position(z, r, 0, 0);
    std::string image = std::string("*") + char(bytes) + char(1);
    for (int x = 0; x < bytes * 8; ++x) {
      unsigned char column = 0;
      for (int y = 0; y < 8; ++y) {
        const int row = band + y;
        if (row < b.rows && x < b.width && (BitmapRow(b, row)[x / 8] & (0x80 >> (x % 8)))) column |= (0x80 >> y);
      }
      image += char(column);
    }
    z.Command(kReceiptGs, image);
    z.Command(kReceiptGs, std::string("/") + char(0));
  }
}

// The bitmap's rows with a set bit printing, whole bytes; rows a multiple of 8 outside the
// raster models; cut to end inside the label.
bool InkBitmap(const ReceiptState& z, HBITMAP bitmap, int top, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  MonoBitmap read;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) {
    if (!ReadMonoBitmap(bitmap, &read)) return false;
  } else {
    if (!z.settings.dither) return false;
    if (ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), 1, &read) !=
        ColourReduction::Done)
      return false;
  }
  int rows = read.rows;
  if (z.labelLength > 0) rows = std::min(rows, std::max(z.labelLength - std::max(top, 0), 0));
  if (rows <= 0) return false;
  const int used = UsedRowBytes(read);
  const int padded = z.settings.type == kReceiptTypeSpp ? rows : (rows + 7) / 8 * 8;
  out->width = read.width;
  out->rows = padded;
  out->rowBytes = used;
  out->bits.assign(std::size_t(used) * std::size_t(padded), 0);
  const std::uint8_t mask = PaddingMask(read.width);
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* row = out->bits.data() + std::size_t(y) * std::size_t(used);
    for (int i = 0; i < used; ++i) row[i] = std::uint8_t(~BitmapRow(read, y)[i]);
    row[used - 1] &= std::uint8_t(~mask);
  }
  return true;
}

ReceiptItem NewItem(ReceiptState& z, ReceiptItemKind kind, int number) {
  ReceiptItem item;
  item.kind = kind;
  item.number = number;
  item.serial = z.nextSerial;
  item.variable = z.nextVariable;
  z.nextSerial = z.nextVariable = false;
  return item;
}

}  // namespace

bool ReceiptKeepItem(ReceiptState& z, ReceiptItem item) {
  if (!z.formatMode) {
    if (!item.serial && !item.variable) return true;
    for (ReceiptItem& kept : z.items)
      if (kept.kind == item.kind && kept.number == item.number) {
        kept = std::move(item);
        return true;
      }
    return true;
  }
  if (int(z.items.size()) >= kReceiptMostItems) {
    z.itemsOverflowed = true;
    return false;
  }
  z.items.push_back(std::move(item));
  return true;
}

bool ReceiptWriteItems(PRNIO_SESSION* s) {
  ReceiptState& z = State(s);
  for (const ReceiptItem& item : z.items) {
    if (z.Failed()) return false;
    switch (item.kind) {
      case ReceiptItemKind::Text:
        WriteText(z, item);
        break;
      case ReceiptItemKind::Barcode:
        if (!WriteBarcode(s, item)) return false;
        break;
      case ReceiptItemKind::Bitmap:
        WriteBitmap(z, item);
        break;
    }
  }
  return !z.Failed();
}

PrnWord ReceiptText(PRNIO_SESSION* s, const PrnWord* a) {
  ReceiptState& z = State(s);
  ReceiptItem item = NewItem(z, ReceiptItemKind::Text, ++z.textCalls);
  item.rect = *FromPrnWord<const PrnRect>(a[0]);
  const char* raw = FromPrnWord<const char>(a[1]);
  item.text = raw ? raw : "";
  item.style = int(a[3]);
  item.xCode = int(a[4]);
  item.yCode = int(a[5]);
  item.font = int(a[6]);
  item.rotation = Rotation(a[7]);
  item.baseline = Ascent(item.font) * Factor(item.yCode, kReceiptHeightCode);
  // a font the printer lacks or bytes a text cannot carry: the engine draws the field
  if (!ReceiptHasFont(z.settings, item.font) || !PlainText(item.text)) return 0;
  return ReceiptKeepItem(z, std::move(item)) ? 1 : 0;
}

PrnWord ReceiptBarcodeField(PRNIO_SESSION* s, const PrnWord* a) {
  ReceiptState& z = State(s);
  ReceiptItem item = NewItem(z, ReceiptItemKind::Barcode, ++z.barcodeCalls);
  item.rect = *FromPrnWord<const PrnRect>(a[0]);
  item.barType = int(a[1]);
  item.moduleWidth = int(a[3]);
  item.heightDots = plat::MulDiv(int(a[4]), 80, 100);  // label units to dots (8 a millimetre)
  item.readable = a[5] != 0;
  item.rotation = Rotation(a[6]);
  const char* raw = FromPrnWord<const char>(a[7]);
  item.text = raw ? raw : "";
  // a type without a letter or data longer than the length byte allows is refused, never
  // printed as another symbol
  std::optional<std::vector<Code128Token>> tokens;
  if (item.barType == bartype::Code128 || item.barType == bartype::Ean128) {
    tokens = AskCode128Tokens(s, item.text, item.barType == bartype::Ean128);
    if (!tokens) return 0;
  }
  if (!ReceiptBarcodeFor(item.barType, item.text, tokens)) return 0;
  return ReceiptKeepItem(z, std::move(item)) ? 1 : 0;
}

PrnWord ReceiptBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  try {
    ReceiptState& z = State(s);
    ReceiptItem item = NewItem(z, ReceiptItemKind::Bitmap, ++z.bitmapCalls);
    if (!z.formatMode && !item.serial && !item.variable) return 1;
    const int x = int(a[0]), y = int(a[1]);
    if (!InkBitmap(z, FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), y, &item.bitmap)) return 0;
    item.rect = PrnRect{x, y, x + item.bitmap.width, y + item.bitmap.rows};
    return ReceiptKeepItem(z, std::move(item)) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
