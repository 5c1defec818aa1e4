// The operations a driver's service panel asks of the driver that loaded it, through the one
// callback the driver hands to the panel's entry, and the record each operation takes. The
// driver and its panel both speak these names; no other file gives an operation a number.
#pragma once
#include <cstdint>

namespace panelio {

enum Operation : int {
  Text = 0,      // a text of the driver's language table into an 8-bit buffer
  Send = 1,      // bytes to the printer port
  Receive = 2,   // what waits at the port, without waiting
  Reopen = 3,    // the port closed and opened again
  PortName = 4,  // the driver's port name into a buffer of kPortNameSize bytes
};

inline constexpr int kPortNameSize = 260;

struct TextRecord {
  std::int32_t number;
  char* buffer;
  std::int32_t size;  // bytes, the terminator included
};
struct SendRecord {
  const char* bytes;
  std::int32_t count;
};
struct ReceiveRecord {
  char* buffer;
  std::uint16_t size;
};

}  // namespace panelio
