// The one list of symbologies: codes, names, quiet zones, data rules, check characters,
// encoders, text layouts and the draw entry points of the older API. Entry points, sizing,
// drawing and the viewer all ask it: a new linear symbology is one row and its encoder.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "modules/barcode/BarcodeEngine/Symbol.h"
#include "modules/barcode/BarcodeEngine/TextLayout.h"
#include "platform/gdi/GdiTypes.h"

namespace bce {

// A draw entry point in the form of OVBar_DrawCodabar.
using DrawEntry = int (*)(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags,
                          int options, COLORREF colour, int quietLead, int quietTrail);
// The draw entries that are no exported function of their own (DrawExports.cpp).
namespace drawEntry {
int Code128(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags, int options,
            COLORREF colour, int quietLead, int quietTrail);
int Gs1_128(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags, int options,
            COLORREF colour, int quietLead, int quietTrail);
// The low byte of the options is the frame width.
int Ms7(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags, int options,
        COLORREF colour, int quietLead, int quietTrail);
}  // namespace drawEntry

struct Symbology {
  unsigned code;
  const char* name;  // display name; null where the viewer does not offer the code
  int textId;
  std::uint8_t quietLead;  // modules
  std::uint8_t quietTrail;
  int fixedLength;     // data length the viewer insists on; 0 free
  bool twoWidths;      // takes a wide-to-narrow ratio
  bool checkPossible;  // the viewer can compute a check character
  bool checkCompulsory;
  bool checkLocked;  // the viewer's check-digit box is ticked and disabled
  bool advanced;     // the viewer offers "Advanced .."
  bool (*contentOk)(std::string_view data, int options);
  int (*checkChar)(std::string_view data, int options);  // null: none
  bool (*encode)(const Request& r, Plan& p);
  TextLayout layoutText;  // the human-readable text
  DrawEntry draw;         // what the older API draws the code with; null: nothing
};

const Symbology* FindSymbology(unsigned code);
std::span<const Symbology> AllSymbologies();

}  // namespace bce
