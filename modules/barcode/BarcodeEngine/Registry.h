// The one list of symbologies: codes, names, quiet zones, data rules, check characters and
// encoders. Entry points, sizing and the viewer all ask it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "modules/barcode/BarcodeEngine/Symbol.h"

namespace bce {

struct Symbology {
  unsigned code;
  const char* name;  // display name; null where the viewer does not offer the code
  int textId;
  std::uint8_t quietLead;  // modules
  std::uint8_t quietTrail;
  int fixedLength;         // data length the viewer insists on; 0 free
  bool twoWidths;          // takes a wide-to-narrow ratio
  bool checkPossible;      // the viewer can compute a check character
  bool checkCompulsory;
  bool checkLocked;        // the viewer's check-digit box is ticked and disabled
  bool advanced;           // the viewer offers "Advanced .."
  bool (*contentOk)(std::string_view data, int options);
  int (*checkChar)(std::string_view data, int options);  // null: none
  bool (*encode)(const Request& r, Plan& p);
};

const Symbology* FindSymbology(unsigned code);
std::span<const Symbology> AllSymbologies();

}  // namespace bce
