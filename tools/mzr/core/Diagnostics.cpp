#include "tools/mzr/core/Diagnostics.h"

#include <fstream>
#include <system_error>

namespace mzr {

namespace {

bool Bit(const std::string& bytes, std::size_t byte, int bit) {
  return byte < bytes.size() && (static_cast<unsigned char>(bytes[byte]) >> bit & 1) != 0;
}

Lamp GreenWhenSet(bool set) { return set ? Lamp::Green : Lamp::Red; }
Lamp RedWhenSet(bool set) { return set ? Lamp::Red : Lamp::Green; }

std::string PatternRow(int number, const std::string& bytes) {
  return "!F G N 100 " + std::to_string(number) + " 1 1 20 1 " + bytes + "\r\n";
}

std::string Repeated(std::string_view unit, std::size_t length) {
  std::string out;
  while (out.size() < length) out += unit;
  out.resize(length);
  return out;
}

std::string Digits(std::size_t length) { return Repeated("1234567890", length); }

std::string TextField(const std::string& numbers, const std::string& text) {
  return "!F T E " + numbers + " \"" + text + "\"";
}

}  // namespace

std::optional<int> FirmwareVersion(const std::string& text) {
  const std::size_t n = text.size();
  if (n < 7) return std::nullopt;
  std::string digits = text.substr(n - 7, 4);
  if (const std::size_t dot = digits.find('.'); dot != std::string::npos) digits.erase(dot, 1);
  if (digits.empty()) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string StatusCommand(int version) { return version >= kTwoByteStatusVersion ? "!S G\r\n" : "!S\r\n"; }

std::array<Lamp, 16> SensorLamps(int version, const std::string& s) {
  std::array<Lamp, 16> lamps;
  lamps.fill(Lamp::Hidden);
  auto set = [&](int lamp, Lamp colour) { lamps[std::size_t(lamp - 1)] = colour; };
  if (version < kTwoByteStatusVersion) {
    const int lamp[] = {5, 7, 8, 9, 10};
    for (int i = 0; i < 5; ++i) set(lamp[i], RedWhenSet(Bit(s, 0, 4 - i)));
    set(12, GreenWhenSet(Bit(s, 0, 5)));
    return lamps;
  }
  for (int b = 0; b <= 5; ++b) set(b + 1, GreenWhenSet(Bit(s, 0, b)));
  set(7, RedWhenSet(Bit(s, 0, 6)));
  set(8, RedWhenSet(Bit(s, 0, 7)));
  set(9, GreenWhenSet(Bit(s, 1, 0)));
  set(10, GreenWhenSet(Bit(s, 1, 1)));
  set(12, GreenWhenSet(Bit(s, 1, 3)));
  set(13, RedWhenSet(Bit(s, 1, 4)));
  set(14, RedWhenSet(Bit(s, 1, 5)));
  set(15, RedWhenSet(Bit(s, 1, 6)));
  // S11 and S16 are never shown.
  return lamps;
}

std::string TestPatternBlock() {
  std::string block;
  for (int row = 110; row <= 146; row += 4) block += PatternRow(row, std::string(20, '\xFF'));
  const std::string stripes = Repeated(std::string("\xFF\xFF\x00", 3), 20);
  block += PatternRow(150, stripes);
  for (int row = 150; row <= 160; ++row) block += PatternRow(row, stripes);
  for (int row = 210; row <= 241; ++row) block += PatternRow(row, std::string(20, '\xFF'));
  for (int row = 310; row <= 341; ++row) block += PatternRow(row, std::string(20, '\xAA'));
  block.resize(3968, '\0');
  return block;
}

std::vector<std::string> TestPrintTextLines(const std::string& answer) {
  std::vector<std::string> values;
  std::size_t at = 0;
  while (values.size() < 5) {
    const std::size_t cr = answer.find('\r', at);
    values.push_back(answer.substr(std::min(at, answer.size()), cr == std::string::npos ? std::string::npos : cr - at));
    if (cr == std::string::npos) break;
    at = cr + 1 < answer.size() && answer[cr + 1] == '\n' ? cr + 2 : cr + 1;
  }
  values.resize(5);
  return {"!F T E 383 100 1 2 1 1 \"History = " + values[0] + "\"\r\n",
          "!F T E 350 100 1 2 1 1 \"Burntime = " + values[1] + "\"\r\n",
          "!F T E 313 100 1 2 1 1 \"Burntime main = " + values[2] + ", start = ",
          values[3] + "\"\r\n",
          "!F T E 60 100 1 2 1 1 \"Print speed = " + values[4] + "\"\r\n"};
}

bool TestPrint(TicketLink& link) {
  if (!link.Send("!C\r\n")) return false;
  const std::string block = TestPatternBlock();
  for (std::size_t at = 0; at < block.size(); at += 100)
    if (!link.Send(std::string_view(block).substr(at, 100))) return false;
  if (!link.Send("\r\n")) return false;
  link.ForgetAnswer();
  for (const char* c : {"!S P 4 1\r\n", "!S P 5 1\r\n", "!S P 38 1\r\n", "!S P 50 1\r\n", "!S P 13 1\r\n"})
    if (!link.Send(c)) return false;
  link.Wait(500);
  link.PollAnswer();
  for (const std::string& line : TestPrintTextLines(link.LastAnswerText()))
    if (!link.Send(line)) return false;
  return link.Send("!P\r\n");
}

std::vector<std::string> ProductionTicket() {
  return {"!C",
          "!L1",
          "!J " + Digits(79),
          "!M " + Digits(37),
          "!I " + Digits(104),
          TextField("380 80 16 4 3 4", "RAIL PASS"),
          TextField("300 80 10 1 1 4", "From"),
          TextField("279 80 16 2 1 1", "Harbour Street"),
          TextField("235 80 10 1 1 4", "Type"),
          TextField("215 80 16 2 1 1", "Exhibitor"),
          TextField("170 80 10 1 1 4", "PRICE"),
          TextField("150 80 16 2 1 1", "12.50"),
          TextField("44 80 18 3 2 4", "Thank you for travelling with us"),
          TextField("300 340 10 1 1 4", "TO"),
          TextField("279 340 16 2 1 1", "Central Station"),
          TextField("235 340 10 1 1 4", "Issuing date"),
          TextField("215 340 16 2 1 1", "21.09.10"),
          TextField("170 340 10 1 1 4", "VALID UNTIL"),
          TextField("150 340 16 2 1 1", "24.09.10"),
          TextField("100 80 10 1 1 4", "Ticket nr. 102-8992-080315-12345-12-14"),
          "!F C N 10 640 1 4 3 1 \"9310160807021\"",
          "!L1",
          "!P"};
}

std::string FileSendMessage(FileSend result, const std::string& file) {
  switch (result) {
    case FileSend::Sent: return {};
    case FileSend::CannotOpen: return "File not found: " + file;
    case FileSend::TooBig: return "File too big: " + file;
    case FileSend::CannotRead: return "Cannot read the file: " + file;
    case FileSend::WriteFailed: return "The printer did not take the file: " + file;
  }
  return {};
}

FileSend SendFileToPrinter(TicketLink& link, const std::filesystem::path& file,
                           const std::function<void(int, int)>& progress) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileSend::CannotOpen;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return FileSend::CannotRead;
  if (size > kMaxPrinterFile) return FileSend::TooBig;
  std::string bytes(size, '\0');
  if (!in.read(bytes.data(), std::streamsize(size))) return FileSend::CannotRead;
  const int blocks = int(size / 100);
  for (int b = 0; b < blocks; ++b) {
    if (progress) progress(b, blocks);
    if (!link.Send(std::string_view(bytes).substr(std::size_t(b) * 100, 100))) return FileSend::WriteFailed;
  }
  if (size % 100 && !link.Send(std::string_view(bytes).substr(std::size_t(blocks) * 100))) return FileSend::WriteFailed;
  if (progress) progress(0, blocks);
  return FileSend::Sent;
}

FileSend LoadFontFile(TicketLink& link, const std::filesystem::path& file,
                      const std::function<void(int, int)>& progress) {
  if (!std::filesystem::exists(file)) return FileSend::CannotOpen;
  if (!link.Send("!H E\r\n")) return FileSend::WriteFailed;
  link.Wait(1000);
  return SendFileToPrinter(link, file, progress);
}

FirmwareLoad LoadFirmware(TicketLink& link, const std::filesystem::path& file, bool withLoadCommand,
                          const std::function<void(int, int)>& progress) {
  FirmwareLoad load;
  if (!std::filesystem::exists(file)) {
    load.send = FileSend::CannotOpen;
    return load;
  }
  if (withLoadCommand) {
    if (!link.Send("!H F\r\n")) {
      load.send = FileSend::WriteFailed;
      return load;
    }
    link.Wait(1000);
  }
  load.send = SendFileToPrinter(link, file, progress);
  if (load.send != FileSend::Sent) return load;
  link.Wait(1000);
  link.PollAnswer();  // what the load itself answered
  link.ForgetAnswer();
  if (!link.Send("!U\r\n")) return load;
  link.Wait(1000);
  link.PollAnswer();
  load.firmwareText = link.LastAnswerText();
  load.versionAfter = FirmwareVersion(load.firmwareText);
  return load;
}

}  // namespace mzr
