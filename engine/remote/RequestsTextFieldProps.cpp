// The property line of a single-line text field: rotation, font, sizes, spacing, style,
// flags, alignment and rectangle.
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/Label.h"
#include "engine/remote/RequestHandlers.h"

namespace remotereq {

namespace {

constexpr std::size_t kNameBytes = 150;

// a * b / c rounded to the nearest, halves away from zero.
long long MulDiv(long long a, long long b, long long c) {
  const long long p = a * b;
  return (p >= 0 ? p + c / 2 : p - c / 2) / c;
}

long long SizeValue(std::uint16_t stored, int step) {
  if (stored & kSizeMark) return stored - kSizeMark;
  return MulDiv(static_cast<long long>(stored) - step, 256, 12);
}

int TextFieldLine(CommandCall& c, bool extended) {
  Reply(c, "0");
  std::optional<std::string> name = Token(c.args, kNameBytes);
  CField* f = name ? FieldByName(c, *name) : nullptr;
  // the multi-line text field's font block is not readable yet: it answers as a field of
  // another type
  auto* text = f && f->Record().fieldType == kFieldText ? dynamic_cast<CFldSingleLineText*>(f) : nullptr;
  if (!text) return 1;
  const tagLABEL_TEXT& t = text->Text();
  const tagFIELD& r = f->Record();
  int style = 0;
  const std::uint16_t masks[3] = {kStyleBase | kStyleBold, kStyleBase | kStyleItalic, kStyleBase | kStyleUnderline};
  for (int i = 0; i < 3; ++i)
    if ((t.textStyle & masks[i]) == masks[i]) style |= 1 << i;
  const bool database = t.dataSource == '#' || t.dataSource == '$';
  if (database && (t.textFlags & 0xA0)) style |= 8;
  std::string line = std::to_string(RealRotation(r.rotation)) + " \"" + Narrow(text->FontName()) + "\" " +
                     std::to_string(SizeValue(t.sizeHeight, kHeightStep)) + " " +
                     std::to_string(SizeValue(t.sizeWidth, kWidthStep)) + " " +
                     std::to_string(int(t.charInterspace) - kInterspaceBase) + " " + std::to_string(style) + " " +
                     std::to_string((t.textFlags >> 2) & 1) + " " +
                     std::to_string(t.alignment == 1 || t.alignment == 2 ? t.alignment : 0) + " " +
                     std::to_string(t.textFlags & 1) + " 0";
  for (long v : {long(r.box.left), long(r.box.top), long(r.box.right), long(r.box.bottom)})
    line += " " + std::to_string(v);
  if (extended) line += " " + std::to_string(t.printerFontPoints);
  Reply(c, line);
  return 1;
}

}  // namespace

int GetPropTextField(CommandCall& c) { return TextFieldLine(c, false); }
int GetPropTextFieldEx(CommandCall& c) { return TextFieldLine(c, true); }

}  // namespace remotereq
