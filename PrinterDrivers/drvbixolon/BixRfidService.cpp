#include "PrinterDrivers/drvbixolon/BixRfidService.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <thread>

#include "PrinterDrivers/drvbixolon/BixFormat.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/WinMath.h"
#include "platform/trace/Clock.h"

namespace {

constexpr unsigned kQuietMs = 50, kAnswerWaitMs = 50, kQueryMs = 8000, kTagMs = 20000, kCommandWaitMs = 100;
constexpr int kEpcTypeCode = 5;
constexpr std::size_t kAnswerBytes = 1024, kUsbAnswerBytes = 40, kTagDigits = 24;
constexpr const char* kSettingLabels[] = {"Tag Type",          "Read/Write Power",       "Coding position",
                                          "No. of retries",    "No. of label retries",   "RFID Valid Tag Counter",
                                          "RFID Void Tag Counter"};

std::uint32_t Since(std::uint32_t start) { return plat::TickCount() - start; }

bool IsHexChar(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

BixRfidReader::BixRfidReader(PORT_RECORD* port, bool usb, const volatile bool* cancel, Pause pause)
    : port_(port), usb_(usb), cancel_(cancel), pause_(std::move(pause)) {
  if (!pause_) pause_ = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

int BixRfidReader::ReadByte() {
  unsigned char b = 0;
  if (PortBytesWaiting(port_) <= 0) return -1;
  return PortReadData(port_, &b, 1) == 1 ? b : -1;
}

// A USB printer's answer comes in one block.
std::string BixRfidReader::UsbBlock() {
  char block[kUsbAnswerBytes];
  const int n = PortReadData(port_, block, int(sizeof block));
  return n > 0 ? std::string(block, std::size_t(n)) : std::string();
}

void BixRfidReader::Wait(unsigned ms) {
  const std::uint32_t start = plat::TickCount();
  while (Since(start) < ms && !Cancelled()) pause_(1);
}

void BixRfidReader::Drain() {
  std::uint32_t quiet = plat::TickCount();
  while (Since(quiet) < kQuietMs && !Cancelled()) {
    if (ReadByte() >= 0)
      quiet = plat::TickCount();
    else
      pause_(1);
  }
}

std::optional<std::string> BixRfidReader::Query(std::string_view command) {
  if (!usb_) Drain();
  const std::string line = std::string(command) + "\r";
  if (PortWriteRaw(port_, line.data(), int(line.size())) != int(line.size())) return std::nullopt;
  Wait(kAnswerWaitMs);
  std::string answer;
  if (usb_) {
    answer = UsbBlock();
    answer = answer.substr(0, answer.find('\r'));
  } else {
    const std::uint32_t start = plat::TickCount();
    while (answer.size() < kAnswerBytes && Since(start) < kQueryMs && !Cancelled()) {
      const int b = ReadByte();
      if (b < 0) {
        pause_(1);
        continue;
      }
      if (b == '\r' || b == '\n') {
        Drain();
        break;
      }
      answer += char(b);
    }
  }
  if (answer.empty()) return std::nullopt;
  return answer;
}

std::optional<std::string> BixRfidReader::ReadTag(bool writeMode) {
  if (!usb_) Drain();
  const std::string line = BixFmt(">RFR,H,4,12,%c\r", writeMode ? 'P' : 'S');
  if (PortWriteRaw(port_, line.data(), int(line.size())) != int(line.size())) return std::nullopt;
  Wait(kAnswerWaitMs);
  if (writeMode) return std::nullopt;
  std::string digits;
  if (usb_) {
    digits = UsbBlock();
    return digits.empty() ? std::nullopt : std::optional<std::string>(digits);
  }
  const std::uint32_t start = plat::TickCount();
  while (Since(start) < kTagMs && !Cancelled()) {
    const int b = ReadByte();
    if (b < 0) {
      pause_(1);
      continue;
    }
    if (b == '\r' || b == '\n') {
      Drain();
      break;
    }
    const bool taken = std::isdigit(b) || (b >= 'A' && b <= 'F');
    if (taken) {
      digits += char(b);
      if (digits.size() == kTagDigits) break;
    } else if (!digits.empty()) {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  return digits;
}

bool BixRfidReader::Send(const std::string& command, unsigned waitMs) {
  const bool sent = PortWriteRaw(port_, command.data(), int(command.size())) == int(command.size());
  Wait(waitMs);
  return sent;
}

bool BixRfidReader::Calibrate(bool write) { return Send(write ? ">RFCP,P\r" : ">RFCP\r", kCommandWaitMs); }
bool BixRfidReader::ClearCounters() { return Send(">RFVR\r", kCommandWaitMs); }
bool BixRfidReader::WriteSettings(int retries, int labelRetries, int power) {
  return Send(BixFmt(">RFS,%d,%d,%d,%d\r\n", kEpcTypeCode, retries, labelRetries, power), kCommandWaitMs);
}

std::optional<int> BixCodingPositionUnits(const std::vector<std::string>& lines, int factor) {
  if (lines.size() < 3) return std::nullopt;
  const std::string& line = lines[2];
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos) return std::nullopt;
  std::string value = line.substr(tab + 1);
  value = value.substr(0, value.find_first_of(" ("));
  if (value.empty() || value.size() > 9) return std::nullopt;
  for (char c : value)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return plat::MulDiv(std::stoi(value), 100, factor);
}

std::string BixCodingPositionText(const std::string& answer, int factor) {
  if (answer.empty() || answer.size() > 9) return answer;
  for (char c : answer)
    if (!std::isdigit(static_cast<unsigned char>(c))) return answer;
  const int units = plat::MulDiv(std::stoi(answer), 100, factor);
  return answer + BixFmt(" (%d.%d mm)", units / 10, units % 10);
}

std::vector<std::string> BixReadRfidSettings(BixRfidReader& reader, int factor) {
  std::vector<std::string> lines;
  for (int i = 0; i < 7; ++i) {
    const std::string command = BixFmt(">RFI,%d", i + 1);
    std::optional<std::string> answer = reader.Query(command);
    if (!answer) return {};
    if (command.back() == '3') *answer = BixCodingPositionText(*answer, factor);
    lines.push_back(std::string(kSettingLabels[i]) + "\t" + *answer);
  }
  return lines;
}

std::vector<std::string> BixTagLines(const std::string& answer) {
  std::size_t at = 0;
  while (at + 1 < answer.size() && !(IsHexChar(answer[at]) && IsHexChar(answer[at + 1]))) ++at;
  if (at + 1 >= answer.size()) return {};
  std::string hex;
  for (std::size_t i = at; i + 1 < answer.size() && IsHexChar(answer[i]) && IsHexChar(answer[i + 1]); i += 2)
    hex += answer.substr(i, 2);
  std::string ascii;
  bool printable = false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int c = std::stoi(hex.substr(i, 2), nullptr, 16);
    const bool shown = c >= ' ' && c <= '~';
    printable = printable || shown;
    ascii += shown ? char(c) : '_';
  }
  std::vector<std::string> lines = {"HEX data\t" + hex};
  if (printable) lines.push_back("ASCII data\t" + ascii);
  return lines;
}
