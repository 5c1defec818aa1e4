// The panel's service buttons: the questions before them and the boxes after, in the
// session's language.
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr int kInsertPaper = 710, kContinue = 711, kCommunicationError = 503, kAlarm = 501, kOk = 550;
constexpr int kResetCaption = 2236;
constexpr const char* kCalibrateTitle = "!!!!!!!";

bool Yes(const char* id, const std::string& title, const std::string& text) {
  return HostAsk({id, title, text, {}, HostButtons::YesNo}) == 1;
}

}  // namespace

int Rs485PanelButton(Rs485State& z, int id, const std::function<void(bool shown)>& showPanel) {
  switch (id) {
    case rs485panel::kStopPrint:
      return Rs485StopPrint(z) ? 1 : 0;
    case rs485panel::kPhotocell:
      if (!Yes("PHOTOCELL", kCalibrateTitle,
               Rs485SessionText(z, kInsertPaper) + "\n" + Rs485SessionText(z, kContinue)))
        return 0;
      return Rs485PanelCommand(z, ">R1") ? 1 : 0;
    case rs485panel::kMeasure:
      return Rs485PanelCommand(z, ">R0") ? 1 : 0;
    case rs485panel::kReset: {
      if (!Yes("RESETPRINTER", "", Rs485SessionText(z, kResetCaption) + " ?")) return 0;
      const bool done = Rs485ResetSequence(z, showPanel);
      if (!done) {
        HostAsk({"ALARM", Rs485SessionText(z, kAlarm),
                 Rs485SessionText(z, kCommunicationError) + " (" + z.portName + ")", {}, HostButtons::Ok});
        return 0;
      }
      HostAsk({"RESETDONE", "", Rs485SessionText(z, kOk), {}, HostButtons::Ok});
      return 1;
    }
    default:
      return 0;
  }
}
