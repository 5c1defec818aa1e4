// A data text shown under its input mask in a field edit control.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/language/EngineTextIds.h"

class QFont;
class QWidget;

namespace designer {

// The format-character list of the text and barcode pages (list 1478): each entry's text
// and the index of its format character among the set-up data's six (-1: "*").
struct FormatEntry {
  int text;
  int character;
};
inline constexpr FormatEntry kFormatEntries[] = {{engtext::IDS_FORMCHAR_ANY, 0},
                                                 {engtext::IDS_FORMCHAR_FROMOTHER, -1},
                                                 {engtext::IDS_FORMCHAR_ALPHANUMERIC, 1},
                                                 {engtext::IDS_FORMCHAR_CAPITALLETTERS, 2},
                                                 {engtext::IDS_FORMCHAR_DIGITSPLUSMINUS, 3},
                                                 {engtext::IDS_NUMBERS, 4}};

struct MaskedText {
  std::u16string mask;
  std::u16string text;
  bool operator==(const MaskedText&) const = default;
};

// A text shorter than its mask: when every mask position from the text's end on is "*",
// the mask is cut to the text's length; otherwise the text is padded with blanks to the
// mask's length. A text at least as long as the mask stays as it is, with its mask.
MaskedText FitTextToMask(std::u16string mask, std::u16string text);

// The control of number `control` in `window` (`window` itself for 0) gets the mask with
// the six format characters and then the text, emptied first so that it lays out its
// positions under the new mask anew. The field edit control ("ulabfield") takes them
// itself; another edit keeps mask and characters in its properties "ovnMask" and
// "ovnFormatChars".
void SetEditMask(QWidget* window, int control, const std::u16string& mask, const std::array<char16_t, 6>& formatChars);
void SetMaskedEditText(QWidget* window, int control, const std::u16string& mask, const std::u16string& text,
                       const std::array<char16_t, 6>& formatChars);

// A masked edit for a dialog: the field edit control when its module registered the class,
// else a plain line edit (which keeps the mask in its properties, above).
QWidget* CreateMaskedEdit(QWidget* parent);
// Puts a text into such an edit under the mask it has.
void SetMaskedEditValue(QWidget* edit, const std::u16string& text);
// The text of such an edit (or of any line edit).
std::u16string MaskedEditText(const QWidget* edit);
// `changed` runs after every change of the edit's text.
void OnMaskedEditChange(QWidget* edit, std::function<void()> changed);

// The content control of a text page at its start: a font of its own made from the shared
// control font at the control's height (its standard font from then on); control
// characters are neither shown as such nor kept as font switches.
void InitContentControl(QWidget* edit);
// The content control's font rule. For a TrueType font the control keeps control
// characters as font switches and shows the shared content font: `face` when given (the
// font page makes it), else the one made before, if any. For a printer font it drops
// them, gives the content font up and goes back to its standard font.
void ContentFontRule(QWidget* edit, bool trueType, const QFont* face = nullptr);

}  // namespace designer
