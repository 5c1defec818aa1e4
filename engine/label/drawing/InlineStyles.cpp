#include "engine/label/drawing/InlineStyles.h"

namespace inlinestyle {

namespace {
constexpr int kAbsolute = 0x4000;
}

Code CodeOf(char16_t c) {
  switch (c) {
    case 11:
    case 0xE401: return Code::ToggleItalic;
    case 0xE400: return Code::ToggleBold;
    case 0xE402: return Code::ToggleUnderline;
    case 14: return Code::StylesOff;
    case 0xE403: return Code::SizeChange;
    default: return Code::None;
  }
}

int State::Style(int style) const {
  style &= ~0x0E;
  if (bold) style |= 0x02;
  if (italic) style |= 0x04;
  if (underline) style |= 0x08;
  // The fonts test each style together with 0x1000: a style switched on inline must count.
  if (bold || italic || underline) style |= 0x1000;
  return style;
}

State FromStyle(int style, int height, int width) {
  State s;
  s.bold = (style & 0x1002) == 0x1002;
  s.italic = (style & 0x1004) == 0x1004;
  s.underline = (style & 0x1008) == 0x1008;
  s.height = height;
  s.width = width;
  return s;
}

void ForEachPart(std::u16string_view run, State& state, PartCall part) {
  std::size_t start = 0;
  auto flush = [&](std::size_t end) {
    if (end > start) part(run.substr(start, end - start), state);
  };
  for (std::size_t i = 0; i < run.size(); ++i) {
    const Code code = CodeOf(run[i]);
    if (code == Code::None) continue;
    flush(i);
    switch (code) {
      case Code::ToggleItalic: state.italic = !state.italic; break;
      case Code::ToggleBold: state.bold = !state.bold; break;
      case Code::ToggleUnderline: state.underline = !state.underline; break;
      case Code::StylesOff: state.bold = state.italic = state.underline = false; break;
      case Code::SizeChange:
        if (state.sizeChanged) {
          state.height = state.keptHeight;
          state.width = state.keptWidth;
          state.sizeChanged = false;
        } else if (i + 1 < run.size()) {
          state.keptHeight = state.height;
          state.keptWidth = state.width;
          state.height = kAbsolute;
          state.width = kAbsolute + run[i + 1];
          state.sizeChanged = true;
          ++i;  // the size character is no text
        }
        break;
      case Code::None: break;
    }
    start = i + 1;
  }
  flush(run.size());
}

}  // namespace inlinestyle
