// The box's text into the logo's pixels: the control's document drawn off-screen at one
// pixel per image pixel, without antialiasing, into the work image; black and white through
// a grey threshold of 200. The zoomed box gets a caret of the view's own.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "logoeditor/Guarded.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/LogoView.h"
#include "logoeditor/TextEditControl.h"
#include "logoeditor/TextTool.h"

namespace logo {
namespace {

constexpr int kGreyThreshold = 200;

// The visual lines of a laid-out document, top to bottom: their text and top.
struct VisualLine {
  QTextBlock block;
  QTextLine line;
  qreal top;
};
std::vector<VisualLine> VisualLinesOf(QTextDocument& doc) {
  std::vector<VisualLine> lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
    QTextLayout* layout = b.layout();
    for (int i = 0; i < layout->lineCount(); ++i) lines.push_back({b, layout->lineAt(i), top + layout->lineAt(i).y()});
    if (layout->lineCount() == 0) lines.push_back({b, QTextLine(), top});
  }
  return lines;
}

}  // namespace

QImage TextTool::WorkArea(int left, int top, int w, int h) const {
  const LogoImage& m = view_.Model();
  QImage area(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int ix = left + x, iy = top + y;
      QRgb px = qRgb(255, 255, 255);
      if (ix >= 0 && iy >= 0 && ix < m.Width() && iy < m.Height()) {
        if (m.BlackWhite()) {
          px = LogoImage::BlackAt(m.Work(), m.Width(), m.Height(), ix, iy) ? qRgb(0, 0, 0) : px;
        } else {
          const std::uint32_t c = LogoImage::ColourAt(m.Work(), m.Width(), m.Height(), ix, iy);
          px = qRgb(int(c >> 16) & 0xFF, int(c >> 8) & 0xFF, int(c) & 0xFF);
        }
      }
      area.setPixel(x, y, px);
    }
  return area;
}

void TextTool::PutPixel(int x, int y, QRgb px) {
  LogoImage& m = view_.Model();
  if (x < 0 || y < 0 || x >= m.Width() || y >= m.Height()) return;
  if (m.BlackWhite()) {
    const int grey = (qRed(px) + qGreen(px) + qBlue(px)) / 3;
    m.SetBWPixel(x, y, 1, grey < kGreyThreshold);
  } else {
    LogoImage::SetColourAt(m.Work(), m.Width(), m.Height(), x, y,
                           std::uint32_t(qRed(px)) << 16 | std::uint32_t(qGreen(px)) << 8 | std::uint32_t(qBlue(px)));
  }
}

QImage TextTool::Render(int cw, int ch, const QImage& under) const {
  QImage picture(std::max(cw, 1), std::max(ch, 1), QImage::Format_RGB32);
  const COLORREF back = textBack_;
  if (transparent_ && !under.isNull()) {
    picture = under.copy(0, 0, picture.width(), picture.height());
  } else {
    picture.fill(QColor(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF)));
  }
  const std::unique_ptr<QTextDocument> doc = LaidOut();
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.translate(TextEditControl::kTextLeft, 0);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(
      QPalette::Text, QColor(int(textColor_ & 0xFF), int((textColor_ >> 8) & 0xFF), int((textColor_ >> 16) & 0xFF)));
  context.clip = QRectF(0, 0, cw, ch);
  doc->documentLayout()->draw(&p, context);
  return picture;
}

// Where the caret stands: the column counted on the last line's text, the row moved by the
// arrow keys, both kept within the text; removed when it falls outside the box.
void TextTool::PlaceCaret(int n, int zf, int l, int t, int r, int b, bool& show) {
  const std::unique_ptr<QTextDocument> doc = LaidOut();
  const std::vector<VisualLine> lines = VisualLinesOf(*doc);
  if (lines.empty()) return;
  const VisualLine& last = lines.back();
  const int chars = last.line.isValid() ? last.line.textLength() : 0;
  // the line as the control hands it, with its end mark
  const int len = chars + 1;
  const int column = std::clamp(len - 1 + caretRight_ - caretLeft_, 0, len - 1);
  const int row = std::clamp(n - 1 + caretDown_ - caretUp_, 0, n - 1);
  const int start = last.line.isValid() ? last.line.textStart() : 0;
  const int w1 = last.line.isValid() ? int(last.line.cursorToX(start + column) - last.line.cursorToX(start)) : 0;
  const int w2 = last.line.isValid() ? int(last.line.cursorToX(start + chars) - last.line.cursorToX(start)) : 0;
  const ScrollPoint sc = view_.Scroller().GetScrollPosition();
  if ((w2 + l) * zf < r * zf && (sizeGM_.height() * row + t) * zf < b * zf)
    caretAt_ = QPoint((w1 + l) * zf - sc.x + 2, (sizeGM_.height() * row + t) * zf - sc.y);
  else
    show = false;
}

void TextTool::UpdateRichEdit(bool showCaret, bool fromTextBar, bool deferCaret) {
  const int zf = Zoom();
  bool show = true;
  Guarded(state_.log, "Text into Image UpdateRichEdit failed", [&] {
    DragState& d = view_.Drag();
    const RECT s = d.selection;
    const int l = s.left, t = s.top, r = s.right, b = s.bottom;
    ApplyTextFormat(fromTextBar);
    const int cw = edit_->width(), ch = edit_->height();
    const ScrollPoint sc = view_.Scroller().GetScrollPosition();
    caretAt_ = QPoint((l + 1) * zf - sc.x, t * zf - sc.y);
    caretHeight_ = sizeGM_.height() * zf;
    MeasureLines(LineFont(fontName_));
    const int n = LineCount();
    QImage picture;
    Guarded(
        state_.log, [&] { return ZoomLine("Inserting text into Image of zoom %d failed\n", zf); },
        [&] {
          const std::unique_ptr<QTextDocument> doc = LaidOut();
          const std::vector<VisualLine> lines = VisualLinesOf(*doc);
          // the control's line pitch: the top of its second line, none with one line
          const int pitch = lines.size() > 1 ? int(std::ceil(lines[1].top)) : 0;
          sizeGM_.setHeight(pitch);
          if (pitch != 0) boxLines_ = (b - t) / pitch;
          PlaceCaret(std::max(n, 1), zf, l, t, r, b, show);
          if (!showCaret) show = false;
          picture = Render(cw, ch, WorkArea(r - std::min(r - l, cw), t, cw, ch));
        });
    Guarded(
        state_.log, [&] { return ZoomLine("Updating buffers for text into Image of zoom %d failed\n", zf); },
        [&] {
          if (picture.isNull()) return;
          const int rows = std::min(b - t, ch), cols = std::min(r - l, cw);
          for (int j = 0; j < rows; ++j)
            for (int k = cols - 1; k >= 0; --k) PutPixel(r - cols + k, t + j, picture.pixel(k, j));
        });
    ShowWork();
    d.textFrame = true;
    view_.RedrawView();
  });
  DragState& d = view_.Drag();
  caretPending_ = false;
  if (!show) {
    d.caretShown = false;
  } else if (!deferCaret) {
    d.caretShown = true;
    d.caretAt = caretAt_;
    d.caretHeight = caretHeight_;
  } else {
    caretPending_ = true;
  }
  view_.RedrawView();
}

void TextTool::TextSave() {
  const int zf = Zoom();
  Guarded(
      state_.log, [&] { return ZoomLine("Text save of zoom %d failed", zf); },
      [&] {
        if (edit_->document()->isEmpty()) return;
        const RECT& s = view_.Drag().selection;
        const int l = std::min(s.left, s.right), r = std::max(s.left, s.right);
        const int t = std::min(s.top, s.bottom), b = std::max(s.top, s.bottom);
        const int cw = edit_->width(), ch = edit_->height();
        LogoImage& m = view_.Model();
        m.CopyImageToWork();
        // the control's right edge meets the box's right edge
        const QImage picture = Render(cw, ch, WorkArea(r - cw, t, cw, ch));
        for (int y = t; y < b; ++y)
          for (int x = r - 1; x >= l; --x) {
            const int cx = cw - (r - x), cy = y - t;
            const bool inside = cx >= 0 && cy >= 0 && cx < picture.width() && cy < picture.height();
            PutPixel(x, y, inside ? picture.pixel(cx, cy) : qRgb(255, 255, 255));
          }
        m.CopyWorkToImage();
        ShowImage();
      });
}

}  // namespace logo
