// The status read the engine asks for: only on a port that answers, with the coder's start
// exchange first; what the replies say is read by the status parser.
#include <cctype>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/framework/PortNames.h"

namespace {

constexpr int kNoPort = -1, kNoAnswer = -2, kNoStatus = -3;
constexpr std::size_t kLongestReply = 256;

bool UsableForStatus(const std::string& upper) {
  const bool com = upper.size() > 3 && upper.compare(0, 3, "COM") == 0 && upper[3] >= '1' && upper[3] <= '9';
  return com || IsIpOrDevicePortName(upper.c_str());
}

// ESC and the query, with the frame header when queries are framed.
bool Query(CoderState& z, const std::string& text) {
  z.link.FlushInput();
  return z.link.PortWrite("\x1B" + text);
}

}  // namespace

int CoderReadStatus(CoderState& z, const char* port, int* result) {
  if (port) z.portName = port;
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (!UsableForStatus(upper)) {
    *result = kNoStatus;
    return 0;
  }
  const bool wasOpen = z.port.open;
  if (!wasOpen && !z.port.Open(z.portName, "PrinterStatus")) {
    *result = kNoPort;
    return 0;
  }
  z.link.NewJob();
  std::string reply;
  int read = 0;
  if (!Query(z, "ZRC") || !z.link.ReadFramedReply(&reply, kLongestReply)) {
    *result = kNoAnswer;
    z.longConfigReply = true;
  } else if (Query(z, "ZRS") && z.link.ReadFramedReply(&reply, kLongestReply)) {
    *result = 0;
    read = 1;
  } else {
    *result = kNoStatus;
  }
  if (!wasOpen) z.port.Close();
  return read;
}
