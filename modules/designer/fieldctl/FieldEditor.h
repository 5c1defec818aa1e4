// The editing state of one field edit control, without drawing: text, mask, caret and
// groups, typing and keys. Widths come from the owner's measure of the control's font.
// A refused input beeps (MessageBeep) and leaves the text as it was.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "modules/designer/fieldctl/MaskRules.h"

namespace fieldctl {

// F1 to F12 insert these codes; the barcode fields read them as command characters.
inline constexpr char16_t kCommandCodes[12] = {170, 171, 172, 174, 175, 176, 177, 178, 185, 186, 187, 188};
inline constexpr char kCommandGlyphs[12] = {'1', '2', '3', '4', 'S', 'A', 'B', 'C', 'a', 'b', 'c', 'e'};
// The glyph of a command code, or 0 for another character.
char CommandGlyph(char16_t c);

inline constexpr int kMaxChars = 1025;

class FieldEditor {
 public:
  enum class Key { Backspace, Delete, Insert, Home, End, Left, Right, Beeping, Function };
  // Text extent of a string in the control's font, in pixels.
  using Measure = std::function<int(std::u16string_view)>;

  void SetMeasure(Measure measure) { measure_ = std::move(measure); }
  // The control's width and its font's average character width, for the width limit.
  void SetGeometry(int width, int avgCharWidth) {
    width_ = width;
    avgCharWidth_ = avgCharWidth;
  }

  // --- settings ---
  void SetMask(std::u16string_view mask, const FormatChars& formatChars);
  void SetText(std::u16string_view text);
  void SetLimit(int limit) { limit_ = limit < 0 ? 0 : limit; }
  int Limit() const { return limit_; }
  MaskOptions& Options() { return options_; }
  bool password = false, upperCase = false, commandKeys = false, showControlChars = false, keepControlChars = false;
  char passwordChar = '*';

  // --- input; true when the text changed ---
  bool TypeChar(char16_t c);
  // `function` is 1 to 12 for Key::Function.
  bool PressKey(Key key, int function = 0);
  // Places the caret at the character under x (control pixels); mask mode keeps it in a group.
  void Click(int x);
  // Places the caret at `index` (0 to the length) and into an editable group.
  void PlaceCaret(int index);
  // Moves the caret into an editable group (mask mode), as focus gain does.
  void CaretIntoGroup();
  // Removes control characters that are neither shown nor kept, moving the caret with them.
  void DropControlChars();

  // --- state ---
  const std::u16string& Raw() const { return text_; }  // length_ characters, zeros where unfilled
  std::u16string Text() const;
  const std::u16string& Mask() const { return mask_; }
  bool MaskMode() const { return maskMode_; }
  int Caret() const { return caret_; }
  int GroupStart() const { return groupStart_; }
  int GroupEnd() const { return groupEnd_; }
  bool Modified() const { return modified_; }
  // Width of one character as drawn and measured.
  int CharWidth(char16_t c) const;
  // Width of the first n characters.
  int TextWidth(int n) const;

 private:
  char16_t Class(int i) const;
  bool Fits(int extra) const;
  bool PutUnmasked(char16_t c);
  bool PutMasked(char16_t c, bool commandCode);
  bool TypeOne(char16_t c);
  void ComputeGroup();
  int NextEditable(int from) const;  // first editable position after `from`, or -1
  int PrevEditable(int from) const;  // last editable position before `from`, or -1
  bool DateAccepts(int pos, char16_t c) const;
  static void Beep();

  Measure measure_;
  int width_ = 0, avgCharWidth_ = 1;
  std::u16string text_, mask_;
  MaskOptions options_;
  bool maskMode_ = false, modified_ = false;
  int limit_ = 0, caret_ = 0, groupStart_ = 0, groupEnd_ = 0;
};

}  // namespace fieldctl
