// The property line of a plain or multi-line text field: rotation, font, sizes, spacing,
// style, flags, alignment and rectangle.
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/model/Label.h"
#include "engine/remote/RequestHandlers.h"

namespace remotereq {

namespace {

constexpr std::size_t kTextFieldPropsNameBytes = 150;

// a * b / c rounded to the nearest, halves away from zero.
long long MulDiv(long long a, long long b, long long c) {
  const long long p = a * b;
  return (p >= 0 ? p + c / 2 : p - c / 2) / c;
}

long long SizeValue(std::uint16_t stored, int step) {
  if (stored & kSizeMark) return stored - kSizeMark;
  return MulDiv(static_cast<long long>(stored) - step, 256, 12);
}

// The values of the line that both text field types give, in the order of the line.
struct TextLine {
  int rotation = 0;
  std::u16string font;
  long long height = 0, width = 0;
  int spacing = 0, style = 0, fit = 0, alignment = 0, inverse = 0, further = 0, extra = 0;
};

TextLine SingleLine(CFldSingleLineText& text) {
  const tagLABEL_TEXT& t = text.Text();
  TextLine l;
  l.font = text.FontName();
  l.height = SizeValue(t.sizeHeight, kHeightStep);
  l.width = SizeValue(t.sizeWidth, kWidthStep);
  l.spacing = int(t.charInterspace) - kInterspaceBase;
  const std::uint16_t masks[3] = {kStyleBase | kStyleBold, kStyleBase | kStyleItalic, kStyleBase | kStyleUnderline};
  for (int i = 0; i < 3; ++i)
    if ((t.textStyle & masks[i]) == masks[i]) l.style |= 1 << i;
  const bool database = t.dataSource == kDataDatabase || t.dataSource == kDataDatabase2;
  if (database && (t.textFlags & 0xA0)) l.style |= 8;
  l.fit = (t.textFlags >> 2) & 1;
  l.alignment = t.alignment;
  l.inverse = t.textFlags & 1;
  l.extra = t.printerFontPoints;
  return l;
}

TextLine MultiLine(CFldMultiLineText& text) {
  const tagLABEL_MULTITEXT& m = text.MultiText();
  TextLine l;
  char16_t font[kMtFontNameChars] = {};
  text.CopyTrueTypeNameFromFieldRec(font);
  l.font = font;
  l.height = SizeValue(m.heightCode, kHeightStep);
  l.width = SizeValue(m.widthCode, kWidthStep);
  l.spacing = int(m.spacingCode) - kInterspaceBase;
  // The style word's own bits: 0x1000 alone is the plain style, which has none of them.
  const std::uint16_t bits[3] = {kStyleBold, kStyleItalic, kStyleUnderline};
  for (int i = 0; i < 3; ++i)
    if ((m.style & 0x1000) && (m.style & bits[i])) l.style |= 1 << i;
  if (text.GetPropTextFontNeverChanges()) l.style |= 8;
  l.alignment = m.alignment;
  l.inverse = m.flags & kMtInverse;
  l.further = m.reserved3;
  return l;
}

int TextFieldLine(CommandCall& c, bool extended) {
  Reply(c, "0");
  std::optional<std::string> name = Token(c.args, kTextFieldPropsNameBytes);
  CField* f = name ? FieldByName(c, *name) : nullptr;
  if (!f) return 1;
  TextLine l;
  if (auto* text = f->Record().fieldType == kFieldText ? dynamic_cast<CFldSingleLineText*>(f) : nullptr)
    l = SingleLine(*text);
  else if (auto* multi = f->Record().fieldType == kFieldMultiLineText ? dynamic_cast<CFldMultiLineText*>(f) : nullptr)
    l = MultiLine(*multi);
  else
    return 1;
  const tagFIELD& r = f->Record();
  std::string line = std::to_string(RealRotation(r.rotation)) + " \"" + Narrow(l.font) + "\" " +
                     std::to_string(l.height) + " " + std::to_string(l.width) + " " + std::to_string(l.spacing) + " " +
                     std::to_string(l.style) + " " + std::to_string(l.fit) + " " +
                     std::to_string(l.alignment == 1 || l.alignment == 2 ? l.alignment : 0) + " " +
                     std::to_string(l.inverse) + " " + std::to_string(l.further);
  for (long v : {long(r.box.left), long(r.box.top), long(r.box.right), long(r.box.bottom)})
    line += " " + std::to_string(v);
  if (extended) line += " " + std::to_string(l.extra);
  Reply(c, line);
  return 1;
}

}  // namespace

int GetPropTextField(CommandCall& c) { return TextFieldLine(c, false); }
int GetPropTextFieldEx(CommandCall& c) { return TextFieldLine(c, true); }

}  // namespace remotereq
