// Scroll state of one window showing a drawing larger than itself: display size, page and
// position for both directions. It sets the window's bars, scrolls its content when the
// position changes and turns bar actions into position changes. The window is reached
// through ScrollTarget, so the rules run the same on a widget and in a table test.
#pragma once

namespace logo {

// Bar actions, numbered as the view's scroll handlers receive them.
enum ScrollCode : int {
  kLineUp = 0,  // line left
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
  kToTop = 6,  // left end
  kToBottom = 7,
  kEndScroll = 8,
};

enum ScrollBar : int { kHorizontal = 0, kVertical = 1 };

struct ScrollSize {
  int width = 0, height = 0;
};
struct ScrollPoint {
  int x = 0, y = 0;
};

class ScrollTarget {
 public:
  virtual ~ScrollTarget() = default;
  virtual bool Exists() const = 0;
  // The client area widened by the bars that are shown.
  virtual ScrollSize ClientSizeWithBars() const = 0;
  virtual int BarPosition(ScrollBar bar) const = 0;
  // Where the user holds the thumb, as a full int.
  virtual int TrackPosition(ScrollBar bar) const = 0;
  // Range 0 ... last, visible part `page` (0: the bar is not needed), position `pos`.
  virtual void SetBar(ScrollBar bar, int last, int page, int pos) = 0;
  virtual void SetBarPosition(ScrollBar bar, int pos) = 0;
  virtual void ScrollContent(int dx, int dy) = 0;
  // The parent repainted (background erased) at once.
  virtual void RepaintParent() = 0;
};

class CScrollAssist {
 public:
  // Pixels of a line step.
  static constexpr int kLineStep = 60;

  void AttachWnd(ScrollTarget* target) { target_ = target; }
  ScrollPoint GetScrollPosition() const { return pos_; }
  ScrollSize PageSize() const { return page_; }
  ScrollSize DisplaySize() const { return display_; }
  void SetDisplaySize(int width, int height);
  // Pages, positions and bars for the window's present size.
  void UpdateScrollInfo();
  // The position argument of the bar message is not used: the thumb is read from the bar.
  void HandleHScroll(int code, int pos = 0);
  void HandleVScroll(int code, int pos = 0);

 private:
  void Handle(ScrollBar bar, int code);

  ScrollTarget* target_ = nullptr;
  ScrollSize page_, display_;
  ScrollPoint pos_;
};

}  // namespace logo
