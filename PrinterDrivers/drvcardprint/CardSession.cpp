// The session's port and its latched writes, and the chip ids kept between sessions.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/drvcardprint/CardLog.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "platform/event/MessagePump.h"
#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/trace/Clock.h"

namespace {
constexpr const char* kChipIdFile = "EvLastRf.txt";
constexpr std::size_t kChipFileRoom = 99;
constexpr std::uint32_t kSameRunMs = 30000;
constexpr std::size_t kChipIdRoom = 49;
constexpr char kFrameEsc = 0x1B, kFrameCr = 0x0D;

std::optional<std::filesystem::path> ChipIdFile() {
  const auto dir = plat::RuntimeDir();
  if (!dir) return std::nullopt;
  return *dir / kChipIdFile;
}

std::string ReadChipFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
    char buffer[kChipFileRoom];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) text.assign(buffer, std::size_t(n));
  }
  ::close(fd);
  return text;
}

void WriteChipFile(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  plat::WriteAll(fd, text);
  ::close(fd);
}

std::uint32_t FileTick(const std::string& field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  std::uint32_t value = 0;
  for (; at < field.size(); ++at) {
    if (!std::isdigit(static_cast<unsigned char>(field[at]))) return 0;
    value = value * 10 + std::uint32_t(field[at] - '0');
  }
  return value;
}
}  // namespace

bool CardState::Raw(std::string_view bytes) { return GatherForPort(session, pending, &out, aborted, bytes); }

bool CardState::Flush() { return FlushGathered(session, pending, &out, aborted); }

bool CardState::Command(std::string_view text, bool withCr) {
  if (text.empty()) return false;
  std::string frame(1, kFrameEsc);
  frame += text;
  if (withCr) frame += kFrameCr;
  return Raw(frame);
}

bool CardState::UsbPort() const {
  const PORT_RECORD* port = SessionPort(session);
  return port && PortGetType(port) == PORT_Usb;
}

std::string CardDrainInput(CardState& z, unsigned firstWaitMs) {
  static constexpr int kDrainBytes = 80, kDrainRounds = 50;
  static constexpr unsigned kDrainWaitMs = 100;
  PORT_RECORD* p = SessionPort(z.session);
  std::string answers;
  if (!p) return answers;
  char answer[kDrainBytes];
  // an answer on its way is waited for that long; then what came is read until nothing more does
  for (unsigned waited = 0; waited < firstWaitMs && PortBytesWaiting(p) <= 0; waited += 10) plat::WaitForMessages(10);
  // only what waits is read: a read on a quiet line may wait for its time-out
  for (int round = 0; round < kDrainRounds && PortBytesWaiting(p) > 0; ++round) {
    const int n = PortReadData(p, answer, kDrainBytes);
    if (n <= 0) break;
    answers.append(answer, std::size_t(n));
    plat::WaitForMessages(kDrainWaitMs);
  }
  return answers;
}

void CardApplyOptions(CardState& z) {
  z.options = ParseCardOptions(z.driverParams);
  z.session->factor = z.options.dotsPer100;
}

bool CardOpenPort(CardState& z) {
  if (z.session->port) return true;
  // without the spooler a queue's name would become a file of that name in the current folder
  const char* name = z.portName.c_str();
  if (!z.session->keptPort && z.options.noSpooler && !IsIpOrDevicePortName(name) && !std::strchr(name, '/')) {
    CardLog("The port %s is a spooler queue, which NSPL excludes", name);
    return false;
  }
  ResetDriverOutput(&z.out);
  z.pending.clear();
  return SessionOpenJobPort(z.session, z.portName.c_str(), z.documentName.c_str()) != 0;
}

bool CardClosePort(CardState& z) {
  const bool written = z.Flush();
  if (!z.session->port) return written;
  const bool finished = SessionEndPortJob(z.session) != 0;
  return written && finished;
}

void CardSessionOpened(CardState& z) {
  CardLog("PRNIO_OpenSession");
  CardApplyOptions(z);
  const auto file = ChipIdFile();
  if (!file) return;
  const std::string text = ReadChipFile(*file);
  if (text.empty()) return;
  CardLog("Read chip ID info from file: %s", text.c_str());
  const std::size_t comma = text.find(',');
  const std::uint32_t fileTick = FileTick(text.substr(0, comma));
  const std::uint32_t now = plat::TickCount();
  CardLog("Ok file tick count: ft=%u, ftNow=%u, diff=%u", fileTick, now, now - fileTick);
  if (now < fileTick) return;  // written before a restart: kept, not used
  if (now - fileTick < kSameRunMs && comma != std::string::npos) {
    const std::string rest = text.substr(comma + 1);
    const std::size_t second = rest.find(',');
    z.lastChipId = rest.substr(0, second).substr(0, kChipIdRoom);
    z.newChipId = second == std::string::npos ? std::string() : rest.substr(second + 1).substr(0, kChipIdRoom);
    z.voidCard = false;
    CardLog("Last RFID Chip ID / New RFID Chip Id copied from file: %s / %s", z.lastChipId.c_str(),
            z.newChipId.c_str());
    return;
  }
  CardLog("RFID Chip ID Time Stamp too Old or Invalid");
  std::error_code ec;
  std::filesystem::remove(*file, ec);
}

void CardSessionClosing(CardState& z) {
  CardLog("PRNIO_CloseSession");
  if (const auto file = ChipIdFile()) {
    if (z.lastChipId.empty() && z.newChipId.empty()) {
      std::error_code ec;
      std::filesystem::remove(*file, ec);
    } else {
      char text[kChipFileRoom + 1];
      std::snprintf(text, sizeof text, "%u,%s,%s", plat::TickCount(), z.lastChipId.c_str(), z.newChipId.c_str());
      CardLog("Writing RFID Chip ID file: %s", file->c_str());
      WriteChipFile(*file, text);
      CardLog("Written last time,RFID chip ID,new chip ID: %s", text);
    }
  }
  z.items.clear();
  CardCloseReader(z);
}
