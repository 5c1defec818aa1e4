// The inline codes of text runs: characters that switch bold, italic or underline, or the
// size of what follows. Measuring and drawing both cut runs with this one table, so a box
// measured for a text fits the text drawn.
#pragma once
#include <memory>
#include <string_view>
#include <type_traits>

namespace inlinestyle {

enum class Code { None, ToggleItalic, ToggleBold, ToggleUnderline, StylesOff, SizeChange };

// What a character does; None for text.
Code CodeOf(char16_t c);

// The styles and size in force at a point of a run.
struct State {
  bool bold = false, italic = false, underline = false;
  int height = 0, width = 0;  // size codes
  bool sizeChanged = false;
  int keptHeight = 0, keptWidth = 0;
  // The style word with bits 0x02, 0x04 and 0x08 following bold, italic and underline
  // (and 0x1000, which the fonts test them with, while any is on).
  int Style(int style) const;
};

// The style word's bold, italic and underline (tested with 0x1002, 0x1004, 0x1008).
State FromStyle(int style, int height, int width);

// The caller's function for each part, called where it is (a run is cut for every measure
// and every drawing of a text: nothing is copied or allocated to call it). It refers to the
// function without owning it: a parameter only, never kept.
class PartCall {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, PartCall>)
  PartCall(F&& f)  // NOLINT: taken as the callers write it, a lambda in place
      : fn_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* fn, std::u16string_view text, const State& s) {
          (*static_cast<std::remove_reference_t<F>*>(fn))(text, s);
        }) {}
  PartCall& operator=(const PartCall&) = delete;
  void operator()(std::u16string_view text, const State& s) const { call_(fn_, text, s); }

 private:
  void* fn_;
  void (*call_)(void*, std::u16string_view, const State&);
};

// Calls `part` for every stretch of text between codes (empty stretches left out), with
// the state in force for it; the codes change `state` as they are passed.
void ForEachPart(std::u16string_view run, State& state, PartCall part);

}  // namespace inlinestyle
