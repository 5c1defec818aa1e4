#include "PrinterDrivers/drvrs485/Rs485PortKind.h"

#include <cctype>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/shared/PortNameTests.h"

std::string Rs485PortText(std::string text) {
  if (text.find('/') != std::string::npos) return text;
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

Rs485PortKind ClassifyRs485Port(const std::string& text) {
  Rs485PortKind k;
  k.twoWay = IsIpOrDevicePortName(text.c_str());
  if (k.twoWay) return k;
  std::string upper = text;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  int index = 0;
  k.twoWay = k.directCom = ParseComPortNumber(upper.c_str(), &index) != 0;
  k.comIndex = k.directCom ? index : 0;
  return k;
}
