// Where each family puts its human-readable text, in the symbol's local frame (x along the
// symbol, y down the bars).
#pragma once
#include <string>

#include "modules/barcode/BarcodeEngine/Layout.h"

namespace bce {

struct TextItem {
  std::string text;
  int boxStart = 0;  // x range the text is placed in
  int boxEnd = 0;
  int top = 0;       // y of the character cell's top
  int height = 0;    // character cell height
  int width = 0;     // average character width; 0 keeps the font's proportions
  int step = 0;      // 0: the string in one piece; else characters one by one
  bool leftAligned = false;
  bool transparent = false;
  bool defaultCharset = false;
};

struct TextContext {
  int barHeight = 0;
  int across = 0;      // the rectangle's extent across the bars
  bool lm1 = false;
  bool guards = true;  // EAN/UPC guard bars reach into the text band
  int upcPositions = 0;
  int quietSum = 0;
  int frame = 0;       // MS7 frame width
  int frameOuterLength = 0;  // MS7: the outer rectangle's length
};

constexpr int kMaxTextItems = 6;
// Fills `out`; returns the number of items.
int BuildText(const Plan& plan, const Geometry& g, const TextContext& c, TextItem (&out)[kMaxTextItems]);

}  // namespace bce
