// The label editing window of a document: the whole label without its selected fields is
// drawn once through the drawing layer into a cached picture, which scrolling and mouse
// work only copy; the selected fields are drawn into a layer of their own and laid over it
// slightly translucent. Rulers along the top and left edges; scroll bars appear when the
// label no longer fits (the horizontal one first); the thumb scrolls while it is dragged,
// the wheel scrolls and Ctrl and the wheel zoom. A 100 ms timer drives the automatic save.
#pragma once
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QImage>

#include <string>

#include "designer/shell/LabelRuler.h"
#include "designer/shell/LabelViewClipboard.h"
#include "engine/core/view/LabelView.h"

class CLabel;

namespace designer {

class COVNDoc;
class LabelViewEditing;

// The sides a two-sided label's view shows: both pages side by side (the back page to the
// right of the front page), or the back page alone (new fields then go on the back).
bool ShowsBothSides(const CLabel& label);
bool ShowsBackOnly(const CLabel& label);

class COVNView : public QAbstractScrollArea, public IViewWindow {
 public:
  COVNView(COVNDoc& doc, QWidget* parent = nullptr);
  ~COVNView() override;

  COVNDoc& Document() const { return doc_; }
  CLabel* Label() const { return label_; }
  ClipState& Clip() { return clip_; }
  // A point of the viewport in label units as the view shows the label (before its turn).
  POINT ViewToLabel(QPoint viewportPoint) const;
  // The label alone, all fields drawn, on white: the picture of the label commands.
  QImage LabelImage();
  void BindLabel(CLabel* label);
  // The label changed: the cached picture is drawn again at the next paint.
  void LabelChanged();
  // The selection changed: only the layer of the selected fields is drawn again.
  void SelectionChanged();
  // The layer of the selected fields drawn now, as they stand, and kept until the next change.
  void DrawSelectedNow();
  // The layer of the selected fields as the view shows it (transparent where none is drawn).
  const QImage& SelectedLayer() const { return layer_; }
  void TitleChanged(const std::u16string& title);
  // The label's corner lies this many pixels into the cached picture.
  int Margin() const { return kMargin; }
  RECT ClientRect() const override;

  // 0 actual size, else that zoom factor (1 to 8).
  void SetZoom(int factor);
  int Zoom() const { return zoom_; }
  // The view rotation in quarter turns (0 to 3).
  void SetViewRotation(int quarterTurns);
  // The ruler on or off, in millimetres or inches.
  void SetRuler(bool shown, bool metric);
  const LabelRuler& Ruler() const { return ruler_; }
  // The ruler's unit: millimetres, or inches with [VIEW] Metric=0.
  bool Metric() const { return metric_; }
  // The label's picture size in pixels at the current scale (margins included).
  QSize LabelPixels() const { return labelPixels_; }
  double PixelsPerTenth() const;
  // The cached picture (drawn now when out of date).
  const QImage& CachedPicture();
  int CacheDrawings() const { return cacheDrawings_; }
  // The mouse, keys and handles of the view's fields.
  LabelViewEditing& Editing() const { return *editing_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  static constexpr int kMargin = 8;
  void UpdateScrollRanges();
  void DrawCache();
  void DrawSelectedLayer();
  QImage DrawLabel(int unselected, int selected, QRgb background);

  COVNDoc& doc_;
  CLabel* label_ = nullptr;
  QImage cache_;
  QImage layer_;
  bool cacheValid_ = false;
  bool layerValid_ = false;
  int cacheDrawings_ = 0;
  QSize labelPixels_;
  int zoom_ = 0;
  bool metric_ = true;
  LabelRuler ruler_;
  QBasicTimer timer_;
  ClipState clip_;
  LabelViewEditing* editing_ = nullptr;
};

}  // namespace designer
