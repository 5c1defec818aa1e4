#include "PrinterDrivers/framework/util/DriverSystem.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/text/Numbers.h"
#include "platform/gdi/PrintQueue.h"
#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

namespace drvutil {
namespace {

// "socket://host:port", "socket://[v6]:port", "socket://host" (the device's own 9100).
bool SocketAddress(const std::string& uri, std::string& host, int* port) {
  constexpr std::string_view scheme = "socket://";
  if (uri.size() <= scheme.size() || strncasecmp(uri.c_str(), scheme.data(), scheme.size()) != 0) return false;
  std::string rest = uri.substr(scheme.size());
  if (const std::size_t q = rest.find_first_of("/?"); q != std::string::npos) rest.resize(q);
  std::size_t colon;
  if (!rest.empty() && rest[0] == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) return false;
    host = rest.substr(1, close - 1);
    colon = close + 1 < rest.size() && rest[close + 1] == ':' ? close + 1 : std::string::npos;
  } else {
    colon = rest.rfind(':');
    host = rest.substr(0, colon);
  }
  *port = 9100;
  if (colon != std::string::npos) {
    const std::string number = rest.substr(colon + 1);
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    *port = number.empty() || *end || n < 0 || n > 65535 ? 0 : static_cast<int>(n);
  }
  return true;
}

}  // namespace

int ReadTcpIpPortSettings(const char* portName, std::string& host, int* port) {
  host.clear();
  if (port) *port = 0;
  if (!portName || !*portName) return 0;
  for (const plat::gdi::QueueInfo& q : plat::gdi::ListQueues()) {
    if (strcasecmp(q.name.c_str(), portName) != 0) continue;
    int number = 0;
    if (!SocketAddress(q.deviceUri, host, &number)) return 0;
    if (port) *port = number;
    return !host.empty() && number != 0 ? 1 : 0;
  }
  return 0;
}

int IsWindowsVersionAtLeast(int, int, int) { return 1; }

int DaysInMonthRun(int count, YearMonth from) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int days = 0, year = from.year, month = from.month < 1 || from.month > 12 ? 1 : from.month;
  for (int i = 0; i < count; ++i) {
    days += month == 2 && ovn::IsLeapYear(year) ? 29 : kDays[month - 1];
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return days;
}

int InchUnitsToMmUnits(int value) { return (value * 254 + 5) / 10; }
int MmUnitsToInchUnits(int value) { return (value * 10 + 127) / 254; }

void DebugTraceA(const char* format, ...) {
  std::vector<char> text(40001);
  const std::uint32_t tick = plat::TickCount();
  int n = std::snprintf(text.data(), text.size(), "T(%u.%u): ", tick / 1000, tick % 1000);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text.data() + n, text.size() - static_cast<std::size_t>(n), format, args);
  va_end(args);
  plat::Trace("driver", text.data());
}

}  // namespace drvutil
