#include "PrinterDrivers/svcconsole/PanelStatus.h"

#include <string>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelChannel.h"
#include "PrinterDrivers/svcconsole/PanelModels.h"
#include "PrinterDrivers/svcconsole/PanelReply.h"

namespace svc {

namespace {

constexpr std::uint32_t kStatusTimeoutMs = 100;
constexpr std::uint32_t kSettleMs = 50;

int ErrorTextOf(char c) {
  switch (c) {
    case '1': case '2': case '3': case '4': case '5': return IDS_PANEL_ERROR1 + (c - '1');
    case 'D': return IDS_PANEL_ERRORD;
    case 'F': return IDS_PANEL_ERRORF;
    case 'G': return IDS_PANEL_ERRORG;
    case 'H': return IDS_PANEL_ERRORH;
    default: return IDS_PANEL_ERRORUNKNOWN;
  }
}

void ErrorOf(const std::string& value, PrinterStatus* s) {
  const char c = value.empty() ? 0 : value[0];
  s->error = c != '0';
  s->errorText = c == '0' ? IDS_PANEL_NOERROR : ErrorTextOf(c);
}

}  // namespace

PrinterStatus QueryPrinterStatus(PanelChannel& channel, int model, bool angle, bool interactive) {
  PrinterStatus s;
  PanelChannel::Pause(kSettleMs);
  channel.Drain();
  const bool ze4000 = IsZe4000(model);
  std::string reply;
  {
    ScopedReplyTimeout shortRead(channel, kStatusTimeoutMs, !interactive);
    channel.Send(ze4000 ? std::string_view("\x05", 1) : std::string_view("C11"));
    reply = channel.ReadReply();
  }
  // the ZE4000 answers without brackets: framed here so that it reads like any reply
  if (ze4000 && !reply.empty()) reply = "{" + reply + "}";
  if (reply.empty()) {
    s.statusText = IDS_PANEL_STATUSNOANSWER;
    s.noAnswer = true;
    return s;
  }
  ReplyFields f;
  ParseReply(&f, reply, ze4000 ? 3 : 0, ',');
  const bool counted = f.count == 3 || (angle && f.count == 4);
  const unsigned char statusByte = f.values.empty() || f.values[0].empty() ? 0 : static_cast<unsigned char>(f.values[0][0]);
  if (!counted || int(f.values.size()) < 2 || (!angle && !(statusByte & 0x80))) {
    s.statusText = IDS_PANEL_STATUSUNREADABLE;
    s.noAnswer = true;
    return s;
  }
  if (angle) {
    const std::optional<int> n = ParseNumber(f.values[0]);
    s.value = n.value_or(-1);
    s.statusText = n && *n >= 0 && *n <= 9 ? IDS_PANEL_XLSTATUS0 + *n : n == 99 ? IDS_PANEL_XLSTATUS99 : IDS_PANEL_STATUSOTHER;
    ErrorOf(f.values[1], &s);
  } else if (!ze4000) {
    if (statusByte & 0x02) {
      const bool waiting = statusByte & 0x08;
      s.statusText = waiting ? IDS_PANEL_PRINTMODEWAIT : IDS_PANEL_PRINTMODE;
      s.value = waiting ? 0 : 4;
    } else {
      s.statusText = IDS_PANEL_STOPPED;
      s.value = 0;
    }
    ErrorOf(f.values[1], &s);
  } else {
    if (f.values.size() > 1) s.printed = ParseNumber(f.values[1]);
    if (f.values.size() > 2) s.toPrint = ParseNumber(f.values[2]);
    s.statusText = statusByte & 0x04 ? IDS_PANEL_PRINTMODE : statusByte & 0x01 ? IDS_PANEL_STOPPED : IDS_PANEL_STATUSOTHER;
    if ((statusByte & 0x38) == 0) {
      s.error = false;
      s.errorText = IDS_PANEL_NOERROR;
    } else {
      s.error = true;
      s.errorText = statusByte & 0x08 ? IDS_PANEL_ERROR1 : statusByte & 0x02 ? IDS_PANEL_ERRORLABEL : IDS_PANEL_ERRORUNKNOWN;
    }
  }
  s.printByCycle = f.values.size() == 4 && f.values[3] == "1";
  return s;
}

}  // namespace svc
