// One line of field text as the field classes hand it to CField::FieldTextOutCommon: the
// box and start in label units, the font in label units, and how the line is fitted.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

struct FieldTextLine {
  RECT box{};            // the field box
  int x = 0, y = 0;      // where the line starts
  const char16_t* text = nullptr;
  int count = 0;         // characters of text drawn
  int spacing = 0;       // extra space between characters, label units
  int rotation = 0;      // quarter turns
  BYTE fitFlags = 0;     // 0x02 no stretching in fit mode 3, 0x04 fit between size limits
  const LOGFONTW* font = nullptr;  // height and width in label units
  std::uint32_t styleFlags = 0;    // 0x04 width from the box length, 0x100 never stretched
  int printerFont = 0;   // 0: TrueType
  int sizeValue = 0;
  int widthCode = 0, heightCode = 0;
  int styleWord = 0;     // 0x1004: italic, measured 25% of its last character longer
  int alignment = 0;     // 2: the text ends at the box's far edge
  BYTE driverField = 0;  // told to the driver with a printer font
  const char16_t* driverText = nullptr;
  int fitMode = 0;
  BYTE pointSize = 0;
  BYTE horizontalAlignment = 0, verticalAlignment = 0;
  int fitEnable = 0;
  int underline = 0;                 // the digits 6 and 9 underlined
  const BYTE* highlight = nullptr;  // one code per character, or none
  POINT extent{};                    // fit mode 7
  int last = 0;
};
