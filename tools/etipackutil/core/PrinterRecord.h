// The panel's picture of one labeller: where it is, its configuration, working parameters,
// counters and alarm enables. Windows edit a copy; a copy that differs replaces the record.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "tools/etipackutil/core/LineParameters.h"

namespace etipack {

struct PrinterRecord {
  bool inUse = false;
  int printerNumber = 0;
  std::string name, portText, driverParameters, ipAddress;
  int ipPort = 0;
  int charTable = 0;
  int serialPortIndex = 0;  // 0 COM1 ... 3 COM4
  std::uint32_t lineParameters = DefaultLineWord();

  std::string firmware;
  std::uint32_t printed = 0;
  std::int32_t toPrint = 0;
  int operationMode = 0;  // 0 continuous, 1 label, 7 printing group, 6 the fourth mode
  int foilSaver = 0, stopMode = 0, consent = 0, guillotine = 0, batchMode = 0, applicatorMode = 0;
  std::array<std::int32_t, 8> timer{};
  std::array<int, 5> triggerMode{};
  std::array<int, 4> energy{};  // total, single dot, multiple dots, adjacent dots: 0-100
  int continuousLength = 0, paperLength = 0, printLength = 0, speed = 0, xOffset = 0, yOffset = 0, gap = 0;
  std::array<int, 16> alarmEnable{};  // group-major, bits 0-3 of groups 0-3
  std::uint32_t labelsBetweenCut = 0;
  bool clockEnabled = false, sendClockCommands = false, continuousMonitor = false;

  bool paused = false, modified = false;

  bool operator==(const PrinterRecord&) const = default;
};

}  // namespace etipack
