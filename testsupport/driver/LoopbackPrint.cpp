#include "testsupport/driver/LoopbackPrint.h"

#include <chrono>
#include <thread>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/printing/driver/Printer.h"
#include "testsupport/LoopbackCapture.h"

namespace testsupport {

LoopbackPrint PrintLabelToLoopback(CPrinter& printer, const std::function<bool()>& pass) {
  LoopbackPrint out;
  LoopbackCapture capture;
  const std::string port = "IP:127.0.0.1:" + std::to_string(capture.Port());
  if (printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), nullptr, 1, 0, 0, 99, 0, 0, 0) !=
      1) {
    out.error = "the job did not start";
    return out;
  }
  int& passes = out.passes;
  while (printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1) {
    if (++passes > 10 || !pass()) {
      out.error = passes > 10 ? "the driver asked for more than 10 passes" : "a field did not print";
      printer.IO_EndPrintLabel(0);
      return out;
    }
  }
  printer.IO_EndPrintLabel(0);
  for (int waited = 0; waited < 5000 && out.stream.find("^PQ") == std::string::npos; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    out.stream = capture.Received();
  }
  out.ok = !out.stream.empty();
  if (!out.ok) out.error = "the printer received nothing";
  return out;
}

}  // namespace testsupport
