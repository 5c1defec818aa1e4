/*
 * Builds one line of text from the postal items and the data, has a bound encoder module turn it
 * into a bitmap, and measures or draws the result. Sizing and drawing both go through Encode,
 * which turns unfit data away, picks one of five fixed resolutions and passes the symbol to
 * Finished for halving and trimming. No picture is kept between calls, so sizing and then drawing
 * encodes twice. A bitmap has one owner at a time: Finished and the rotation take over the one
 * they are given.
 */
#include "engine/label/barcode/SymbolMaxiCode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/graphics/GraphDib.h"
#include "engine/core/graphics/Rotate.h"
#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/SymbolModules.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

namespace {
using MaxiEncode = HBITMAP (*)(int*, int, int, const char*, int);

constexpr std::size_t kMaxDataBytes = 2000;
constexpr std::size_t kMaxPostcodeBytes = 30;
constexpr std::size_t kMaxTextBytes = 400;
constexpr int kResolutions[] = {200, 300, 400, 600, 1200};

std::string SymbolMaxiCodeNarrow(std::u16string_view text, std::size_t bytes) {
  std::string out = plat::Utf16ToAnsi(text);
  if (out.size() > bytes) out.resize(bytes);
  return out;
}

// The bits without the white space right of and below the symbol (one white pixel when
// nothing is dark).
graphics::MonoBits Trimmed(const graphics::MonoBits& bits) {
  int column = -1, row = -1;
  // Each row is searched from the right only as far as its first dark pixel. Dark pixels at (3, 1)
  // and (5, 2) give a 6 x 3 result; white space on the left and above stays, so rows can be copied
  // from byte 0 without shifting.
  for (int y = bits.height - 1; y >= 0; --y)
    for (int x = bits.width - 1; x >= 0; --x)
      if (bits.Dark(x, y)) {
        if (row < 0) row = y;
        column = std::max(column, x);
        break;
      }
  graphics::MonoBits out = graphics::WhiteMonoBits(column < 0 ? 1 : column + 1, row < 0 ? 1 : row + 1);
  if (column < 0) return out;
  for (int y = 0; y < out.height; ++y)
    std::copy_n(bits.bits.begin() + std::ptrdiff_t(std::size_t(y) * bits.rowBytes), std::min(out.rowBytes, bits.rowBytes),
                out.bits.begin() + std::ptrdiff_t(std::size_t(y) * out.rowBytes));
  return out;
}

// The bits at half their size: a pixel is dark when at least two of its four are.
graphics::MonoBits HalfScale(const graphics::MonoBits& bits) {
  graphics::MonoBits half = graphics::WhiteMonoBits(std::max(1, bits.width / 2), std::max(1, bits.height / 2));
  // The bounds matter for a side of one pixel, whose half is still one pixel and reads a neighbour
  // outside. With an odd side of three or more the last column or row is dropped.
  auto dark = [&](int x, int y) { return x < bits.width && y < bits.height && bits.Dark(x, y) ? 1 : 0; };
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      half.SetDark(x, y, dark(2 * x, 2 * y) + dark(2 * x + 1, 2 * y) + dark(2 * x, 2 * y + 1) + dark(2 * x + 1, 2 * y + 1) >= 2);
  return half;
}

// The encoder's symbol, halved when asked and trimmed, read once; the symbol itself when
// it is not a 1-bit bitmap.
HBITMAP Finished(HBITMAP symbol, bool halved) {
  // Takes ownership of the symbol: the caller gets back either the same handle or a new bitmap
  // with the old one released, and must go on with the returned handle only.
  graphics::MonoBits bits;
  if (!graphics::ReadMonoBits(symbol, &bits)) return symbol;
  HBITMAP out = graphics::MakeMonoBitmap(Trimmed(halved ? HalfScale(bits) : bits));
  if (!out) return symbol;
  const plat::gdi::OwnedBitmap replaced(symbol);  // the finished copy takes its place
  return out;
}

int Nearest(int dpi) {
  int best = kResolutions[0];
  for (int r : kResolutions)
    if (std::abs(r - dpi) < std::abs(best - dpi)) best = r;  // strictly nearer: a tie keeps the lower
  return best;
}

}  // namespace

int CMaxiCode::EncoderResolution(int dotsPer10mm, bool* halved) {
  const int dpi = plat::MulDiv(dotsPer10mm, 254, 100);
  const int whole = Nearest(dpi), doubled = Nearest(2 * dpi);
  // Halving the picture also halves its error, so the doubled resolution wins only when it misses
  // by less than twice the direct miss. 59 dots per 10 mm are 150 dpi: 200 misses by 50, 300 hits
  // the double exactly, so 300 is encoded and halved. 80 dots are 203 dpi: the misses are 3 and 6,
  // a tie, and 200 is used unhalved.
  const bool half = std::abs(doubled - 2 * dpi) < 2 * std::abs(whole - dpi);
  if (halved) *halved = half;
  return half ? doubled : whole;
}

void* CMaxiCode::MaxiCodeInit(const std::filesystem::path& modulePath) {
  module_ = symbols::BindModule(modulePath, {"MaxiCode_Encode"});
  return module_ ? module_->module.get() : nullptr;
}

void CMaxiCode::MaxiCodeExit() { module_.reset(); }

std::string CMaxiCode::MakeEncoderString(int symbolNumber, int count, int mode, const std::string& postcode,
                                         int country, int serviceClass, const std::string& data, int postalFlag) {
  std::string code = postcode;
  // Without postal data the items still have to fill their places in the line, so fixed ones
  // replace whatever the caller passed, the mode included: data ABC as symbol 1 of 1 gives 1 1 4
  // 123456 840 001 "ABC".
  if (!postalFlag) {
    mode = 4;
    code = "123456";
    country = 840;
    serviceClass = 1;
  }
  char head[128];
  // With a postcode cut to 30 bytes, as Encode does, the head needs at most 92 characters even for
  // the longest integers, so it fits; a much longer postcode would be cut off here together with
  // the opening quote.
  std::snprintf(head, sizeof head, "%d %d %d %s %03d %03d \"", symbolNumber, count, mode, code.c_str(), country,
                serviceClass);
  std::string text = head + data + "\"";
  // A cut text loses its closing quote. Refusal therefore treats a length of exactly 400 as too
  // long, since anything longer also measures 400 after this cut. Without postal data the head and
  // quotes take 23 bytes, which leaves room for 376 bytes of data.
  if (text.size() > kMaxTextBytes) text.resize(kMaxTextBytes);
  return text;
}

HBITMAP CMaxiCode::TrimSpaceAtRightBottom(HBITMAP bitmap) { return Finished(bitmap, false); }

const char16_t* CMaxiCode::Refusal(int mode, std::u16string_view postcode, std::u16string_view data,
                                   int postalFlag) {
  std::string narrowData, narrowCode;
  if (!barcheck::Narrow(data, barcheck::Context{}, narrowData) ||
      !barcheck::Narrow(postcode, barcheck::Context{}, narrowCode))
    return u"The data holds characters the symbol's code page lacks";
  if (narrowData.size() > kMaxDataBytes) return u"The data is too long for the symbol";
  // Mode and postcode count only with postal data, as MakeEncoderString replaces both otherwise.
  if (postalFlag) {
    if (mode == 2) {
      if (narrowCode.empty() || narrowCode.size() > 9 ||
          narrowCode.find_first_not_of("0123456789") != std::string::npos)
        return u"The postcode of a mode 2 symbol is one to nine digits";
    } else if (mode == 3) {
      if (narrowCode.size() > 6 || narrowCode.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ") !=
                                       std::string::npos)
        return u"The postcode of a mode 3 symbol is up to six capital letters, digits or blanks";
    } else {
      return u"Postal data needs mode 2 or 3";
    }
  }
  // the items and the quotes around the data
  if (MakeEncoderString(1, 1, mode, narrowCode, 999, 999, narrowData, postalFlag).size() >= kMaxTextBytes)
    return u"The data is too long for the symbol";
  // Null means that nothing stands against encoding; Encode reads any other answer as a refusal.
  return nullptr;
}

HBITMAP CMaxiCode::Encode(int dotsPer10mm, int symbolNumber, int count, int mode, std::u16string_view postcode,
                          int country, int serviceClass, std::u16string_view data, int postalFlag) {
  if (!module_ || Refusal(mode, postcode, data, postalFlag)) return nullptr;
  const std::string text =
      MakeEncoderString(symbolNumber, count, mode, SymbolMaxiCodeNarrow(postcode, kMaxPostcodeBytes), country,
                        serviceClass, SymbolMaxiCodeNarrow(data, kMaxDataBytes), postalFlag);
  int error = 0;
  bool halved = false;
  const int dpi = EncoderResolution(dotsPer10mm, &halved);
  HBITMAP symbol =
      reinterpret_cast<MaxiEncode>(module_->symbols[0])(&error, dpi, 0, text.c_str(), static_cast<int>(text.size()));
  return symbol ? Finished(symbol, halved) : nullptr;
}

int CMaxiCode::MaxiCodeCalcSize(POINT* size, int dotsPer10mm, int symbolNumber, int count, int mode,
                                std::u16string_view postcode, int country, int serviceClass,
                                std::u16string_view data, int postalFlag) {
  if (size) *size = POINT{0, 0};
  if (!size) return 0;
  // The size comes from encoding the whole symbol and measuring the trimmed bitmap, so it is that
  // of the unturned symbol at scale 1.
  const plat::gdi::OwnedBitmap trimmed(
      Encode(dotsPer10mm, symbolNumber, count, mode, postcode, country, serviceClass, data, postalFlag));
  if (!trimmed) return 0;
  BITMAP bm{};
  GetObjectW(trimmed, sizeof bm, &bm);
  *size = POINT{bm.bmWidth, bm.bmHeight};
  return 1;
}

int CMaxiCode::MaxiCodeDrawCode(HDC dc, int dotsPer10mm, const RECT& rect, int rotation, int symbolNumber, int count,
                                int mode, std::u16string_view postcode, int country, int serviceClass,
                                std::u16string_view data, int postalFlag) {
  plat::gdi::OwnedBitmap picture(
      Encode(dotsPer10mm, symbolNumber, count, mode, postcode, country, serviceClass, data, postalFlag));
  // The rotation below counts quarter turns, not degrees, and only its lowest two bits matter: 5
  // turns the picture once.
  if (!picture || !dc) return -1;
  // each turn consumes the picture it turns
  for (int turn = 0; turn < (rotation & 3) && picture; ++turn)
    picture.reset(CRotate::RotateBWbitmap90Degrees(picture.release()));
  if (!picture) return -1;
  BITMAP bm{};
  GetObjectW(picture, sizeof bm, &bm);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // hexagons keep their shape only at a whole scale; a box too small gets the symbol as made
  const int scale = std::max(1, std::min(width / std::max(1, int(bm.bmWidth)), height / std::max(1, int(bm.bmHeight))));
  // A 100 x 90 picture in a 250 x 300 box gets scale 2, becomes 200 x 180 and starts 25 right of
  // and 60 below the box's corner. A picture larger than the box starts at the corner and runs
  // past the far edges.
  const int w = int(bm.bmWidth) * scale, h = int(bm.bmHeight) * scale;
  const int x = rect.left + std::max(0, (width - w) / 2), y = rect.top + std::max(0, (height - h) / 2);
  // The order of these locals matters: they are destroyed in reverse, so the selection ends before
  // the context and the bitmap go, and GDI does not delete a bitmap that is still selected.
  plat::gdi::OwnedDC memory(CreateCompatibleDC(nullptr));
  plat::gdi::SelectedObject source(memory, picture);
  StretchBlt(dc, x, y, w, h, memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  return 1;
}
