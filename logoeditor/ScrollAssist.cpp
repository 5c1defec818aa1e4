#include "logoeditor/ScrollAssist.h"

#include <algorithm>

namespace logo {

namespace {
// One direction of UpdateScrollInfo; the change of the content (old bar position - new).
int UpdateAxis(ScrollTarget& t, ScrollBar bar, int window, int display, int& page, int& pos) {
  if (window >= display) {
    page = 0;
    pos = 0;
    const int delta = t.BarPosition(bar);  // the content returns to the origin
    t.SetBar(bar, 0, 0, 0);
    return delta;
  }
  // the position keeps its share of the page as the window changes
  if (page > 0 && pos > 0) pos = int(static_cast<long long>(pos) * window / page);
  page = window;
  pos = std::min(pos, display - page - 1);
  const int delta = t.BarPosition(bar) - pos;
  t.SetBar(bar, display - 1, page, pos);
  return delta;
}
}  // namespace

void CScrollAssist::SetDisplaySize(int width, int height) {
  display_ = {width, height};
  if (target_ && target_->Exists()) UpdateScrollInfo();
}

void CScrollAssist::UpdateScrollInfo() {
  if (!target_) return;
  const ScrollSize window = target_->ClientSizeWithBars();
  const int dx = UpdateAxis(*target_, kHorizontal, window.width, display_.width, page_.width, pos_.x);
  const int dy = UpdateAxis(*target_, kVertical, window.height, display_.height, page_.height, pos_.y);
  if (dx != 0 || dy != 0) target_->ScrollContent(dx, dy);
  target_->RepaintParent();
}

void CScrollAssist::HandleHScroll(int code, int) { Handle(kHorizontal, code); }
void CScrollAssist::HandleVScroll(int code, int) { Handle(kVertical, code); }

void CScrollAssist::Handle(ScrollBar bar, int code) {
  // top, bottom and end-scroll codes are left alone
  if (!target_ || code < 0 || code > kThumbTrack) return;
  int& pos = bar == kHorizontal ? pos_.x : pos_.y;
  const int page = bar == kHorizontal ? page_.width : page_.height;
  const int display = bar == kHorizontal ? display_.width : display_.height;
  long long delta = 0;
  switch (code) {
    case kLineUp: delta = -kLineStep; break;
    case kLineDown: delta = kLineStep; break;
    case kPageUp: delta = -page; break;
    case kPageDown: delta = page; break;
    default: delta = static_cast<long long>(target_->TrackPosition(bar)) - pos; break;
  }
  if (pos + delta < 0) delta = -pos;
  if (pos + delta > display - page) delta = static_cast<long long>(display) - page - pos;
  if (delta == 0) return;
  pos += int(delta);
  target_->SetBarPosition(bar, pos);
  if (bar == kHorizontal)
    target_->ScrollContent(int(-delta), 0);
  else
    target_->ScrollContent(0, int(-delta));
}

}  // namespace logo
