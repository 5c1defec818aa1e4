// The labeller's settings line: blank-separated words (any case) for the serial line, the
// model letter and the driver's options, each with its default at every parse.
#pragma once
#include <string>
#include <string_view>

struct Rs485Settings {
  int portMode = 0;    // speed index x 32 + parity (8 odd, 24 even) + data (2: 7, 3: 8) + 4 for two stop bits
  char handshake = 0;  // 'x' XON/XOFF, 'p' hardware, else none
  int ipStatusTimeout = 1000, ipConnectTimeout = 5000;  // ms
  bool ipStatusSet = false, ipConnectSet = false;
  int labelDelay = 0, formatDelay = 0;  // ms
  bool labelDelaySet = false, formatDelaySet = false;
  bool barcodeWidthFromTable = true;
  bool rfid = false, noPrinterCounters = false, trueTypeFonts = false, jobInfo = false;
  bool skipReadyCheck = false, millennium = false, dateOffsets = false, optimizeVarData = false;
  bool noDelay = false, colourAsMono = false, silentMode = false, rleGraphics = false;
  bool noAckWait = false, varDataDelay = false, simulate = false, resetJobBeforeLabel = false;
  char model = 0;  // the last model word's letter ('A'-'Z' or '['); 0 when none

  int SpeedIndex() const { return (portMode >> 5) & 0xF; }
  // The flow control of the line: 1 XON/XOFF, 2 hardware, else 0.
  int Flow() const { return handshake == 'x' ? 1 : handshake == 'p' ? 2 : 0; }
};

// The line read into a fresh record (the defaults, then the words in order).
Rs485Settings ParseRs485Settings(std::string_view line);
// speed,parity,data,stop[,handshake]: the mode word and the handshake letter; false (both
// unchanged) when the word breaks that form.
bool ParseRs485PortMode(std::string_view word, int* mode, char* handshake);
// The parts of the mode word.
inline constexpr int kRs485ParityOdd = 8, kRs485ParityEven = 24, kRs485ParityBits = 24;
inline constexpr int kRs485SevenBits = 2, kRs485EightBits = 3, kRs485DataBits = 3, kRs485TwoStopBits = 4;
inline constexpr int kRs485SpeedShift = 5;
// The speeds of the line by index.
inline constexpr int kRs485Speeds[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
