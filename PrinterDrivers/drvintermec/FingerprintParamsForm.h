// The DRIVERPARAMS page of the Fingerprint driver as values: the show step sets them from the
// model and the host's parameter text, the compose step makes the option words of them in the
// page's own order, the visibility step says which controls show. Plain functions, so that
// the rules are tested without widgets.
#pragma once
#include <string>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"

struct FpPageValues {
  bool autoLabel = false;                        // the model is an AutoLabel printer
  bool direct = false, autoLabelProtocol = false, printMode = false;  // vdp, edp, ap
  bool optimise = false;                         // not "nv"
  bool clock = false, functionCodes = false, rfid = false, deleteBitmaps = false, disk = false;
  bool skipSettings = false, errorDisplay = false, printKey = false, inputOn = false;
  bool sendStart = false, sendStop = false;
  std::string startText, stopText;
  bool downloadTrueType = false, printerTrueType = false;
  bool program = false, comment = false;
  std::string programName, commentText;
};

// The model's word: its name up to a comma.
std::string FpModelWord(const std::string& model);
// The host's text as the page starts it: an AutoLabel model's text that sets both or neither
// protocol gets "edp" first.
std::string FpStartText(const std::string& model, const std::string& text, FpFamily family);
void FpShowValues(const std::string& model, const std::string& text, FpFamily family, FpPageValues& values);
std::string FpComposeValues(const FpPageValues& values);

// Which of the page's controls show.
struct FpPageVisibility {
  bool protocols = false;  // the AutoLabel boxes
  bool fingerprint = false;
  bool startEdit = false, stopEdit = false, printerTrueType = false, programEdit = false, commentEdit = false;
};
FpPageVisibility FpVisibility(const FpPageValues& values);
