// The editing view: owns the logo's pixels while a run lasts, paints them at the run's
// zoom with the grid and the grey-tone preview, and scrolls them with its scroll helper.
#pragma once
#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>
#include <optional>

#include "logoeditor/EditorState.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/ScrollAssist.h"

class QDialog;
class QMouseEvent;
class QPainter;

namespace logo {

// What the drag and selection tools leave for the painter to read (set by those tools).
struct DragState {
  bool buttonDown = false;
  QPoint dragStart, dragCurrent;  // zoomed coordinates
  bool selectionActive = false, regionNotLifted = false, regionPending = false;
  bool marquee = false, textFrame = false;
  RECT selection{};  // image pixels
  int regionWidth = 0, regionHeight = 0;
  bool selectAll = false;   // the whole logo was marked by Select All
  bool clipPending = false; // a pasted region floats and is not in the image yet
  bool canCopy = false, canCut = false, canPaste = false;  // what Edit offers
  // the view's own caret in an open zoomed text box: client position and height
  bool caretShown = false;
  QPoint caretAt;
  int caretHeight = 0;
};

class LogoView : public QAbstractScrollArea, public ViewSeam, private ScrollTarget {
 public:
  // Builds the model from the run's input at once, as the window's creation does.
  explicit LogoView(EditorState& state, QWidget* parent = nullptr);
  ~LogoView() override;

  LogoImage& Model() { return model_; }
  CScrollAssist& Scroller() { return scroller_; }
  DragState& Drag() { return drag_; }

  int GetZoomFactor() const { return ZoomFactor(state_.drawing.zoomPercent); }
  // The display scale of the zoom: p / 100 up to 100 %, the zoom factor above.
  double DisplayScale() const;
  QPoint ScrollPosition() const { return scroll_; }

  // ---- model ----
  void SaveBitmapInfo();
  void RedrawView();
  // Save and Return: the logo is prepared for the caller and kept at the end.
  void SaveCurrImage();
  bool SaveAndReturn() const { return saveAndReturn_; }

  // ---- painting ----
  void UpdateImage(QPainter& painter);
  void OnToggleGrid() { grid_ = ~grid_; }
  bool Grid() const { return grid_ != 0; }
  bool greyScale = false;      // set while the frame's grey-scale pane is open
  bool restoreColors = false;  // the next paint brings the colours back
  bool rezoom = false;         // the enlarged pictures are rebuilt at the next paint
  // The enlarged picture last put on the screen by the grid painters (null before).
  const QImage& ZoomPicture() const { return zoomWork_; }

  // ---- scrolling ----
  void OnHScroll(int code, int pos = 0);
  void OnVScroll(int code, int pos = 0);

  // ---- small handlers ----
  void OnToggleTools() { toolsPane_ = toolsPane_ == 0 ? 1 : 0; }
  bool OnUpdateTools() const { return toolsPane_ != 0; }

  // ---- picture commands ----
  void OnPictureAttributies();
  void OnPictureInvertcolors();
  void OnPictureClearimage();

  // ---- tool dispatch (client coordinates) ----
  void OnLButtonDown(QPoint at);
  void OnMouseMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void OnLButtonUp(QPoint at);
  // Where the eraser's square is drawn (client coordinates), when it is.
  const std::optional<QPoint>& EraserBox() const { return eraserBox_; }

  void InvalidateAll() override;

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  // A close request: a changed logo is asked about first, and saved on Yes.
  void closeEvent(QCloseEvent*) override;
  // The eraser hides the pointer over the view; these bring it back once the pointer or
  // the view has left (the frame runs a timer on the view while the eraser is chosen).
  void moveEvent(QMoveEvent*) override;
  void timerEvent(QTimerEvent*) override;
  void scrollContentsBy(int, int) override {}

 private:
  int OnCreate();
  void InitializeBitmapInfo();
  void AddGridPicture(QPainter& painter);
  void ConvertIntoGrayToneImage();
  void PreviewTones();
  void PaintPlain(QPainter& painter, double s);
  void PaintFrames(QPainter& painter, double s);
  void OnScroll(ScrollBar bar, int code, int pos);
  void OnBarAction(ScrollBar bar, int action);
  void PaintEraserBox(QPainter& painter);
  void PaintCaret(QPainter& painter);

  // the tools' strokes (ToolStrokes.cpp); points are client coordinates
  QPoint Snapped(QPoint at, int zf) const;
  QPoint Limited(QPoint zoomed, int zf) const;
  void StrokeDown(int tool, QPoint at, int zf);
  void StrokeMove(int tool, QPoint at, int zf, int style);
  void StrokeUp(int tool, QPoint at, int zf, int style);
  void LineDown(QPoint at, int zf, bool resetCurrent);
  void FreehandDown(QPoint at, int zf, COLORREF c);
  void FreehandStep(QPoint at, int zf, COLORREF c, bool last);
  void ShowWork();
  void ShowEraser(std::optional<QPoint> at);

  // ScrollTarget on the view's own bars and viewport
  bool Exists() const override { return true; }
  ScrollSize ClientSizeWithBars() const override;
  int BarPosition(ScrollBar bar) const override;
  int TrackPosition(ScrollBar bar) const override;
  void SetBar(ScrollBar bar, int last, int page, int pos) override;
  void SetBarPosition(ScrollBar bar, int pos) override;
  void ScrollContent(int dx, int dy) override;
  void RepaintParent() override;

  EditorState& state_;
  LogoImage model_;
  CScrollAssist scroller_;
  DragState drag_;
  QPoint scroll_;
  int lastZoom_ = 1;
  int grid_ = 0;
  int toolsPane_ = 1;
  bool saveAndReturn_ = false;
  bool painting_ = false, updatingBars_ = false;
  QImage zoomBits_, zoomWork_;  // committed enlarged picture with grid, and the one shown
  // What the committed picture was built from: pixels, buffer and factor.
  std::uint64_t zoomVersion_ = ~std::uint64_t(0);
  bool zoomFromWork_ = false;
  int zoomFactor_ = 0;
  QImage shown_, plain_;        // the shown bitmap, and it enlarged for the plain path
  std::uint64_t shownVersion_ = ~std::uint64_t(0), plainVersion_ = ~std::uint64_t(0);
  double plainScale_ = 0;
  std::optional<QPoint> eraserBox_;
  std::unique_ptr<QDialog> attributes_;
};

}  // namespace logo
