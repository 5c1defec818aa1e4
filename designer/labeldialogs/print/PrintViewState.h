// What a label view keeps for its print jobs between runs of the print dialog: copies,
// the cut choice, the print file, the chosen printers' mark, the prompt's place.
#pragma once
#include <cstdint>
#include <string>

namespace designer::print {

struct PrintViewState {
  int copyPreset = 0;        // one-shot copies of the next dialog, taken and reset at opening
  int rememberedCopies = 1;  // the last job's copies, offered at the next opening
  bool quantityReset = false;  // the next print start takes the driver's default quantity
  int maximumCopies = 0;     // 0: none
  int labelsToSkip = 0;
  bool printerChosen = false;
  bool aborted = false;      // the last job was cancelled
  bool appendToFile = false;
  bool printToFile = false;
  std::u16string printFile;
  int lastCut = 0;           // the cut option chosen last, plus 1
  std::int32_t promptX = 0, promptY = 0;
};

}  // namespace designer::print
