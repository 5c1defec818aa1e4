#include "modules/barcode/BarcodeEngine/TextLayout.h"

namespace bce {

TextItem& TextBuilder::Add(std::string text, int start, int end, int width, int step) {
  TextItem& t = out_[n_ < kMaxTextItems - 1 ? n_++ : n_];
  t = TextItem{};
  t.text = std::move(text);
  t.boxStart = start;
  t.boxEnd = end;
  t.top = c_.barHeight;
  t.height = Band();
  t.width = width;
  t.step = step;
  return t;
}

int BuildText(TextLayout layout, const Plan& plan, const Geometry& g, const TextContext& c,
              TextItem (&out)[kMaxTextItems]) {
  TextBuilder b(c, out);
  if (layout) layout(plan, g, c, b);
  return b.count();
}

namespace {

// Digits outside a UPC symbol, by their position value: 1 bottom, any other non-zero middle.
void OutsideDigit(TextBuilder& b, const Geometry& g, const TextContext& c, char digit, int position, int left) {
  if (!position) return;
  int m = g.narrow;
  TextItem& t = b.Add(std::string(1, digit), left, left + 7 * m, c.guards ? 4 * m : 5 * m, 0);
  t.leftAligned = true;
  t.transparent = true;
  if (position == 1) {
    if (c.guards) {
      t.top = c.barHeight + b.Band() / 4;
      t.height = b.Band() * 3 / 4;
    }
  } else {
    t.top = c.barHeight / 2;
  }
}

void Code39Family(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b, bool leftAlignedOnLm1) {
  int m = g.narrow;
  TextItem& t = b.Add(p.text, g.symbolStart, g.symbolEnd, 0, 6 * m);
  if (c.lm1) {
    t.step = m < 2 ? t.height * 60 / 100 : 0;
    t.leftAligned = leftAlignedOnLm1;
  }
}

}  // namespace

namespace text {

void Code39(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) { Code39Family(p, g, c, b, true); }

void Code32(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) { Code39Family(p, g, c, b, false); }

void Code93(const Plan& p, const Geometry& g, const TextContext&, TextBuilder& b) {
  int m = g.narrow;
  TextItem& t = b.Add(p.text, 0, g.symbolEnd, 4 * m, 4 * m);
  t.height = b.Band() * 90 / 100;
}

void Codabar(const Plan& p, const Geometry& g, const TextContext&, TextBuilder& b) {
  int m = g.narrow;
  b.Add(p.text, 0, g.symbolEnd, 4 * m, 2 * m).defaultCharset = true;
}

void Interleaved(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow, s = g.symbolStart, e = g.symbolEnd;
  if (c.lm1) {
    b.Add(p.text, s, e, 0, 0).leftAligned = true;
    return;
  }
  b.Add(p.text, s, e, 6 * m, 9 * m / 2);
  if (c.quietSum > 0) {
    b.Add("<", 0, 6 * m, 6 * m, 0).leftAligned = true;
    TextItem& right = b.Add(">", g.end - 6 * m, g.end, 6 * m, 0);
    right.leftAligned = true;
  }
}

void TwoOfFive(const Plan& p, const Geometry& g, const TextContext&, TextBuilder& b) {
  int m = g.narrow;
  b.Add(p.text, 0, g.symbolEnd, 4 * m, m);
}

void IndustrialWide(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow;
  if (c.lm1)
    b.Add(p.text, 0, g.symbolEnd, 0, 0).leftAligned = true;
  else
    b.Add(p.text, 0, g.symbolEnd, 4 * m, m);
}

void Msi(const Plan& p, const Geometry& g, const TextContext&, TextBuilder& b) {
  int m = g.narrow;
  b.Add(p.text, 0, g.symbolEnd, 6 * m, 6 * m);
}

void Code128(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow;
  if (c.lm1)
    b.Add(p.text, g.symbolStart, g.symbolEnd, 0, 0);
  else
    b.Add(p.text, g.symbolStart, g.symbolEnd, 4 * m, 4 * m);
}

void Ean13(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow, s = g.symbolStart;
  const std::string& text = p.text;
  int w = c.lm1 ? 0 : 5 * m, st = c.lm1 ? 0 : m;
  if (c.lm1 && !c.guards) {
    std::string line(1, text[0]);
    line += ' ';
    line.append(text, 1, 6);
    b.Add(std::move(line), s + 3 * m, s + 45 * m, w, st);
  } else {
    int firstBox = c.lm1 ? 5 : 15;
    b.Add(text.substr(0, 1), s - firstBox * m, s, w, st);
    b.Add(text.substr(1, 6), s + 3 * m, s + 45 * m, w, st);
  }
  b.Add(text.substr(7, 6), s + 50 * m, s + 92 * m, w, st);
}

void Ean8(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow, s = g.symbolStart;
  int w = c.lm1 ? 0 : 5 * m, st = c.lm1 ? 0 : m;
  b.Add(p.text.substr(0, 4), s + 3 * m, s + 31 * m, w, st);
  b.Add(p.text.substr(4, 4), s + 36 * m, s + 64 * m, w, st);
}

void UpcA(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow, s = g.symbolStart;
  const std::string& text = p.text;
  if (c.lm1) {
    b.Add(text.substr(0, 1), s - 5 * m, s, 0, 0);
    b.Add(text.substr(1, 5), s + 10 * m, s + 40 * m, 0, 0);
    b.Add(text.substr(6, 5), s + 55 * m, s + 85 * m, 0, 0);
    b.Add(text.substr(11, 1), s + 95 * m, s + 100 * m, 0, 0).leftAligned = true;
    return;
  }
  b.Add(text.substr(1, 5), s + 10 * m, s + 45 * m, 5 * m, m);
  b.Add(text.substr(6, 5), s + 50 * m, s + 85 * m, 5 * m, m);
  OutsideDigit(b, g, c, p.extra[0], c.upcPositions & 0xFF, s - 6 * m);
  OutsideDigit(b, g, c, p.extra[1], (c.upcPositions >> 8) & 0xFF, s + 97 * m);
}

void UpcE(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow, s = g.symbolStart;
  b.Add(p.text, s + 3 * m, s + 45 * m, 5 * m, m);
  OutsideDigit(b, g, c, p.extra[0], c.upcPositions & 0xFF, s - 6 * m);
  OutsideDigit(b, g, c, p.extra[1], (c.upcPositions >> 8) & 0xFF, s + 51 * m);
}

void AddOn(const Plan& p, const Geometry& g, const TextContext&, TextBuilder& b) {
  int m = g.narrow;
  TextItem& t = b.Add(p.text, g.symbolStart + 4 * m, g.symbolEnd, 5 * m, m);
  t.top = 0;
  t.transparent = true;
}

void Ms7(const Plan& p, const Geometry& g, const TextContext& c, TextBuilder& b) {
  int m = g.narrow;
  // Across the outer rectangle, in the inner frame's coordinates.
  int from = -c.frame, to = c.frameOuterLength - c.frame;
  TextItem& t = b.Add(p.text.substr(1, 7), from, to, 5 * m, m);
  t.top = c.barHeight + 3;
  t.transparent = true;
  TextItem& mark = b.Add("M", from + c.frame, to - c.frame, 5 * m, 0);
  mark.top = t.top;
  mark.leftAligned = mark.transparent = true;
  TextItem& ess = b.Add("S", to - c.frame - 5 * m, to - c.frame, 5 * m, 0);
  ess.top = t.top;
  ess.leftAligned = ess.transparent = true;
}

}  // namespace text
}  // namespace bce
