#include "logoeditor/SelectionTool.h"

#include <QApplication>
#include <QClipboard>
#include <algorithm>
#include <string>

#include "logoeditor/Guarded.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/LogoView.h"

namespace logo {
namespace {

constexpr std::uint32_t kRegionWhite = 0xFFFFFF;

bool InsideRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

std::string FailedAtZoom(const char* what, int zf) { return std::string(what) + std::to_string(zf) + " failed\n"; }

}  // namespace

QPoint SelectionTool::Snapped(int x, int y, int zf) const {
  const ScrollPoint scroll = view_.Scroller().GetScrollPosition();
  x += scroll.x, y += scroll.y;
  if (zf > 1) x -= x % zf, y -= y % zf;
  return {x, y};
}

std::uint32_t SelectionTool::WorkPixel(int x, int y) const {
  const LogoImage& m = view_.Model();
  if (m.BlackWhite()) return LogoImage::BlackAt(m.Work(), m.Width(), m.Height(), x, y) ? 0 : kRegionWhite;
  return LogoImage::ColourAt(m.Work(), m.Width(), m.Height(), x, y);
}

void SelectionTool::SetWorkPixel(int x, int y, std::uint32_t rgb) {
  LogoImage& m = view_.Model();
  if (m.BlackWhite())
    m.SetBWPixel(x, y, 1, rgb == 0);
  else
    LogoImage::SetColourAt(m.Work(), m.Width(), m.Height(), x, y, rgb);
}

std::uint32_t& SelectionTool::Region(int c, int r) {
  LogoImage& m = view_.Model();
  auto& store = m.BlackWhite() ? m.regionBW : m.regionColour;
  return reinterpret_cast<std::uint32_t&>(store[std::size_t(c) * m.Height() + r]);
}

// The region at (left, top) into the work buffer, cut to the buffer and to (right, bottom).
void SelectionTool::Place(int left, int top, int right, int bottom) {
  const LogoImage& m = view_.Model();
  const DragState& d = view_.Drag();
  const bool bw = m.BlackWhite();
  for (int y = std::max(top, 0); y < std::min({top + d.regionHeight, m.Height(), bottom}); ++y)
    for (int x = std::min({left + d.regionWidth, m.Width(), right}) - 1; x >= std::max(left, 0); --x) {
      const std::uint32_t v = Region(x - left, y - top);
      SetWorkPixel(x, y, bw ? (v == 0 ? 0 : kRegionWhite) : v);
    }
}

void SelectionTool::WhitenInImage(const RECT& r) {
  LogoImage& m = view_.Model();
  auto& image = m.Image();
  for (int y = std::max(int(r.top), 0); y < std::min(int(r.bottom), m.Height()); ++y)
    for (int x = std::max(int(r.left), 0); x < std::min(int(r.right), m.Width()); ++x)
      if (m.BlackWhite())
        image[std::size_t(m.Height() - 1 - y) * m.Width() / 8 + std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
      else
        LogoImage::SetColourAt(image, m.Width(), m.Height(), x, y, kRegionWhite);
}

void SelectionTool::Capture(int left, int top, int width, int height) {
  const bool bw = view_.Model().BlackWhite();
  for (int r = 0; r < height; ++r)
    for (int c = width - 1; c >= 0; --c) {
      const std::uint32_t v = WorkPixel(left + c, top + r);
      Region(c, r) = bw ? (v == 0 ? 0u : 1u) : v;
    }
}

void SelectionTool::CreateClipImage() {
  DragState& d = view_.Drag();
  d.canCopy = d.canCut = true;
  const bool bw = view_.Model().BlackWhite();
  clip_ = QImage(d.regionWidth, d.regionHeight, QImage::Format_RGB32);
  for (int r = 0; r < d.regionHeight; ++r)
    for (int c = 0; c < d.regionWidth; ++c) {
      const std::uint32_t v = Region(c, r);
      clip_.setPixel(c, r, 0xFF000000u | (bw ? (v == 0 ? 0u : kRegionWhite) : v));
    }
  d.clipPending = true;
}

// The committed logo at its own width.
QImage SelectionTool::WholeLogo() const {
  const LogoImage& m = view_.Model();
  QImage out(m.BlackWhite() ? m.LogoWidth() : m.Width(), m.Height(), QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const std::uint32_t v = m.BlackWhite()
                                  ? (LogoImage::BlackAt(m.Image(), m.Width(), m.Height(), x, y) ? 0 : kRegionWhite)
                                  : LogoImage::ColourAt(m.Image(), m.Width(), m.Height(), x, y);
      out.setPixel(x, y, 0xFF000000u | v);
    }
  return out;
}

void SelectionTool::ShowWork() {
  view_.Model().LoadLogoBitmap(std::as_const(view_.Model()).Work());
  view_.RedrawView();
}

void SelectionTool::ShowImage() {
  view_.Model().LoadLogoBitmap(std::as_const(view_.Model()).Image());
  view_.RedrawView();
}

void SelectionTool::SelectDown(int x, int y, int zf) {
  Guarded(
      state_.log, [zf] { return FailedAtZoom("LBDownSelectDraw zoom ", zf); },
      [&] {
        DragState& d = view_.Drag();
        LogoImage& m = view_.Model();
        if (d.buttonDown || zf < 1) return;
        if (!d.selectionActive) {
          if (view_.greyScale || x >= m.LogoWidth() * zf || y >= m.Height() * zf) return;
          view_.RedrawView();
          d.dragStart = Snapped(x, y, zf);
          d.buttonDown = true;
          return;
        }
        d.marquee = false;
        d.dragStart = Snapped(x, y, zf);
        if (InsideRect(d.selection, d.dragStart.x() / zf, d.dragStart.y() / zf)) {
          if (d.regionNotLifted) {
            WhitenInImage(d.selection);
            view_.RedrawView();
            d.regionNotLifted = false;
          }
          d.buttonDown = true;
          d.textFrame = false;
          return;
        }
        // a press outside ends the selection: the region stays where it floats
        d.selectionActive = false;
        m.CopyImageToWork();
        if (d.regionPending) {
          UpdateBufferWithSelectedRegion();
          d.regionPending = false;
        }
        d.marquee = false;
        view_.SaveBitmapInfo();
        view_.RedrawView();
        clip_ = QImage();
        d.clipPending = false;
        d.canCopy = d.canCut = false;
        d.buttonDown = true;
        d.textFrame = false;
      });
}

void SelectionTool::SelectMove(int x, int y, int zf) {
  Guarded(
      state_.log, [zf] { return FailedAtZoom("LBMouseMoveSelectDraw zoom ", zf); },
      [&] {
        DragState& d = view_.Drag();
        LogoImage& m = view_.Model();
        if (zf < 1 || !d.buttonDown) return;
        if (d.selectionActive) {
          view_.viewport()->setCursor(Qt::SizeAllCursor);
          d.dragCurrent = Snapped(x, y, zf);
          const int dx = (d.dragCurrent.x() - d.dragStart.x()) / zf, dy = (d.dragCurrent.y() - d.dragStart.y()) / zf;
          Place(int(d.selection.left) + dx, int(d.selection.top) + dy, m.Width(), m.Height());
          ShowWork();
          return;
        }
        if (view_.greyScale) return;
        const QPoint p = Snapped(x, y, zf);
        d.dragCurrent = {std::min(p.x(), m.LogoWidth() * zf - 1), std::min(p.y(), m.Height() * zf - 1)};
        const QPoint a = d.dragStart / zf, c = QPoint(d.dragCurrent.x() / zf, d.dragCurrent.y() / zf);
        const int left = std::min(a.x(), c.x()), right = std::max(a.x(), c.x());
        const int top = std::min(a.y(), c.y()), bottom = std::max(a.y(), c.y());
        // the band's dashed outline, every other pixel
        const std::uint32_t ink = m.BlackWhite() ? 0 : 0x0000FF;
        for (int i = left; i <= right; ++i)
          if ((i - left) % 2 == 0) SetWorkPixel(i, top, ink), SetWorkPixel(i, bottom, ink);
        for (int i = top; i <= bottom; ++i)
          if ((i - top) % 2 == 0) SetWorkPixel(left, i, ink), SetWorkPixel(right, i, ink);
        ShowWork();
      });
}

void SelectionTool::SelectUp(int x, int y, int zf) {
  Guarded(
      state_.log, [zf] { return FailedAtZoom("SelectDrawUp of zoom ", zf); },
      [&] {
        DragState& d = view_.Drag();
        LogoImage& m = view_.Model();
        if (!d.buttonDown || zf < 1) return;
        if (d.selectionActive) {
          // released anywhere, even outside the logo, the region floats where it was dragged
          m.CopyImageToWork();
          d.dragCurrent = Snapped(x, y, zf);
          const int dx = (d.dragCurrent.x() - d.dragStart.x()) / zf, dy = (d.dragCurrent.y() - d.dragStart.y()) / zf;
          const int left = int(d.selection.left) + dx, top = int(d.selection.top) + dy;
          Place(left, top, m.Width(), m.Height());
          d.selection =
              RECT{left, top, std::min(left + d.regionWidth, m.Width()), std::min(top + d.regionHeight, m.Height())};
          d.regionPending = d.marquee = true;
          d.buttonDown = false;
          ShowWork();
          return;
        }
        view_.RedrawView();
        const QPoint p = Snapped(x, y, zf);
        d.dragCurrent = {std::min(p.x(), m.LogoWidth() * zf), std::min(p.y(), m.Height() * zf)};
        if (d.dragCurrent.x() == d.dragStart.x() || d.dragCurrent.y() == d.dragStart.y()) {
          d.buttonDown = false;
          return;
        }
        m.CopyImageToWork();
        const QPoint a = d.dragStart / zf, c = QPoint(d.dragCurrent.x() / zf, d.dragCurrent.y() / zf);
        const int left = std::min(a.x(), c.x()), top = std::min(a.y(), c.y());
        d.regionWidth = std::abs(d.dragCurrent.x() - d.dragStart.x()) / zf;
        d.regionHeight = std::abs(d.dragCurrent.y() - d.dragStart.y()) / zf;
        Capture(left, top, d.regionWidth, d.regionHeight);
        d.selection = RECT{left, top, left + d.regionWidth, top + d.regionHeight};
        d.selectionActive = d.marquee = true;
        d.regionPending = false;
        ShowWork();
        d.regionNotLifted = true;
        CreateClipImage();
        d.buttonDown = false;
      });
}

void SelectionTool::UpdateBufferWithSelectedRegion() {
  Guarded(state_.log, "UpdateBufferWithSelectedRegion failed\n", [&] {
    DragState& d = view_.Drag();
    Place(int(d.selection.left), int(d.selection.top), int(d.selection.right), int(d.selection.bottom));
    d.selection = RECT{};
  });
}

void SelectionTool::SaveAndRemoveSelectedRegion() {
  Guarded(state_.log, "SaveAndRemoveSelectedRegion failed\n", [&] {
    DragState& d = view_.Drag();
    if (!d.marquee || (clip_.isNull() && !d.clipPending)) return;
    UpdateBufferWithSelectedRegion();
    view_.Model().CopyWorkToImage();
    d.marquee = false;
    ShowImage();
    clip_ = QImage();
    d.clipPending = false;
  });
}

void SelectionTool::CopySelectedRegion() {
  Guarded(state_.log, "CopySelectedRegion failed\n", [&] {
    LogoImage& m = view_.Model();
    DragState& d = view_.Drag();
    m.CopyWorkToImage();
    if (clip_.isNull()) {
      clip_ = WholeLogo();
      if (!m.BlackWhite()) d.selection = RECT{0, 0, m.LogoWidth(), m.Height()};
    }
    QApplication::clipboard()->setImage(clip_);
    clip_ = QImage();
    d.clipPending = false;
  });
}

void SelectionTool::CutCopySelectedRegion() {
  Guarded(state_.log, "CutCopySelectedRegion failed\n", [&] {
    LogoImage& m = view_.Model();
    DragState& d = view_.Drag();
    if (clip_.isNull()) {
      clip_ = WholeLogo();
      d.selection = RECT{0, 0, m.Width(), m.Height()};
    }
    QApplication::clipboard()->setImage(clip_);
    clip_ = QImage();
    d.clipPending = false;
    WhitenInImage(d.selection);
    m.CopyImageToWork();
    d.selection = RECT{};
    d.marquee = false;
    ShowImage();
  });
}

void SelectionTool::PasteSelectedRegion() {
  Guarded(
      state_.log, [this] { return FailedAtZoom("PasteSelectedRegion of zoom ", view_.GetZoomFactor()); },
      [&] {
        LogoImage& m = view_.Model();
        if (!clip_.isNull() || view_.Drag().clipPending) UpdateBufferWithSelectedRegion();
        m.CopyWorkToImage();
        ShowWork();
        Paste(QApplication::clipboard()->image(), true);
      });
}

void SelectionTool::PasteImage(const QImage& image) {
  Guarded(
      state_.log, [this] { return FailedAtZoom("PasteSelectedRegion of zoom ", view_.GetZoomFactor()); },
      [&] { Paste(image, false); });
}

void SelectionTool::Paste(const QImage& source, bool fromClipboard) {
  LogoImage& m = view_.Model();
  DragState& d = view_.Drag();
  d.regionNotLifted = false;
  if (source.isNull()) return;
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  d.regionWidth = std::min(image.width(), m.LogoWidth());
  d.regionHeight = std::min(image.height(), m.Height());
  state_.SetCurrentTool(kToolSelect);
  // the work buffer shows what lies under the region; the image keeps it
  m.CopyImageToWork();
  for (int r = 0; r < d.regionHeight; ++r)
    for (int c = d.regionWidth - 1; c >= 0; --c) {
      const QRgb px = image.pixel(c, r);
      std::uint32_t v = px & 0xFFFFFF;
      if (m.BlackWhite()) {
        const bool black = (qRed(px) + qGreen(px) + qBlue(px)) / 3 < 128;
        Region(c, r) = black ? 0 : 1;
        v = black ? 0 : kRegionWhite;
      } else {
        Region(c, r) = v;
      }
      SetWorkPixel(c, r, v);
    }
  d.selectionActive = true;
  d.selection = RECT{0, 0, d.regionWidth, d.regionHeight};
  d.marquee = true;
  if (fromClipboard) {
    CreateClipImage();
  } else {
    clip_ = image.copy(0, 0, d.regionWidth, d.regionHeight);
    d.clipPending = true;
  }
  ShowWork();
  view_.InvalidateAll();
  d.selectAll = false;
  d.regionPending = true;
}

void SelectionTool::DeleteSelectedRegion() {
  Guarded(state_.log, "DeleteSelectedRegion failed\n", [&] {
    DragState& d = view_.Drag();
    WhitenInImage(d.selection);
    view_.Model().CopyImageToWork();
    d.marquee = false;
    d.selection = RECT{};
    ShowImage();
  });
}

void SelectionTool::EscapeSelectedRegion() {
  Guarded(state_.log, "EscapeSelectedRegion failed\n", [&] {
    UpdateBufferWithSelectedRegion();
    view_.Model().CopyWorkToImage();
    view_.Drag().marquee = false;
    ShowImage();
  });
}

void SelectionTool::SelectAll() {
  Guarded(
      state_.log, [this] { return FailedAtZoom("SelectAll of zoom ", view_.GetZoomFactor()); },
      [&] {
        LogoImage& m = view_.Model();
        DragState& d = view_.Drag();
        state_.SetCurrentTool(kToolSelect);
        if (!clip_.isNull() || d.clipPending) UpdateBufferWithSelectedRegion();
        m.CopyWorkToImage();
        Capture(0, 0, m.Width(), m.Height());
        d.selection = RECT{0, 0, m.LogoWidth(), m.Height()};
        d.regionWidth = m.LogoWidth();
        d.regionHeight = m.Height();
        clip_ = QImage();
        d.clipPending = false;
        d.marquee = true;
        ShowWork();
        d.selectAll = d.canCopy = d.canCut = true;
      });
}

void SelectionTool::ClearAll() {
  LogoImage& m = view_.Model();
  std::fill(m.Work().begin(), m.Work().end(), std::uint8_t(0xFF));
  m.CopyWorkToImage();
  ShowWork();
}

}  // namespace logo
