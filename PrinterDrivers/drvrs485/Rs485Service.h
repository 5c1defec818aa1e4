// The labeller's service commands: sub-code 185's operations for the control panel program,
// and the driver's own panel buttons (stop, photocell, label length, reset).
#pragma once
#include <cstdint>
#include <functional>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"

struct Rs485State;

// Sub-code 185's argument block. The value and the pointer are pointer-sized words: the
// value holds a pointer too (op 13's port name).
struct PRNIO_RS485SERVICE {
  std::int32_t operation;
  PrnWord value;
  PrnWord pointer;
};

namespace rs485service {
enum Op : int {
  kStatus = 0,        // ENQ: the single-byte status code, 0 when no byte came
  kStop = 1,          // ETB
  kResume = 2,        // GS
  kPrintedCount = 3,  // ?n
  kToPrintCount = 4,  // ?N
  kR3 = 5,
  kR5 = 6,
  kR6 = 7,
  kR20 = 8,
  kR21 = 9,
  kMeasureLength = 10,   // >R0
  kCalibrateCell = 11,   // >R1
  kRawText = 12,         // value: reply time-out in ms (0 none), pointer: the text, then the reply (80 bytes)
  kOpenServicePort = 13, // value: the port name; the port stays open
  kNothing = 14,
};
inline constexpr PrnWord kFailed = 0, kDone = 1, kNoPort = -1;
// The printer function a program that loads the driver calls with this block.
inline constexpr int kServiceFunction = subcode::ServiceOperation;
inline constexpr int kRawBufferBytes = 80;
// The single-byte status codes: ACK 1, NAK 2, GS 3, SUB 4, EM 5, "W" 6, SYN 7, STX 8, FS 9,
// any other byte 0.
constexpr int StatusCode(unsigned char reply) {
  constexpr unsigned char kBytes[] = {0x06, 0x15, 0x1D, 0x1A, 0x19, 'W', 0x16, 0x02, 0x1C};
  for (int i = 0; i < int(sizeof kBytes); ++i)
    if (kBytes[i] == reply) return i + 1;
  return 0;
}
}  // namespace rs485service

PrnWord Rs485ServiceOperation(Rs485State& z, const PRNIO_RS485SERVICE* block);

// The panel's buttons. Stop print: notice 1127 to the program that holds the print port,
// else ETB on the port. Photocell and label length: their command line, and on a two-way
// link a short reply read. Reset: the reset sequence (false when the port did not open).
bool Rs485StopPrint(Rs485State& z);
bool Rs485PanelCommand(Rs485State& z, const char* command);
bool Rs485ResetSequence(Rs485State& z, const std::function<void(bool shown)>& showPanel);

// The panel's service buttons by their control numbers.
namespace rs485panel {
inline constexpr int kStopPrint = 1005, kPhotocell = 1006, kMeasure = 1007, kReset = 1008, kTrueType = 1010;
}
// A button of the panel pressed: its questions, its commands and its closing box; 1 when
// the button did its work. showPanel hides and shows the panel again around the reset.
int Rs485PanelButton(Rs485State& z, int id, const std::function<void(bool shown)>& showPanel);
