// The options of the cab driver parameter text ("PX4-300 v gm xb -15 yb 20") and the rules of
// its options page: the page's boxes read from the text, and the text composed from them.
#pragma once
#include <string>
#include <string_view>

#include "PrinterDrivers/drvcmdscript/CabModels.h"

struct CabSettings {
  const CabModelRow* model = nullptr;  // null: the default model
  bool singleImage = false;   // "gm"
  bool keepHeight = false;    // "klh"
  bool singleBuffer = false;  // "sb"; "db" clears it
  bool optimize = false;      // "v"; "nv" clears it
  bool perforate = false;     // "pe", "pet <n>"
  int perforation = -1;
  int xAdjust = 0, yAdjust = 0;  // label units, "xb <n>", "yb <n>"
  bool thirdHead = false;        // "deb <n>"
  int thirdHeadValue = 0;

  const CabModelRow& Model() const { return model ? *model : CabDefaultModel(); }
};

// Resets every option, then reads the blank-separated words; a number follows its option
// word, in the same word or the next.
void ParseCabParams(std::string_view text, CabSettings& out);
// The option words of sub-code 139: every model name behind "__", then the options; an
// empty word ends the list.
const char* const* CabOptionWords();

// The page's state for a model and the host's option text.
struct CabPageValues {
  bool optimize = false, singleImage = false, perforate = false, keepHeight = false;
  bool singleImageFixed = false, keepHeightFixed = false;  // checked and disabled
  int xAdjust = 0, yAdjust = 0;  // the absolute values; the signs in the boxes
  bool xNegative = false, yNegative = false;
  bool singleBuffer = false;
};
// An empty option text is "nv".
std::string CabHostText(std::string_view text);
CabPageValues CabShowValues(std::string_view model, std::string_view hostText);
std::string CabComposeValues(const CabPageValues& v);
