// The service panel of the printers with a panel: the values it shows and the checks of
// its fields (RingServiceData.cpp, without a session), the commands its three dialogs send
// (calibration, serial line, label type), and the sender that takes one command to the
// chosen port.
#pragma once
#include <string>
#include <vector>

#include "PrinterDrivers/drvautonics/RingSettings.h"

struct RingState;

// One command to the port: opens it with the document name, sends NAME(first,rest...),
// closes it; 1. When the port cannot be opened or did not take the whole command: the
// error message (texts 1020 and 1021 with the port name) and 0. The next job sends its
// format again.
int RingSendServiceCommand(RingState& z, const std::string& port, const char* document, const char* name,
                           int count, int first, const std::vector<std::string>& rest = {});

// The panel's values as shown: HP level, HP length ("%d.%d" mm), line settings, handshake,
// label type and label skip. Values out of their ranges are first set to their defaults.
// Tenths of a millimetre as "%d.%d", as the panel shows and the calibration sends them.
std::string RingTenthsText(int tenths);
struct RingServiceTexts {
  std::string level, length, line, handshake, labelType, labelSkip;
};
RingServiceTexts RingServiceValues(int languageOffset, RingServiceRecord& record);

// CALIBRATE's fields: a level from -15 to 15; a length in millimetres whose part after the
// last "." counts as tenths, 10.0 to 900.0 mm. False for anything else.
bool RingParseHpLevel(const std::string& text, int* level);
bool RingParseHpLength(const std::string& text, int* tenths);

// The three service commands from a record; the 1 sent, 0 when the port refused.
int RingSendCalibration(RingState& z, RingServiceRecord& record);
int RingSendComSetup(RingState& z, RingServiceRecord& record);
int RingSendLabelType(RingState& z, RingServiceRecord& record);
