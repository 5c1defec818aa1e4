// The question both text fields put to the label's driver before printing in a TrueType
// font: can you print this font yourself, or must the text go as a picture.
#pragma once
#include <cstdint>
#include <string_view>

class CLabel;

namespace textfont {

// The font a text field prints in: a printer font number (0: TrueType), the TrueType name
// (a "::" prefix with its two-character code is dropped), the field's inverse bit and its
// style word.
struct FieldFont {
  int fontId = 0;
  std::u16string_view ttName;
  char16_t inverse = 0;
  std::uint16_t style = 0;
};

// Which text kind asks: the parameter word of the driver's TrueType font question, not a
// question itself.
enum class AskingKind : int { MultiLineText = 116, SingleLineText = 120 };

// 1 for a printer font; for TrueType the driver is told the character set and asked, with
// the asking kind, whether it prints the font. 0 without a label.
int PrinterCanHandleTTfont(CLabel* label, const FieldFont& font, AskingKind asking);

}  // namespace textfont
