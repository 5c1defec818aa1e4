// The choice of a printer at print time: the spooler's queues and the copies, shown
// modally over the owner window; nothing is chosen without a screen.
#pragma once
#include <string>

struct WinState;

struct WinPrintChoice {
  std::string queue;
  int copies = 1;
};
// True when the user chose a queue with "Print".
bool WinAskPrinter(WinState& z, WinPrintChoice& choice);
