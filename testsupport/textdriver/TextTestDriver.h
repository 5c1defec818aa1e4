// A minimal driver on the text-printer layer for the layer's tests and the driver benchmark:
// a few hooks writing a tiny made-up line language, one command a line:
//   SETUP <speed> <darkness> [RESET]      the printer set-up of a job
//   JOB <document>                         the job header
//   T <x>,<y> R<rotation> F<font> <text>   a text item
//   B <x>,<y> K<kind> <data>               a barcode item
//   L <left>,<top>,<right>,<bottom>        a line (or one side of a box)
//   R <left>,<top>,<right>,<bottom> W<n>   a box, with the parameter word "box"
//   G <x>,<y> <bytes>                      a picture: that many bytes of PCX follow
//   PRINT <quantity>                       the end of a label
// Field data holding a control character is refused (the job fails).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "PrinterDrivers/textprinter/TextPrinter.h"

struct TextTestState {
  std::vector<std::pair<int, std::string>> words;  // the parameter words as the hook saw them
  int starts = 0, ends = 0;                        // parameter-start and -end hooks
  bool box = false;
  bool shift = false;  // the parameter word "shift": printer function 19 moves pictures
  int jobBegins = 0;
  std::vector<std::string> stored;  // "T<sequence>" / "T-" per text-stored notice
};

const TextPrinterDriver& TextTestDriver();
// The driver's state of a session opened with it.
TextTestState& TextTestStateOf(PRNIO_SESSION* session);
