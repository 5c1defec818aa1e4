// The rulers along the top and left edges of a label view: their sizes from the view's font
// metrics, the step of their ticks at the view's scale, and their drawing in millimetres or
// inches. Numbers that would overlap the one before are left out; the ticks stay.
#pragma once
#include <QColor>
#include <QRect>

#include <vector>

class QFontMetrics;
class QPainter;

namespace designer {

class LabelRuler {
 public:
  // The sizes for the font; both 0 when the ruler is off.
  void ResetMetrics(bool shown, const QFontMetrics& metrics);
  int LeftWidth() const { return left_; }
  int TopHeight() const { return top_; }
  bool Shown() const { return shown_; }

  // The tick step in label units (tenths of a millimetre, or hundredths of an inch) for a
  // scale of `pixelsPerTenth` pixels per tenth of a millimetre.
  static int MinorStep(bool metric, double pixelsPerTenth);

  struct Layout {
    QRect client;           // the view's client area
    QPoint labelOrigin;     // the pixel of the label's corner (scrolled)
    double pixelsPerTenth;  // scale along the label
    int labelEndX;          // the label's width in tenths of a millimetre (the front page's)
    int labelEndY;
    int backStartX = -1;    // a back page shown beside the front one: where it begins
    bool metric = true;
    QColor background;
  };
  // Draws both strips; the numbers drawn are kept for the tests.
  void Draw(QPainter& painter, const Layout& layout);
  const std::vector<int>& TopNumbers() const { return topNumbers_; }
  const std::vector<int>& LeftNumbers() const { return leftNumbers_; }

 private:
  void DrawTop(QPainter& p, const Layout& l, int startTenths, int endTenths, int originX);
  void DrawLeft(QPainter& p, const Layout& l);

  bool shown_ = false;
  int left_ = 0, top_ = 0;
  int textTop_ = 0, height_ = 0, maxCharWidth_ = 0;
  static constexpr int kInset = 15;
  std::vector<int> topNumbers_, leftNumbers_;
};

}  // namespace designer
