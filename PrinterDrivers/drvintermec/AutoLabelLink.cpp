// The AutoLabel protocol: the collected program Base64-encoded in a JSON render block, the
// setting blocks of the job and the print block.
#include <cstdio>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"

namespace {

constexpr std::size_t kRenderPiece = 2048;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Spaces(int n) { return std::string(std::size_t(n), ' '); }

// The block with its first line's count of the bytes after that line, in `digits` digits
// with leading zeros, which are dropped unless kept.
std::string Prefixed(const std::string& rest, int digits, bool keepZeros) {
  char number[16];
  std::snprintf(number, sizeof number, "%0*zu", digits, rest.size());
  std::string head = number;
  if (!keepZeros) {
    const std::size_t first = head.find_first_not_of('0');
    head = first == std::string::npos ? "0" : head.substr(first);
  }
  return head + ":{\r\n" + rest;
}

}  // namespace

std::string FpBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (n > 1) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (n > 2) v |= std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::string FpRenderBlock(const std::string& program) {
  const std::string rest = Spaces(8) + "\"par\": {\r\n" + Spaces(16) + "\"cmd\": \"render\",\r\n" + Spaces(16) +
                           "\"args\": {\r\n" + Spaces(25) + "\"layout\": {\r\n" + Spaces(36) +
                           "\"encoding\": \"base64\",\r\n" + Spaces(36) + "\"data\": \"" + FpBase64(program) +
                           "\",\r\n" + Spaces(36) + "\"format\": \"dp\"\r\n" + Spaces(35) + "},\r\n" + Spaces(25) +
                           "\"printable\": true,\r\n" + Spaces(25) + "\"rendering\": \"hide_errors\",\r\n" +
                           Spaces(25) + "\"error_handling\": \"ignore\",\r\n" + Spaces(25) +
                           "\"previewable\": true\r\n" + Spaces(16) + "}\r\n" + Spaces(8) + "},\r\n" + Spaces(8) +
                           "\"sig\": \"MARKER_COMMAND_DO\"\r\n" + Spaces(8) + "},\r\n";
  return Prefixed(rest, 6, false);
}

std::string FpPrintBlock() {
  const std::string rest = Spaces(8) + "\"par\": {\r\n" + Spaces(16) + "\"cmd\": \"print\"\r\n" + Spaces(15) +
                           "},\r\n" + Spaces(8) + "\"sig\": \"MARKER_COMMAND_DO\"\r\n" + Spaces(8) + "},\r\n";
  return Prefixed(rest, 6, true);
}

std::string FpSettingBlock(const std::string& signal, const std::string& name, const std::string* value) {
  std::string rest = Spaces(6) + "\"sig\": \"" + signal + "\",\r\n";
  if (value)
    rest += Spaces(6) + "\"par\": {\r\n" + Spaces(14) + "\"name\": \"" + name + "\",\r\n" + Spaces(14) +
            "\"value\": " + *value + "\r\n" + Spaces(13) + "}\r\n";
  else
    rest += Spaces(6) + "\"par\": \"" + name + "\"\r\n";
  rest += Spaces(5) + "},\r\n";
  return Prefixed(rest, 4, false);
}

int FpSendAutoLabelProgram(TextPrinterSession* s) {
  FpState& z = Fp(s);
  const std::string program = std::move(z.autoLabelBuffer);
  z.autoLabelBuffer.clear();
  z.collecting = false;
  const std::string render = FpRenderBlock(program);
  int ok = 1;
  for (std::size_t at = 0; at < render.size() && ok; at += kRenderPiece) ok = FpWrite(s, render.substr(at, kRenderPiece));
  const TextPrinterState& tp = *s->tp;
  const auto setting = [&](const char* name, int value) {
    const std::string v = std::to_string(value);
    return FpWrite(s, FpSettingBlock("MARKER_SETTING_SET", name, &v));
  };
  int settings = setting("printer.printspeed", tp.speed * 10) && setting("printer.contrast", tp.darkness * 10) &&
                 setting("printer.orientation", z.orientation180 ? 180 : 0) &&
                 setting("printer.media_sensor_mode", z.mediaType == 1 ? 1 : 0) &&
                 setting("printer.tt_enable", z.model.thermalTransfer && z.paperType == 0 ? 1 : 0) &&
                 FpWrite(s, FpSettingBlock("MARKER_STATE_SET", "online", nullptr));
  if (settings && z.flags[kOptAp]) settings = FpWrite(s, FpPrintBlock());
  return ok && settings;
}
