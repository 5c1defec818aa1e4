// The RING printer models and the option words the driver offers (the list the engine gets
// for the printer set-up, sub-code 139).
#pragma once
#include <span>
#include <string_view>

struct RingModel {
  const char* name;
  int printerClass;         // 0-22: command variants; 4, 5, 20 and 21 are the multi-head printers
  int headFamily;           // 3: four heads, 8: two, others one; 6 has the service panel
  int resolution;           // dots per 10 mm
  int maxWidth, maxLength;  // 0.1 mm
  bool rle;                 // takes run-length coded bitmap rows
  const char* speeds;       // the printer's speed values, fastest first, blank-separated
  int fontSet;
  int qr;  // prints QR Code itself
};

std::span<const RingModel> RingModels();
// The model of that name (exact, as the option text gives it); null when none.
const RingModel* FindRingModel(std::string_view name);
// The same without regard to case, as the option words come.
const RingModel* FindRingModelNoCase(std::string_view name);
// The model whose values the driver takes without a model option.
const RingModel& RingDefaultModel();

// The option words after the model names in the set-up list.
std::span<const char* const> RingOptionWords();

// Printer classes and head families the commands and answers tell apart.
bool RingMultiHeadClass(int printerClass);  // 4, 5, 20, 21
inline constexpr int kRingHeadsFamily4 = 3;
inline constexpr int kRingHeadsFamily2 = 8;
inline constexpr int kRingServiceFamily = 6;
inline constexpr int kRingSpecialFamily = 7;
