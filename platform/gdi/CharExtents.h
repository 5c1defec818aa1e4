// Per-character measuring of a line in one call: what a text measured character by character
// asks for, without a context lookup and a font check for every character.
#pragma once
#include "platform/gdi/GdiTypes.h"

// Each character measured on its own, as GetTextExtentPoint32W measures that one character:
// its width into `widths[i]`, and the cell's height into `height` (may be null). `ends`
// (may be null; two entries) gets the A, B and C widths of the first and the last character,
// as GetCharABCWidthsFloatW gives them, when there is a character. `font`, when given, is
// measured as if it were selected (no font object made and selected only to measure).
BOOL GetCharExtentsW(HDC dc, const WCHAR* text, int count, LONG* widths, LONG* height, ABCFLOAT* ends = nullptr,
                     const LOGFONTW* font = nullptr);
