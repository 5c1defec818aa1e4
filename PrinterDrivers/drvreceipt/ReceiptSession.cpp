// The session's settings and its port: commands gathered for the port, written as a label ends.
#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"

void ReceiptApply(ReceiptState& z, PRNIO_SESSION* s) {
  z.settings = ParseReceiptParams(z.parameterText);
  if (s) s->factor = 80;
}

std::string ReceiptWord(int value) {
  std::string out(2, '\0');
  out[0] = char(value & 0xFF);
  out[1] = char((value >> 8) & 0xFF);
  return out;
}

bool ReceiptState::Command(char lead, std::string_view data) {
  std::string command;
  if (lead) command += lead;
  command += data;
  return GatherForPort(session, bytes, &out, cancelled || itemsOverflowed, command);
}

bool ReceiptState::Flush() { return FlushGathered(session, bytes, &out, cancelled || itemsOverflowed); }

bool ReceiptClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  if (!s->port) return written;
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}
