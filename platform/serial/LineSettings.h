// The line settings of a serial port as the port table spells them: "19200,e,7,2,x" (rate,
// parity N/O/E, data bits 7/8, stop bits 1/2, and optionally the flow control: X for
// XON/XOFF, P for RTS/CTS, anything else none).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat::serial {

enum class Flow : int { kNone = 0, kXonXoff = 1, kRtsCts = 2 };

struct LineSettings {
  int baud = 9600;
  char parity = 'N';  // 'N', 'O' or 'E'
  int dataBits = 8;
  int stopBits = 1;
  Flow flow = Flow::kNone;

  // The line settings word of SerialPort.h.
  unsigned Word() const;
  bool operator==(const LineSettings&) const = default;
};

// Nothing for a text that is not a whole setting or names a rate without a code.
std::optional<LineSettings> ParseLineSettings(std::string_view text);
// The table's spelling, read back by ParseLineSettings to the same settings.
std::string LineSettingsText(const LineSettings& settings);

}  // namespace plat::serial
