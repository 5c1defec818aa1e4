#include <cstring>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "platform/WinMath.h"

bool WinApplyParams(WinState& z, const char* text) {
  const std::string_view t(text ? text : "");
  if (!ParseWinParams(t, z.nbsModel, z.settings)) {
    DriverTrace("DrvWindows: parameter text of %zu characters refused (at most %zu)", t.size(), kWinParamChars);
    return false;
  }
  z.paramText = std::string(t);
  z.colours = WinColourTable(z.settings.colour);
  if (z.paramText != z.appliedText) {
    z.appliedText = z.paramText;
    // the printer is opened to learn its resolution and text capabilities
    if (!z.dc) WinChoosePrinter(z, WinChoice::WithFallback, z.portText);
  }
  return true;
}

bool WinSetPortText(WinState& z, const char* text) {
  const std::string_view t(text ? text : "");
  if (t.size() > kWinPortChars) {
    DriverTrace("DrvWindows: port text of %zu characters refused (at most %zu)", t.size(), kWinPortChars);
    return false;
  }
  z.portText = std::string(t);
  const WinPortText split = SplitWinPortText(t);
  z.printerText = split.printer;
  z.port = split.port;
  return true;
}

int WinToDotsX(const WinState& z, int value) { return z.mulX ? plat::MulDiv(value, z.mulX, 100) : value; }
int WinToDotsY(const WinState& z, int value) { return z.mulY ? plat::MulDiv(value, z.mulY, 100) : value; }
int WinToUnitsX(const WinState& z, int value) { return z.mulX ? plat::MulDiv(value, 100, z.mulX) : value; }
int WinToUnitsY(const WinState& z, int value) { return z.mulY ? plat::MulDiv(value, 100, z.mulY) : value; }
