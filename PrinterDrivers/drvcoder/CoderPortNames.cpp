#include "PrinterDrivers/drvcoder/CoderPortNames.h"

#include <cctype>
#include <string>

#include "PrinterDrivers/framework/PortNames.h"

int IsQuietPort(const char* name) {
  std::string upper = name ? name : "";
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (const std::size_t at = upper.find("COM"); at != std::string::npos && IsComPortNumberName(upper.c_str() + at))
    return 0;
  return upper.find("LPT") != std::string::npos ? 0 : 1;
}
