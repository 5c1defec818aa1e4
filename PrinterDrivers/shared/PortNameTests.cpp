#include "PrinterDrivers/shared/PortNameTests.h"

#include <cctype>
#include <cstring>

#include "PrinterDrivers/framework/PortNames.h"

namespace {

bool PrefixNoCase(const char* name, const char* prefix) {
  for (; *prefix; ++name, ++prefix)
    if (!*name || std::toupper(static_cast<unsigned char>(*name)) != *prefix) return false;
  return true;
}

bool IsFirstFour(char c) { return c >= '1' && c <= '4'; }

}  // namespace

int ParseComPortNumber(const char* name, int* number) {
  if (!name) return 0;
  const std::size_t n = std::strlen(name);
  if (n < 4 || n > 5 || !PrefixNoCase(name, "COM") || name[3] < '1' || name[3] > '9') return 0;
  int value = 0;
  for (std::size_t i = 3; i < n; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + (name[i] - '0');
  }
  if (value < 1 || value > 99) return 0;
  if (number) *number = value - 1;
  return 1;
}

int IsNonComLptPortName(const char* name) {
  if (!name || std::strlen(name) != 4 || !IsFirstFour(name[3])) return 1;
  return std::strncmp(name, "COM", 3) == 0 || std::strncmp(name, "LPT", 3) == 0 ? 0 : 1;
}

int IsOtherPortName(const char* name) {
  if (!name || std::strlen(name) != 4 || !IsFirstFour(name[3])) return 1;
  return PrefixNoCase(name, "COM") || PrefixNoCase(name, "LPT") ? 0 : 1;
}

int IsNonComLptIpPortName(const char* name) {
  if (name && IsIpOrDevicePortName(name)) return 0;
  return IsNonComLptPortName(name);
}

int IsNonDevicePortName(const char* name) {
  if (!name) return 1;
  int number = 0;
  if (IsIpOrDevicePortName(name) || ParseComPortNumber(name, &number)) return 0;
  return PrefixNoCase(name, "LPT") || PrefixNoCase(name, "USB") ? 0 : 1;
}
