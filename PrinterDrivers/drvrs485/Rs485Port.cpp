// The session's ports: the print path's and the one a holder opens through PortOpen, each
// registered in the open-port table of this user while it is open, and handed over between
// a holder and a print job by notices.
#include <algorithm>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485PortKind.h"
#include "PrinterDrivers/drvrs485/porttable/PortNotices.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/event/MessagePump.h"
#include "platform/serial/SerialPort.h"
#include "platform/trace/Clock.h"

namespace {

constexpr int kInQueue = 512, kOutQueue = 1024, kDrainBlock = 79;
constexpr unsigned kHandOverMs = 5000, kHandOverStepMs = 50, kFlushLimitMs = 10000;
constexpr const char* kPrintDocument = "DRVRS485";

// Waits until the port's entry has gone (gone) or is there again, at most 5 s.
void WaitForHandOver(rs485::OpenPortTable& table, const std::string& name, bool gone) {
  const std::uint32_t start = plat::TickCount();
  while (plat::TickCount() - start < kHandOverMs) {
    if (table.Find(name).has_value() != gone) return;
    plat::WaitForMessages(kHandOverStepMs);
  }
}

void GiveBack(rs485::OpenPortTable& table, const std::string& name, const rs485::PortHolder& previous) {
  if (previous.Empty()) return;
  if (rs485::SendPortNotice(previous.notice, rs485::kNoticeFreeAgain)) WaitForHandOver(table, name, false);
}

bool OpenSerial(Rs485Link& l) {
  const std::string com = "COM" + std::to_string(l.comIndex + 1);
  const std::string device = PortDevicePath(com.c_str());
  int index = 0, flow = 0;
  unsigned settings = 0;
  // a line the settings leave open takes the port table's
  ParseComPortName(com.c_str(), &index, &settings, &flow);
  const unsigned mode = l.value ? unsigned(l.value) : settings;
  if (device.empty()) return false;
  l.com = ComPortCreate(kInQueue, kOutQueue);
  if (!l.com) return false;
  if (OpenComPort(l.com, device.c_str(), mode, l.value ? l.comFlow : flow) != 0) {
    ComPortClose(l.com);
    l.com = nullptr;
    return false;
  }
  return true;
}

bool OpenDevice(Rs485State& z, Rs485Link& l, unsigned timeoutMs) {
  if (l.directCom) return OpenSerial(l);
  if (&l == &z.util) {
    l.port = OpenOutputPort(l.name.c_str(), "", 1, l.attached, 1, timeoutMs);
    if (!l.port) return false;
    if (!PortStartPage(l.port)) {
      l.attached = PortFinishJob(l.port);
      l.port = nullptr;
      return false;
    }
    return true;
  }
  if (!SessionOpenJobPort(z.session, l.name.c_str(), kPrintDocument)) return false;
  PortSetErrorHandler(SessionPort(z.session), &ShowCriticalError, &z.abortFlag);
  return true;
}

void ReleaseDevice(Rs485State& z, Rs485Link& l) {
  if (l.com) {
    ComPortFlush(l.com, kFlushLimitMs);
    ComPortClose(l.com);
    l.com = nullptr;
  } else if (&l == &z.util) {
    if (l.port) {
      PortEndSpoolerPage(l.port);
      l.attached = PortFinishJob(l.port);
      l.port = nullptr;
    }
  } else if (z.session->port) {
    SessionEndPortJob(z.session);
  }
}

}  // namespace

void Rs485ClassifyPort(Rs485State& z, Rs485Link& l, const std::string& text) {
  // "COM1:" as port lists write it is the line COM1, one entry of the open-port table
  std::string name = text;
  if (name.size() > 1 && name.back() == ':' && ClassifyRs485Port(name.substr(0, name.size() - 1)).directCom)
    name.pop_back();
  const Rs485PortKind kind = ClassifyRs485Port(name);
  l.name = name;
  l.twoWay = kind.twoWay;
  l.directCom = kind.directCom;
  l.comIndex = kind.comIndex;
  if (&l == &z.print) {
    if (z.settings.simulate) l.twoWay = true;
    if (z.settings.skipReadyCheck) l.twoWay = false;
  }
}

bool Rs485PortRegistered(Rs485State& z) { return z.Side().registered; }

int Rs485OpenPort(Rs485State& z, const rs485::PortHolder& owner, unsigned timeoutMs) {
  Rs485Link& l = z.Side();
  if (l.registered) return 1;
  if (&l == &z.print) {
    Rs485ClassifyPort(z, l, z.portName);
    l.value = z.settings.portMode;
    l.comFlow = z.settings.Flow();
  }
  if (l.name.empty() || l.name.size() > rs485::kMaxPortText) return 0;
  // a labeller inside a font file would take any command as the file's rest
  if (&l == &z.print && z.fontRestAwaited.count(l.name)) return 0;
  rs485::OpenPortTable table;
  rs485::PortHolder previous;
  if (std::optional<rs485::OpenPortEntry> held = table.Find(l.name)) {
    // a holder program gives a two-way port up for a print job; a print job never
    if (z.utilMode || !l.twoWay || held->owner.notice.empty()) return -1;
    if (!rs485::SendPortNotice(held->owner.notice, rs485::kNoticeGiveUp)) return -1;
    WaitForHandOver(table, l.name, true);
    if (table.Find(l.name)) return -1;
    previous = held->owner;
  }
  if (table.Entries().size() >= std::size_t(rs485::kMaxOpenPorts) || !OpenDevice(z, l, timeoutMs)) {
    GiveBack(table, l.name, previous);
    return 0;
  }
  const rs485::AddResult added = table.Add({owner, l.name, l.value, previous});
  if (added != rs485::AddResult::kAdded) {
    ReleaseDevice(z, l);
    GiveBack(table, l.name, previous);
    return added == rs485::AddResult::kBusy ? -1 : 0;
  }
  l.registered = true;
  return 1;
}

int Rs485ClosePort(Rs485State& z) {
  Rs485Link& l = z.Side();
  if (!l.registered) return 0;
  ReleaseDevice(z, l);
  l.registered = false;
  rs485::OpenPortTable table;
  std::optional<rs485::OpenPortEntry> removed = table.Remove(l.name);
  if (removed) GiveBack(table, l.name, removed->previousOwner);
  return 1;
}

bool Rs485WriteRaw(Rs485State& z, std::string_view bytes) {
  Rs485Link& l = z.Side();
  const int n = int(bytes.size());
  if (l.com) return ComPortWrite(l.com, bytes.data(), n) == n;
  if (&l == &z.util) return l.port && PortWriteRaw(l.port, bytes.data(), n) == n;
  return SessionWritePort(bytes.data(), n, z.session) == n;
}

int Rs485ReadBytes(Rs485State& z, char* buffer, int size) {
  Rs485Link& l = z.Side();
  if (l.com) return std::max(0, ComPortRead(l.com, buffer, size));
  PORT_RECORD* port = &l == &z.util ? l.port : SessionPort(z.session);
  return port ? std::max(0, PortReadData(port, buffer, size)) : 0;
}

bool Rs485SendBlock(Rs485State& z, std::string_view bytes) {
  if (!Rs485PortRegistered(z)) return false;
  if (z.Side().twoWay) {
    char drop[kDrainBlock];
    while (Rs485ReadBytes(z, drop, kDrainBlock) > 0) {
    }
  }
  return Rs485WriteRaw(z, bytes);
}

rs485::LineLink Rs485LineOf(Rs485State& z) {
  rs485::LineLink link;
  link.write = [&z](std::string_view bytes) { return Rs485SendBlock(z, bytes); };
  link.read = [&z](char* buffer, int size) { return Rs485ReadBytes(z, buffer, size); };
  link.wait = [](unsigned ms) { plat::WaitForMessages(ms); };
  link.abort = &z.abortFlag;
  link.twoWay = z.Side().twoWay;
  link.simulate = z.settings.simulate && !z.utilMode;
  link.noDelay = z.settings.noDelay || z.noPauses;
  link.ownSerial = z.Side().directCom;
  return link;
}
