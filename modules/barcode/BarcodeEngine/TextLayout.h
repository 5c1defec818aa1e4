// Where each family puts its human-readable text, in the symbol's local frame (x along the
// symbol, y down the bars). The registry names each symbology's layout.
#pragma once
#include <string>

#include "modules/barcode/BarcodeEngine/Layout.h"

namespace bce {

struct TextItem {
  std::string text;
  int boxStart = 0;  // x range the text is placed in
  int boxEnd = 0;
  int top = 0;     // y of the character cell's top
  int height = 0;  // character cell height
  int width = 0;   // average character width; 0 keeps the font's proportions
  int step = 0;    // 0: the string in one piece; else characters one by one
  bool leftAligned = false;
  bool transparent = false;
  bool defaultCharset = false;
};

struct TextContext {
  int barHeight = 0;
  int across = 0;  // the rectangle's extent across the bars
  bool lm1 = false;
  bool guards = true;  // EAN/UPC guard bars reach into the text band
  int upcPositions = 0;
  int quietSum = 0;
  int frame = 0;             // MS7 frame width
  int frameOuterLength = 0;  // MS7: the outer rectangle's length
};

constexpr int kMaxTextItems = 6;

// Collects the text items of one symbol; every item starts as one piece in the text band.
class TextBuilder {
 public:
  TextBuilder(const TextContext& c, TextItem (&out)[kMaxTextItems]) : c_(c), out_(out) {}
  TextItem& Add(std::string text, int start, int end, int width, int step);
  int Band() const { return c_.across - c_.barHeight; }
  int count() const { return n_; }

 private:
  const TextContext& c_;
  TextItem (&out_)[kMaxTextItems];
  int n_ = 0;
};

// The layouts of the families.
using TextLayout = void (*)(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
namespace text {
void Code39(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Code32(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Code93(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Codabar(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Interleaved(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
// Industrial and Matrix 2 of 5
void TwoOfFive(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void IndustrialWide(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Msi(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Code128(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Ean13(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Ean8(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void UpcA(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void UpcE(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void AddOn(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
void Ms7(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b);
}  // namespace text

// Fills `out` with the items of the layout (none without one); returns their number.
int BuildText(TextLayout layout, const Plan& plan, const Geometry& g, const TextContext& c,
              TextItem (&out)[kMaxTextItems]);

}  // namespace bce
