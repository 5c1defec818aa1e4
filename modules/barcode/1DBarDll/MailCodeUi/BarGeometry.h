// Where the bars of an Intelligent Mail symbol stand, from the encoder's letters (F full
// bar, A ascender, D descender, T tracker; spaces skipped): the panel's preview and the
// module's pictures draw the same geometry.
#pragma once

namespace mailcodeui {

// Calls fill(x, top, width, height) for each bar; `unit` is a third of a full bar's height,
// `step` the distance from one bar to the next.
template <class Fill>
void ForEachBar(const char* letters, int unit, int step, int barWidth, Fill fill) {
  int i = 0;
  for (const char* p = letters; p && *p; ++p) {
    if (*p == ' ') continue;
    const int top = (*p == 'F' || *p == 'A') ? 0 : unit;
    const int bottom = (*p == 'F' || *p == 'D') ? 3 * unit : 2 * unit;
    fill(step * i, top, barWidth, bottom - top);
    ++i;
  }
}

}  // namespace mailcodeui
