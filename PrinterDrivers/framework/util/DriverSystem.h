// Printer, calendar, unit and trace members every driver carries.
#pragma once
#include <string>

namespace drvutil {

// The spooler queue named `portName` (case ignored) whose device URI is
// "socket://host[:port]": its host and port. 1 when the host is not empty and the port not
// 0; the port is delivered in every case (0 when there is none). 0 for another URI or an
// unknown queue.
int ReadTcpIpPortSettings(const char* portName, std::string& host, int* port);
inline int ReadTcpIpPortAddress(const char* portName, std::string& host) {
  int port = 0;
  return ReadTcpIpPortSettings(portName, host, &port);
}

// Version tests answer as the newest system does.
int IsWindowsVersionAtLeast(int major, int minor, int servicePackMajor);

struct YearMonth {
  int year;
  int month;  // 1-12
};
// Days in `count` months from the given one on, into the next years; February has 29 days
// in years divisible by 4 but not by 100, and in those divisible by 400.
int DaysInMonthRun(int count, YearMonth from);
inline int DaysOfMonthsFrom(int count, YearMonth from) { return DaysInMonthRun(count, from); }

int InchUnitsToMmUnits(int value);  // x 25.4, rounded
int MmUnitsToInchUnits(int value);  // / 25.4, rounded

// "T(s.ms): " and the formatted text (up to 40000 characters) as a trace line.
void DebugTraceA(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace drvutil
