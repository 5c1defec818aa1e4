// Field data comes from label files, databases and remote clients: whatever it holds, the
// field the driver writes must read back, on a printer that parses the stream command by
// command, as exactly one field with exactly that data. The first byte picks the prefixes
// (the default ones, or custom '#' and '$').
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "testsupport/zpl/ZplPrinterModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ZplSettings settings;
  std::string stream;
  if (data[0] & 1) {
    settings.formatPrefix = '#';
    settings.controlPrefix = '$';
    stream = "^XA^CC##XZ#XA#CT$#XZ";  // each change holds from the next byte on
  }
  const std::string field(reinterpret_cast<const char*>(data + 1), size - 1);
  char indicator = 0;
  const std::string escaped = ZplEscapeData(settings, field, &indicator);
  const char f = settings.formatPrefix;
  std::string format = std::string(1, f) + "XA" + f + "FO10,10" + f + "A0N,20,20";
  if (indicator) format += std::string(1, f) + "FH" + indicator;
  format += std::string(1, f) + "FD" + escaped + f + "FS" + f + "XZ";
  stream += format;

  testsupport::ZplPrinterModel printer;
  printer.Parse(stream);
  for (const std::string& r : printer.refusals) std::fprintf(stderr, "refused: %s\n", r.c_str());
  if (!printer.refusals.empty()) std::abort();
  if (printer.printed.size() != 1 || printer.printed[0].fieldData.size() != 1) std::abort();
  if (printer.printed[0].fieldData[0] != field) std::abort();
  return 0;
}
