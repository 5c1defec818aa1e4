// The session's output, its settings and its port.
#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/framework/SessionPort.h"

namespace {
constexpr std::size_t kPortBuffer = 64 * 1024;
}  // namespace

bool Ze4000State::Write(std::string_view bytes) {
  if (Failed()) return false;
  if (buildingMemory) {
    // the memory format grows as far as the label needs: it is sent whole or not at all
    memoryFormat.append(bytes);
    return true;
  }
  waiting.append(bytes);
  return waiting.size() < kPortBuffer || Flush();
}

bool Ze4000State::Flush() {
  if (Failed()) waiting.clear();
  if (Failed() || waiting.empty()) return !Failed();
  const std::string bytes = std::move(waiting);
  waiting.clear();
  if (!session || !session->port) {
    out.writeError = 1;
    return false;
  }
  return SessionWritePortLatched(bytes.data(), int(bytes.size()), &out) == int(bytes.size());
}

bool Ze4000State::WritePort(std::string_view bytes) {
  if (!Flush()) return false;
  waiting.assign(bytes);
  return Flush();
}

void Ze4000Apply(Ze4000State& z) {
  ParseZe4000Params(z.parameterText, z.settings);
  z.fonts = Ze4000FontsOf(z.settings);
  if (z.session) z.session->factor = z.Model().factor;
}

void Ze4000Pause(Ze4000State& z, unsigned ms) {
  if (!z.slowPort) return;
  z.Flush();  // the pause follows the bytes before it on the wire
  DelayWithMessages(ms);
}

bool Ze4000ClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}
