// Reads barcodes back from rendered images with decoders no one here wrote: zxing-cpp,
// zbar and libdmtx.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// 8-bit grey image, 0 black, 255 white, rows top-down.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height

  GreyImage() = default;
  GreyImage(int w, int h, std::uint8_t fill = 255) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  // A copy with a white border of `margin` pixels on every side.
  GreyImage WithMargin(int margin) const;
  // The part from (left, top) to (right, bottom), the far edges outside, with `margin`
  // pixels more on every side; what lies beyond the image is white.
  GreyImage Cut(int left, int top, int right, int bottom, int margin) const;
  // The smallest rectangle (inclusive) holding every pixel darker than mid-grey; false when
  // none is.
  bool DarkBounds(int& left, int& top, int& right, int& bottom) const;
  // That rectangle cut out in black and white (1 x 1 white when nothing is dark): a symbol
  // alone on its label, for the decoders' pure mode.
  GreyImage DarkPart() const;
  // Each module drawn as a square of `scale` pixels (for matrices of 0/1 modules).
  static GreyImage FromModules(const std::vector<std::vector<bool>>& dark, int scale, int quietModules);
};

struct Decoded {
  bool ok = false;
  std::string format;       // decoder's own name of the symbology ("Code128", "EAN-13", ...)
  std::string text;         // UTF-8 text as the decoder gives it
  std::string bytes;        // raw bytes (zxing-cpp) where the decoder has them
  std::string symbologyId;  // "]C1" and kin (zxing-cpp)
  std::string error;
};

struct ZxingOptions {
  std::string formats;  // zxing-cpp format names separated by "|", empty: any
  bool tryHarder = true;
  bool tryRotate = true;
  bool pure = false;       // image holds only the symbol, perfectly aligned
  bool readAddOn = false;  // EAN/UPC 2- and 5-digit add-ons are required
  bool code39Extended = false;
  bool code39CheckDigit = false;
  bool itfCheckDigit = false;
  bool codabarStartStop = false;
};

Decoded ReadWithZxing(const GreyImage& image, const ZxingOptions& options = {});
// zbar names: "EAN-13", "CODE-128", "QR-Code", "I2/5", "CODE-39", "CODE-93", "CODABAR", ...
// With expandUpcE zbar reads a UPC-E as the UPC-A it stands for ("UPC-A").
Decoded ReadWithZbar(const GreyImage& image, bool expandUpcE = false);
Decoded ReadWithDmtx(const GreyImage& image);
// A Codablock F symbol alone on its image (zxing-cpp has no reader of its own for it): each
// row read as the Code 128 symbol it is, top to bottom; the text is the rows' data past
// their row indicators (the last row ends in the symbol's two check characters).
Decoded ReadCodablockRowsWithZxing(const GreyImage& symbol);

}  // namespace testsupport
