// The driver parameter string: a model word and option words.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "PrinterDrivers/drvze4000/Ze4000Models.h"

inline constexpr int kZe4000ExtraFonts = kZe4000FontEntries - kZe4000FirstExtraEntry;

struct Ze4000Settings {
  const Ze4000Model* model = nullptr;  // null: the first row until a word names one
  bool lineBreaks = false;             // "-d"
  bool ribbonInHeader = false;         // from the model
  bool ribbonAdvanceOn = false;        // "rib+N"
  int ribbonAdvance = 0;               // 0.1 mm
  bool resendFormat = false;           // "nv"
  bool stopBeforeFormat = true;        // "ns" clears
  bool startAfterFormat = true;        // "np" clears, "sp" sets
  bool usb = false;                    // "usb"
  bool sendTime = false;               // "-t"
  // "efNN(name)": the printer font name of extra entry NN (8-27), empty when not given
  std::array<std::string, kZe4000ExtraFonts> extraFonts{};

  const Ze4000Model& Model() const { return model ? *model : DefaultZe4000Model(); }
  Ze4000Dialect Dialect() const { return Model().Dialect(); }
};

// Reads the words left to right into the settings; a model name not in the table keeps the
// model already chosen, every option starts from its default.
void ParseZe4000Params(std::string_view text, Ze4000Settings& settings);
// The font table of the settings: the built-in fonts and the extra entries named.
Ze4000FontTable Ze4000FontsOf(const Ze4000Settings& settings);
// The number of built-in entries the dialect offers.
int Ze4000BuiltinCount(const Ze4000Settings& settings);
// The host kind of the engine's language, two letters with the first in the low byte (any
// case): DE 3, EN 1, SP 4, FR 2, anything else 0.
int Ze4000HostKind(std::uint32_t letters);
