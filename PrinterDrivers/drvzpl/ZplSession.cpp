#include <atomic>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"

namespace {
std::atomic<bool> gInkjet{false};

}  // namespace

int ZplInkjetDpi(int code) {
  switch (code) {
    case 39:
      return 100;
    case 59:
      return 150;
    case 79:
      return 200;
    case 118:
      return 300;
    default:
      return 100;
  }
}

namespace {
const ZplState* StateOf(const PRNIO_SESSION* s) { return reinterpret_cast<const ZplSession*>(s)->state; }
int Resolution(const PRNIO_SESSION* s) {
  const ZplState* z = StateOf(s);
  const ZplModel* m = z ? z->settings.model : nullptr;
  return m && m->col[ZPL_Resolution] > 0 ? m->col[ZPL_Resolution] : 80;
}
}  // namespace

bool ZplInkjetMode() { return gInkjet; }

int ZplSetMode(std::string_view name) {
  std::string upper(name.substr(0, name.find('.')));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  const std::string_view head = std::string_view(upper).substr(0, 6);
  if (head == "DRVZPL")
    gInkjet = false;
  else if (head == "DRVINK")
    gInkjet = true;
  else
    return 0;
  return 1;
}

int ZplToDotsX(const PRNIO_SESSION* s, int u) {
  if (ZplInkjetMode()) return plat::MulDiv(u, ZplInkjetDpi(StateOf(s)->settings.inkResolution), 254);
  return plat::MulDiv(u, Resolution(s), 100);
}
int ZplToDotsY(const PRNIO_SESSION* s, int u) {
  if (ZplInkjetMode()) return plat::MulDiv(u, StateOf(s)->settings.model->col[ZPL_InkVerticalDpi], 254);
  return plat::MulDiv(u, Resolution(s), 100);
}
int ZplToUnitsX(const PRNIO_SESSION* s, int d) {
  if (ZplInkjetMode()) return plat::MulDiv(d, 254, ZplInkjetDpi(StateOf(s)->settings.inkResolution));
  return plat::MulDiv(d, 100, Resolution(s));
}
int ZplToUnitsY(const PRNIO_SESSION* s, int d) {
  if (ZplInkjetMode()) return plat::MulDiv(d, 254, StateOf(s)->settings.model->col[ZPL_InkVerticalDpi]);
  return plat::MulDiv(d, 100, Resolution(s));
}

void ApplyZplModel(ZplState& z, PRNIO_SESSION* s) {
  ZplSettings& st = z.settings;
  if (!st.model) ParseZplParams("", st);
  const auto& c = st.model->col;
  if (!ZplInkjetMode()) {
    s->factor = c[ZPL_Resolution];
    z.maxWidth = ZplToDotsX(s, c[ZPL_MaxWidth]);
    int length = c[ZPL_MaxLength];
    if (z.haveLabelFormat && z.labelFormat.continuous) {
      if (c[ZPL_MaxLengthContinuous] > 0) length = c[ZPL_MaxLengthContinuous];
      if (c[ZPL_MaxLengthContinuousMemory] > 0 && st.extraMemory) length = c[ZPL_MaxLengthContinuousMemory];
    } else if (c[ZPL_MaxLengthMemory] > 0 && st.extraMemory) {
      length = c[ZPL_MaxLengthMemory];
    }
    z.maxLength = ZplToDotsY(s, length);
    st.absoluteDarkness = c[ZPL_AbsoluteDarkness] != 0;
    z.darknessSteps = st.absoluteDarkness ? 31 : 61;
  } else {
    z.maxWidth = ZplToDotsX(s, 27740);
    z.maxLength = std::min<int>(st.inkHeads, c[ZPL_InkMaxHeads]) * c[ZPL_InkHeadUnit] * 128;
    st.singleImage = true;
    st.compressedGraphics = true;
  }
  if (c[ZPL_Desktop]) {
    st.sendWidth = true;
    st.resetMargins = true;
  }
}

bool ZplState::Raw(std::string_view bytes) {
  if (writeFailed) return false;
  if (bytes.empty()) return true;
  if (!session || SessionWritePort(bytes.data(), int(bytes.size()), session) != int(bytes.size())) {
    writeFailed = true;
    return false;
  }
  return true;
}

bool ZplState::Format(std::string_view command) {
  std::string out(1, settings.formatPrefix);
  out += command;
  return Raw(out);
}

bool ZplState::FormatLine(std::string_view command) { return Format(command) && CrLf(); }

bool ZplState::Control(std::string_view command) {
  std::string out(1, settings.controlPrefix);
  out += command;
  out += "\r\n";
  return Raw(out);
}

bool ZplState::FormatStart() {
  if (formatOpen) return true;
  formatOpen = true;
  return settings.binary ? Raw("\x02") : Format("XA");
}

bool ZplState::FormatEnd() {
  if (!formatOpen) return true;
  formatOpen = false;
  return settings.binary ? Raw("\x03") : FormatLine("XZ");
}

bool ZplState::FieldSeparator() { return settings.binary ? Raw("\x0F") : Format("FS"); }

bool ZplState::FieldOrigin(int x, int y) {
  x += settings.adjustX;
  y += settings.adjustY;
  return Format("FO" + std::to_string(x < 0 ? 1 : x + 1) + "," + std::to_string(y < 0 ? 1 : y + 1));
}

bool ZplOpenPort(PRNIO_SESSION* s, const char* name, const char* jobFile) {
  if (s->port) ZplClosePort(s);
  auto* kept = FromPrnWord<PORT_RECORD>(s->keptPort);
  PORT_RECORD* port = PortOpenDefault(name ? name : "", jobFile ? jobFile : "", 1, kept, 0);
  if (!port) return false;
  if (s->pServerEx && s->serverObject) PortSetCallbackWithData(port, s->pServerEx, s->serverObject);
  if (s->pServer) PortSetCallback(port, s->pServer);
  if (s->hostRecord) PortSetHostRecord(s->hostRecord, port);
  s->port = ToPrnWord(port);
  return true;
}

void ZplClosePort(PRNIO_SESSION* s) { SessionEndPortJob(s); }
