#include "modules/barcode/BarcodeEngine/TextLayout.h"

namespace bce {
namespace {

class Builder {
 public:
  Builder(const TextContext& c, TextItem (&out)[kMaxTextItems]) : c_(c), out_(out) {}

  TextItem& Add(std::string text, int start, int end, int width, int step) {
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
  int Band() const { return c_.across - c_.barHeight; }
  int count() const { return n_; }

 private:
  const TextContext& c_;
  TextItem (&out_)[kMaxTextItems];
  int n_ = 0;
};

// Digits outside a UPC symbol, by their position value: 1 bottom, any other non-zero middle.
void OutsideDigit(Builder& b, const Geometry& g, const TextContext& c, char digit, int position, int left) {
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

}  // namespace

int BuildText(const Plan& p, const Geometry& g, const TextContext& c, TextItem (&out)[kMaxTextItems]) {
  Builder b(c, out);
  int m = g.narrow, s = g.symbolStart, e = g.symbolEnd;
  const std::string& text = p.text;
  switch (p.style) {
    case TextStyle::None:
      break;
    case TextStyle::Code39:
    case TextStyle::Code32: {
      TextItem& t = b.Add(text, s, e, 0, 6 * m);
      if (c.lm1) {
        t.step = m < 2 ? t.height * 60 / 100 : 0;
        t.leftAligned = p.style == TextStyle::Code39;
      }
      break;
    }
    case TextStyle::Code93: {
      TextItem& t = b.Add(text, 0, e, 4 * m, 4 * m);
      t.height = b.Band() * 90 / 100;
      break;
    }
    case TextStyle::Codabar:
      b.Add(text, 0, e, 4 * m, 2 * m).defaultCharset = true;
      break;
    case TextStyle::Interleaved: {
      if (c.lm1) {
        b.Add(text, s, e, 0, 0).leftAligned = true;
        break;
      }
      b.Add(text, s, e, 6 * m, 9 * m / 2);
      if (c.quietSum > 0) {
        b.Add("<", 0, 6 * m, 6 * m, 0).leftAligned = true;
        TextItem& right = b.Add(">", g.end - 6 * m, g.end, 6 * m, 0);
        right.leftAligned = true;
      }
      break;
    }
    case TextStyle::Industrial:
    case TextStyle::Matrix:
      b.Add(text, 0, e, 4 * m, m);
      break;
    case TextStyle::IndustrialWide:
      if (c.lm1) b.Add(text, 0, e, 0, 0).leftAligned = true;
      else b.Add(text, 0, e, 4 * m, m);
      break;
    case TextStyle::Msi:
      b.Add(text, 0, e, 6 * m, 6 * m);
      break;
    case TextStyle::Code128:
      if (c.lm1) b.Add(text, s, e, 0, 0);
      else b.Add(text, s, e, 4 * m, 4 * m);
      break;
    case TextStyle::Ean13: {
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
      break;
    }
    case TextStyle::Ean8: {
      int w = c.lm1 ? 0 : 5 * m, st = c.lm1 ? 0 : m;
      b.Add(text.substr(0, 4), s + 3 * m, s + 31 * m, w, st);
      b.Add(text.substr(4, 4), s + 36 * m, s + 64 * m, w, st);
      break;
    }
    case TextStyle::UpcA:
      if (c.lm1) {
        b.Add(text.substr(0, 1), s - 5 * m, s, 0, 0);
        b.Add(text.substr(1, 5), s + 10 * m, s + 40 * m, 0, 0);
        b.Add(text.substr(6, 5), s + 55 * m, s + 85 * m, 0, 0);
        b.Add(text.substr(11, 1), s + 95 * m, s + 100 * m, 0, 0).leftAligned = true;
        break;
      }
      b.Add(text.substr(1, 5), s + 10 * m, s + 45 * m, 5 * m, m);
      b.Add(text.substr(6, 5), s + 50 * m, s + 85 * m, 5 * m, m);
      OutsideDigit(b, g, c, p.extra[0], c.upcPositions & 0xFF, s - 6 * m);
      OutsideDigit(b, g, c, p.extra[1], (c.upcPositions >> 8) & 0xFF, s + 97 * m);
      break;
    case TextStyle::UpcE:
      b.Add(text, s + 3 * m, s + 45 * m, 5 * m, m);
      OutsideDigit(b, g, c, p.extra[0], c.upcPositions & 0xFF, s - 6 * m);
      OutsideDigit(b, g, c, p.extra[1], (c.upcPositions >> 8) & 0xFF, s + 51 * m);
      break;
    case TextStyle::AddOn: {
      TextItem& t = b.Add(text, s + 4 * m, e, 5 * m, m);
      t.top = 0;
      t.transparent = true;
      break;
    }
    case TextStyle::Ms7: {
      // Across the outer rectangle, in the inner frame's coordinates.
      int from = -c.frame, to = c.frameOuterLength - c.frame;
      TextItem& t = b.Add(text.substr(1, 7), from, to, 5 * m, m);
      t.top = c.barHeight + 3;
      t.transparent = true;
      TextItem& mark = b.Add("M", from + c.frame, to - c.frame, 5 * m, 0);
      mark.top = t.top;
      mark.leftAligned = mark.transparent = true;
      TextItem& ess = b.Add("S", to - c.frame - 5 * m, to - c.frame, 5 * m, 0);
      ess.top = t.top;
      ess.leftAligned = ess.transparent = true;
      break;
    }
  }
  return b.count();
}

}  // namespace bce
