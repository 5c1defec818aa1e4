// The printer models and printer-font tables of the ZPL driver.
#pragma once
#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

enum ZplColumn : int {
  ZPL_ModelId = 0,
  ZPL_Resolution = 1,  // dots per 10 mm
  ZPL_MaxWidth = 2,    // label units
  ZPL_MaxLength = 3,
  ZPL_MaxLengthMemory = 4,
  ZPL_MaxLengthContinuous = 5,
  ZPL_MaxLengthContinuousMemory = 6,
  ZPL_Desktop = 7,
  ZPL_CentreOffset = 8,
  ZPL_SpeedSteps = 9,
  ZPL_AbsoluteDarkness = 10,
  ZPL_HighEnergy = 11,
  ZPL_Rfid = 12,
  ZPL_HexCompression = 13,
  ZPL_FontTable = 14,
  ZPL_OlderSeries = 15,
  ZPL_WaitAfterJob = 16,
  ZPL_InkVerticalDpi = 17,
  ZPL_InkHeadUnit = 18,
  ZPL_InkMaxHeads = 19,
  ZPL_InkHeadHeight = 20,
  ZPL_InkHeadValue = 21,
  ZPL_Columns = 22
};

struct ZplModel {
  const char* name;
  std::int32_t col[ZPL_Columns];  // -1: not given
};

// The module-wide mode, fixed at start-up from the module's file name.
inline std::atomic<bool> gZplInkjet{false};
inline bool ZplInkjetMode() { return gZplInkjet; }

// The 190 models in table order (the end row is not part of the span).
std::span<const ZplModel> ZplModels();
// Exact comparison with an upper-cased name; null when none matches.
const ZplModel* FindZplModel(std::string_view name);
// The inkjet heads have no thermal resolution and the thermal printers no heads: a model
// serves only the mode of its kind.
bool ZplIsInkjetModel(const ZplModel& m);
// The model of a parameter text that names none: the first row of the mode's kind.
const ZplModel& ZplDefaultModel(bool inkjet);

struct ZplPrinterFont {
  const char* name;  // display name
  const char* code;
  int height, width, gap;  // cell in dots
};

// The font table a model row names (1-3 printer fonts 100-109, 4 the inkjet font 109).
std::span<const ZplPrinterFont> ZplFontTable(int table);
inline constexpr int kZplFirstFont = 100;
inline constexpr int kZplScalableFont = 109;
inline constexpr int kZplBlankFont = 105;
inline constexpr int kZplTrueTypeFont = 0;
inline constexpr int kZplPdf417 = 10;  // printer barcode types
inline constexpr int kZplDataMatrix = 11;
inline constexpr int kZplQrCode = 14;
inline constexpr int kZplMaxiCode = 15;
