#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"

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

int ZplSetMode(std::string_view name) {
  std::string upper(name.substr(0, name.find('.')));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  const std::string_view head = std::string_view(upper).substr(0, 6);
  if (head == "DRVZPL")
    gZplInkjet = false;
  else if (head == "DRVINK")
    gZplInkjet = true;
  else
    return 0;
  return 1;
}

int ZplToDotsX(const PRNIO_SESSION* s, int u) { return ZplDotsScaleX(s).ToDots(u); }
int ZplToDotsY(const PRNIO_SESSION* s, int u) { return ZplDotsScaleY(s).ToDots(u); }
int ZplToUnitsX(const PRNIO_SESSION* s, int d) { return ZplDotsScaleX(s).ToUnits(d); }
int ZplToUnitsY(const PRNIO_SESSION* s, int d) { return ZplDotsScaleY(s).ToUnits(d); }

void ApplyZplModel(ZplState& z, PRNIO_SESSION* s) {
  ZplSettings& st = z.settings;
  // a new session has read no parameter text: it takes the empty one's settings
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

namespace {
// The written bytes' room kept for the next ones, up to this size (a large picture's is not).
constexpr std::size_t kZplKeptRoom = 2 * ZplState::kPortBuffer;
constexpr std::size_t kZplFirstRoom = 1024;
}  // namespace

ZplCommand& ZplCommand::Spill(std::string_view text) {
  if (size_ <= sizeof text_) spill_.assign(text_, size_);
  spill_ += text;
  size_ = sizeof text_ + 1;
  return *this;
}

bool ZplState::Refused(std::size_t n) {
  if (Failed()) return false;
  if (n == 0) return true;
  out.writeError = 1;
  return false;
}

void ZplState::Grow(std::size_t n) { pending.resize(std::max({waiting + n, pending.size() * 2, kZplFirstRoom})); }

bool ZplState::Flush() {
  if (Failed()) waiting = 0;
  if (Failed() || waiting == 0) return !Failed();
  // The bytes go from a string of their own (what the write leads to may add to pending),
  // pending takes the room of the last written ones, and theirs is kept for the next: a
  // label's bytes then need no new memory.
  std::string bytes = std::move(pending);
  const std::size_t count = waiting;
  pending = std::move(spare);
  waiting = 0;
  startBytes = 0;
  labelBytesOut = true;
  struct KeepRoom {
    std::string& bytes;
    std::string& spare;
    ~KeepRoom() {
      if (bytes.capacity() <= kZplKeptRoom) spare = std::move(bytes);
    }
  } keep{bytes, spare};
  if (!session) out.writeError = 1;
  if (!session || SessionWritePortLatched(bytes.data(), int(count), &out) != int(count)) return false;
  if (logFd >= 0) {
    const std::size_t room = kZplLogCap - std::min(kZplLogCap, logged);
    const std::size_t n = std::min(room, count);
    if (n < count) DriverTrace("stream log full at %zu bytes", kZplLogCap);
    if (n == 0 || ::write(logFd, bytes.data(), n) != ssize_t(n)) {
      ::close(logFd);
      logFd = -1;
    }
    logged += n;
  }
  return true;
}

bool ZplState::FlushJobStart() {
  // the job's start is no byte of a label
  const bool labelOut = labelBytesOut;
  struct Keep {
    bool& flag;
    bool value;
    ~Keep() { flag = value; }
  } keep{labelBytesOut, labelOut};
  // the shared rule takes a string of the waiting bytes alone
  pending.resize(waiting);
  const bool written = FlushLeadingBytes(pending, startBytes, &out, [this] {
    waiting = pending.size();
    return Flush();
  });
  waiting = pending.size();
  return written;
}

namespace {

// The stream log goes into a folder of the user's own below the temporary folder, which
// no one else may enter; a folder that is not such is not used.
int OpenStreamLog() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvane-zpl-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077)) {
    DriverTrace("stream log folder %s is not private", folder.c_str());
    return -1;
  }
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char name[40];
  std::snprintf(name, sizeof name, "z%02d%02d%02d-%02d%02d%02d", t.tm_year % 100, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  for (int n = 0; n < 100; ++n) {
    const std::string file = folder + "/" + name + (n ? "-" + std::to_string(n) : "") + ".prn";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void CloseStreamLog(ZplState& z) {
  if (z.logFd >= 0) ::close(z.logFd);
  z.logFd = -1;
  z.logged = 0;
}

}  // namespace

bool ZplState::Format(std::string_view command) {
  return Put(std::string_view(&settings.formatPrefix, 1), command, std::string_view());
}

bool ZplState::FormatLine(std::string_view command) {
  return Put(std::string_view(&settings.formatPrefix, 1), command, "\r\n");
}

bool ZplState::Control(std::string_view command) {
  return Put(std::string_view(&settings.controlPrefix, 1), command, "\r\n");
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
  // the prefix, "FO", two numbers of at most 11 characters and the comma between them
  constexpr std::size_t kMost = 3 + 11 + 1 + 11;
  return PutInPlace(kMost, [&](char* d) {
    char* const end = d + kMost;
    *d++ = settings.formatPrefix;
    *d++ = 'F';
    *d++ = 'O';
    d = std::to_chars(d, end, x < 0 ? 1 : x + 1).ptr;
    *d++ = ',';
    return std::to_chars(d, end, y < 0 ? 1 : y + 1).ptr;
  });
}

bool ZplOpenPort(PRNIO_SESSION* s, const char* name, const char* jobFile) {
  if (s->port) ZplClosePort(s);
  if (!SessionOpenJobPort(s, name, jobFile)) return false;
  ZplState& z = State(s);
  CloseStreamLog(z);
  if (z.settings.logStream) z.logFd = OpenStreamLog();
  return true;
}

bool ZplClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  const bool finished = SessionEndPortJob(s) != 0;
  CloseStreamLog(State(s));
  return written && finished;
}

// COM1-COM4 and LPT1-LPT4, whose jobs some older models need a pause after.
bool ZplIsLocalPort(const std::string& name) {
  if (name.size() != 4 && !(name.size() == 5 && name[4] == ':')) return false;
  std::string head = name.substr(0, 3);
  for (char& c : head)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return (head == "COM" || head == "LPT") && name[3] >= '1' && name[3] <= '4';
}

