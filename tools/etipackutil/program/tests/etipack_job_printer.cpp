// A print job through the engine's printer on the labeller driver, in a process of its own:
// one label to COM1 with the port table given. Prints "printed" or "failed".
#include <QApplication>
#include <cstdio>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/serial/PortTable.h"
#include "testsupport/driver/TestPrinterLabel.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  plat::serial::SetPortTableFile(argv[2]);
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(argv[1]);
  if (label.printer.LoadLabelDriver(u"DrvRs485", nullptr) != 1) return 3;
  const std::u16string port = u"COM1", line = u"nd F";
  label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(port.c_str()), subcode::PortText, 0);
  label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(line.c_str()), subcode::DriverParameters, 0);
  label.printer.IO_GetPrinterName(500, subcode::PaperSize, 0);
  const bool ok = label.printer.IO_StartPrintLabel(port.c_str(), u"/labels/Sample.lbl", 1, 500, 400, 0, 0, 0, 0) &&
                  label.printer.IO_EndPrintLabel(0);
  std::puts(ok ? "printed" : "failed");
  std::fflush(stdout);
  label.printer.FreeLabelDriver(nullptr);
  return ok ? 0 : 1;
}
