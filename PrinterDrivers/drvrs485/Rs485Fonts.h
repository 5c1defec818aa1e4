// The labeller's resident fonts: number as the engine passes it, name, cell in dots at
// magnification 1 and the code the text record carries.
#pragma once

struct Rs485Font {
  int number;
  const char* name;
  int height, width, code;
};

inline constexpr int kRs485FirstFont = 100, kRs485LastFont = 135, kRs485ScalableFont = 106;
inline constexpr int kRs485WidthBase = 300, kRs485HeightBase = 350, kRs485SpacingBase = 400;
inline constexpr int kRs485AbsoluteSize = 0x4000;

// The style word's bits of a TrueType text.
inline constexpr int kRs485BoldStyle = 0x1002, kRs485ItalicStyle = 0x1004, kRs485UnderlineStyle = 0x1008;
inline bool Rs485TrueTypeBold(int style) { return (style & kRs485BoldStyle) == kRs485BoldStyle; }
inline bool Rs485TrueTypeItalic(int style) { return (style & kRs485ItalicStyle) == kRs485ItalicStyle; }
inline bool Rs485TrueTypeUnderline(int style) { return (style & kRs485UnderlineStyle) == kRs485UnderlineStyle; }

// The row of a font number; null for a number the labeller does not have.
const Rs485Font* Rs485FontOf(int number);
