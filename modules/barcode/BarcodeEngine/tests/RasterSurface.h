// Draws bars into a grey image, for reading back with independent decoders; texts are only
// recorded.
#pragma once
#include <string>
#include <vector>

#include "modules/barcode/BarcodeEngine/Draw.h"
#include "modules/barcode/BarcodeEngine/Sizing.h"
#include "testsupport/barcode/Decoders.h"

namespace bce::test {

class RasterSurface : public Surface {
 public:
  explicit RasterSurface(testsupport::GreyImage& image) : image_(image) {}
  void Bar(const RECT& r) override {
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, image_.height); ++y)
      for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, image_.width); ++x) image_.at(x, y) = 0;
    bars.push_back(r);
  }
  void Text(const TextItem& item, const Frame&) override { texts.push_back(item); }

  std::vector<RECT> bars;
  std::vector<TextItem> texts;

 private:
  testsupport::GreyImage& image_;
};

// Draws `data` as symbology `code` into an image just as long as the computed length;
// `end` gets the reported far edge.
struct Drawn {
  testsupport::GreyImage image;
  int length = 0;
  DrawResult result;
};

inline Drawn DrawToImage(unsigned code, const std::string& data, int module, int rotation, int quiet, int options = 0,
                         int ratio = 30, int barHeight = 60, bool text = false, int across = 0) {
  Drawn d;
  const Symbology* s = FindSymbology(code);
  const int lead = quiet ? s->quietLead : 0, trail = quiet ? s->quietTrail : 0;
  d.length = SymbolLength(code, ratio, module, data, text, options, lead, trail);
  if (across == 0) across = barHeight + (text ? barHeight / 3 : 5 * module);
  Frame f{.left = 0, .top = 0, .width = rotation % 2 ? across : d.length, .height = rotation % 2 ? d.length : across,
          .rotation = rotation};
  d.image = testsupport::GreyImage(f.width, f.height);
  RasterSurface surface(d.image);
  DrawArgs a{.frame = f, .barHeight = barHeight, .ratio = ratio, .text = text, .lm1 = false, .options = options,
             .quietLead = lead, .quietTrail = trail};
  d.result = DrawSymbol(*s, data, a, surface);
  return d;
}

}  // namespace bce::test
