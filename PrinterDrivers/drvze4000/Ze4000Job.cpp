// Job start, sending a label, the next label and the job's end.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/drvze4000/Ze4000Texts.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/shared/PortNameTests.h"
#include "platform/trace/Clock.h"

namespace {

constexpr unsigned kStopPauseMs = 300;
constexpr unsigned kStartPauseMs = 2000;
constexpr unsigned kJobEndPauseMs = 2000;
constexpr std::size_t kMemoryPiece = 1024;
constexpr std::size_t kBraceNameChars = 8, kAngleNameChars = 35;

std::string FormatName(const char* label, Ze4000Dialect dialect) {
  std::string name = label ? std::filesystem::path(label).filename().string() : std::string();
  name = name.substr(0, name.find('.'));
  return name.substr(0, dialect == Ze4000Dialect::Angle ? kAngleNameChars : kBraceNameChars);
}

bool SlowPort(const std::string& upper) {
  int number = 0;
  return ParseComPortNumber(upper.c_str(), &number) || upper.rfind("LPT", 0) == 0 || upper.rfind("USB", 0) == 0;
}

// The format's start: stop, delete, clock, print setting.
void FormatStart(Ze4000State& z) {
  const Ze4000Settings& st = z.settings;
  const bool angle = z.Dialect() == Ze4000Dialect::Angle;
  const std::string crlf = st.lineBreaks ? "\r\n" : "";
  if (st.stopBeforeFormat && !st.usb) {
    if (z.Model().sideSteps) {
      z.Write("#" + crlf);
    } else if (angle) {
      Ze4000Pause(z, kStopPauseMs);
      Ze4000Pause(z, kStopPauseMs);
      z.Write("C00C00" + crlf);
    } else {
      z.Write("C00" + crlf);
    }
  }
  if (!angle && !st.usb) z.Write(Ze4000Format("{FD,%s}", z.formatName.c_str()) + crlf);
  if (st.sendTime) {
    const plat::LocalTime t = plat::LocalNow();
    z.Write(Ze4000Format("{PFI, 6, %d, %d, %d, %d, %d, %d}", t.day, t.month, t.year % 1000, t.hour, t.minute,
                         t.second) +
            crlf);
  }
  const std::string setting = Ze4000PrintSetting(z.Dialect(), st.ribbonInHeader, z.speedIndex, z.darkness);
  if (!setting.empty()) z.Write(setting + crlf);
}

Ze4000HeaderValues HeaderValues(PRNIO_SESSION* s, Ze4000State& z) {
  Ze4000HeaderValues v;
  v.name = z.formatName;
  v.height = DotsToActual(z.labelHeightDots - z.marginHigh, s);
  v.width = DotsToActual(z.labelWidthDots - z.marginLow, s);
  v.ribbon = v.height;
  if (z.ribbonSaver && !z.ribbonSaverZones.empty()) {
    const int b = DotsToActual(z.ribbonSaverZones.back(), s) + z.settings.ribbonAdvance / 2;
    v.ribbon = std::min(v.ribbon, b);
  }
  v.ribbonInHeader = z.settings.ribbonInHeader;
  v.data = z.printerData;
  if (z.Dialect() == Ze4000Dialect::Angle) {
    std::set<int> codes;
    for (const Ze4000Item& item : z.items)
      if (item.kind == Ze4000Kind::Text) codes.insert(FindZe4000Font(z.fonts, item.font).code);
    v.fontCodes.assign(codes.begin(), codes.end());
  }
  return v;
}

// The format's end and the print command with quantity q; the angle dialect's ">" closes
// the <LI of the label just sent (there is none before a second print command).
void PrintCommand(Ze4000State& z, int q, bool formatSent, bool memoryOpen = true) {
  const Ze4000Settings& st = z.settings;
  if (z.Dialect() == Ze4000Dialect::Brace) {
    if (formatSent) z.Write(st.usb ? "}" : "}\r");
    if (!st.usb) {
      z.Write(Ze4000Format("{I,%s,,%d}", z.formatName.c_str(), q));
      if (st.startAfterFormat) z.Write("C20");
    }
  } else {
    if (memoryOpen) z.Write(">");
    if (!st.usb && st.startAfterFormat) {
      z.Write("C00");
      Ze4000Pause(z, kStartPauseMs);
      z.Write(Ze4000Format("<I,%s,%d>", z.formatName.c_str(), q));
      z.Write("C20");
    }
  }
  if (st.lineBreaks) z.Write("\r\n");
}

// The memory format: announced with its byte count, then sent in pieces.
bool SendMemoryFormat(Ze4000State& z) {
  z.buildingMemory = false;
  const std::string memory = std::move(z.memoryFormat);
  z.memoryFormat.clear();
  if (z.Failed()) return false;
  z.Write(Ze4000Format("<LD,%s>\r", z.formatName.c_str()));
  z.Write(Ze4000Format("<LI,%s,%zu,", z.formatName.c_str(), memory.size()));
  if (!z.Flush()) return false;
  for (std::size_t at = 0; at < memory.size(); at += kMemoryPiece)
    if (!z.WritePort(std::string_view(memory).substr(at, kMemoryPiece))) return false;
  return true;
}

bool SendLabel(PRNIO_SESSION* s, Ze4000State& z, int q) {
  if (z.Failed()) return false;
  z.dateNumber = z.timeNumber = z.incrementNumber = 1;
  z.maskNumber = 0;
  const bool format = z.formatMustBeSent;
  const bool angle = z.Dialect() == Ze4000Dialect::Angle;
  if (format) FormatStart(z);
  if (!angle && !Ze4000DownloadGraphics(s, z)) return false;
  if (format) {
    const std::string header = Ze4000FormatHeader(z.Model(), HeaderValues(s, z));
    if (angle) {
      z.buildingMemory = true;
      z.memoryFormat.clear();
    }
    z.Write(header);
  }
  if (angle) {
    const bool written = Ze4000DownloadGraphics(s, z) && Ze4000WriteItems(s, z);
    // a format kept in the printer is neither deleted nor loaded again: it prints as stored
    if (format && !SendMemoryFormat(z)) return false;
    if (!written) return false;
  } else if (!Ze4000WriteItems(s, z)) {
    return false;
  }
  PrintCommand(z, q, format, format);
  return z.Flush();
}

}  // namespace

PrnWord Ze4000StartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  ResetDriverOutput(&z.out);
  z.aborted = false;
  z.waiting.clear();
  z.buildingMemory = false;
  z.memoryFormat.clear();
  z.itemsOverflowed = false;
  // the first pass of a print sends the whole format (the host marks it before sub-code 37,
  // and a host that sends no sub-code 37 is served the same)
  if (z.settings.resendFormat || z.firstPass) z.formatMustBeSent = true;
  if (z.formatMustBeSent) z.items.clear();
  z.calls = 0;
  z.graphicNumber = 0;
  z.formatName = FormatName(FromPrnWord<const char>(a[1]), z.Dialect());
  const std::string port = a[0] ? FromPrnWord<const char>(a[0]) : "";
  std::string upper = port;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.portName = port;
  const int copies = int(a[2] & 0xFFFF);
  z.quantity = copies ? copies : 1;
  z.countryCode = int(a[5] & 0xFF);
  z.speedIndex = int(a[6] & 0xFF);
  z.darkness = int(a[7] & 0xFF);
  z.cutCount = int(a[8] & 0xFFFF);
  if (IsIpOrDevicePortName(upper.c_str())) {
    // this printer is reached through its spooler queue; the service panel alone talks to
    // it directly
    const std::string text = Ze4000Text(z, kZe4000IpRefused1) + "\n" + Ze4000Text(z, kZe4000IpRefused2) + "\n\n" +
                             Ze4000Text(z, kZe4000IpRefused3) + "\n\n" + Ze4000Text(z, kZe4000IpRefused4);
    const std::string title = Ze4000Text(z, kZe4000TextStop);
    HostAsk(HostQuestion{.id = "ZE4000IPPORT", .title = title, .text = text, .detail = {}});
    return 0;
  }
  z.slowPort = SlowPort(upper);
  if (SessionOpenJobPort(s, port.c_str(), z.formatName.c_str()) == 0) return 0;
  return 1;
}

PrnWord Ze4000NextLabel(PRNIO_SESSION* s, const PrnWord*) {
  Ze4000State& z = State(s);
  z.cutCount = std::min(z.cutCount, 1);
  const bool sent = SendLabel(s, z, 1);
  z.formatMustBeSent = true;
  z.quantity = 1;
  z.items.clear();
  z.calls = 0;
  z.graphicNumber = 0;
  return sent ? 1 : 0;
}

PrnWord Ze4000EndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  const int extra = int(a[0] & 0xFFFF);
  bool sent = SendLabel(s, z, z.quantity);
  z.formatMustBeSent = false;
  if (sent && extra != 0 && !z.aborted) {
    PrintCommand(z, extra, false, false);
    sent = z.Flush();
  }
  if (z.slowPort) Ze4000Pause(z, kJobEndPauseMs);
  const bool closed = Ze4000ClosePort(s);
  return sent && closed && !z.itemsOverflowed ? 1 : 0;
}
