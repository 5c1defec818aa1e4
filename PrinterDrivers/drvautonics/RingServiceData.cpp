/*
 * Turns a service record into texts in the chosen language, and typed level and length texts back
 * into integers. RingServiceValues first puts an out-of-range level or length right in the
 * caller's own record and then builds the texts from it. The two parsers accept the same ranges
 * and write their result only on success. Lengths stay whole tenths of a millimetre, so no
 * floating point is needed.
 */
#include <cstdlib>

#include "PrinterDrivers/drvautonics/RingService.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"

namespace {

constexpr int kMinLevel = -15, kMaxLevel = 15;
constexpr int kMinLength = 100, kMaxLength = 9000;  // 0.1 mm

bool Digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Expects 0 or more; 1234 gives "123.4".
std::string RingTenthsText(int v) { return std::to_string(v / 10) + "." + std::to_string(v % 10); }

RingServiceTexts RingServiceValues(int language, RingServiceRecord& r) {
  if (r.hpLevel < kMinLevel || r.hpLevel > kMaxLevel) r.hpLevel = 0;
  if (r.hpLength < kMinLength || r.hpLength > kMaxLength) r.hpLength = kMinLength;
  RingServiceTexts t;
  t.level = std::to_string(r.hpLevel);
  t.length = RingTenthsText(r.hpLength);
  // Code 2 and every unlisted code end at 9600.
  const int baud = r.speed == 1 ? 4800 : r.speed == 3 ? 19200 : r.speed == 4 ? 38400 : 9600;
  const int parity = r.parity == 2 ? ringtext::kParityEven : r.parity == 3 ? ringtext::kParityOdd : ringtext::kParityNone;
  t.line = std::to_string(baud) + "," + RingLoadText(language, parity) + "," + (r.dataLength == 2 ? "7" : "8") + "," +
           (r.stopBits == 2 ? "2" : "1");
  t.handshake = RingLoadText(language, r.control == 2 ? ringtext::kXonXoff : ringtext::kRsDs);
  t.labelType = RingLoadText(language, r.labelType == 2   ? ringtext::kContinuous
                                : r.labelType == 3 ? ringtext::kCutSheet
                                                   : ringtext::kDieCut);
  t.labelSkip = RingLoadText(language, r.labelSkip ? ringtext::kYes : ringtext::kNo);
  return t;
}

bool RingParseHpLevel(const std::string& text, int* level) {
  const std::string digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
  // The sign is dropped only for this check, atoi still sees it. Three digits cannot overflow.
  if (!Digits(digits) || digits.size() > 3) return false;
  const int v = std::atoi(text.c_str());
  if (v < kMinLevel || v > kMaxLevel) return false;
  *level = v;
  return true;
}

bool RingParseHpLength(const std::string& text, int* tenths) {
  const std::size_t dot = text.rfind('.');
  // Without a dot substr(0, npos) takes the whole text, so "10" gives 100, the lowest length
  // allowed.
  const std::string whole = text.substr(0, dot), tenth = dot == std::string::npos ? "0" : text.substr(dot + 1);
  if (!Digits(whole) || !Digits(tenth) || whole.size() > 4 || tenth.size() > 3) return false;
  const int v = std::atoi(whole.c_str()) * 10 + std::atoi(tenth.c_str());
  if (v < kMinLength || v > kMaxLength) return false;
  *tenths = v;
  return true;
}

