// What the printer says of its state: the status read of each model, as texts of the
// driver's table, and whether the printer reports an error.
#pragma once
#include <optional>

namespace svc {

class PanelChannel;

struct PrinterStatus {
  int statusText = 0, errorText = 0;  // text numbers; 0 for none
  std::optional<int> printed, toPrint;
  bool noAnswer = false;
  bool printByCycle = false;
  int value = -1;  // the printer's state, -1 when it gave none
  bool error = true;
};

// Interactive reads show the wait cursor and have a silent line reopen the port.
PrinterStatus QueryPrinterStatus(PanelChannel& channel, int model, bool angle, bool interactive);

}  // namespace svc
