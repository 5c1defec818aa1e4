// The rules of the DRIVERPARAMS page without its widgets: the values its controls show for
// a settings line, and the settings line its controls make.
#pragma once
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Settings.h"

// What the page shows for a host text that is empty.
inline constexpr const char* kRs485EmptyPageLine = "nd mm nv rle ed";
// The fixed entries of the line list after "Not specified"; "Custom" follows them.
inline constexpr const char* kRs485PortItems[] = {"38400,n,8,2", "19200,n,8,2", "9600,n,8,2"};
inline constexpr int kRs485CustomPortItem = 4;
inline constexpr int kRs485PageModels = 14;  // "A" to "N"

struct Rs485PageValues {
  int model = 0;                                  // 0: not specified, 1 "A" ... 14 "N"
  int port = 0;                                   // 0: not specified, 1-3 kRs485PortItems, 4 custom
  int speed = 7, parity = 0, data = 1, stop = 0;  // custom: speed index, none/even/odd, 7/8 bits, 1/2 stop bits
  bool labelDelay = false, formatDelay = false, ipConnect = false, ipStatus = false;
  std::string labelDelayText, formatDelayText, ipConnectText, ipStatusText;
  bool noDelay = false, varDataDelay = false, skipReady = false, silent = false, millennium = false;
  bool rfid = false, trueType = false, optimize = false, noBarcodeTable = false, noCounters = false;
  bool rle = false, noAckWait = false, mono = false, dayOffset = false, resetJob = false, jobInfo = false;
  bool simulate = false;
};

Rs485PageValues Rs485PageFromSettings(const Rs485Settings& s);
std::string Rs485PageLine(const Rs485PageValues& v);
