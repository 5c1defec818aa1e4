#include "PrinterDrivers/drvautonics/RingBarcodeData.h"

#include <cstdio>

namespace {

constexpr unsigned char kFnc3 = 228, kFnc2 = 229, kShift = 230, kCodeC = 231, kCodeB = 232, kCodeA = 233,
                        kFnc4B = 234, kFnc4A = 235, kFnc1 = 236, kStartA = 240, kStartB = 241, kStartC = 242,
                        kStop = 243, kEnd = 255;
constexpr unsigned char kFirstPair = 128;
enum CodeSet { kSetA, kSetB, kSetC };

int CodewordValue(unsigned char b) {
  if (b < 32) return b + 64;
  if (b < kFirstPair) return b - 32;
  if (b < kFnc3) return b - kFirstPair;
  switch (b) {
    case kFnc3:
      return 96;
    case kFnc2:
      return 97;
    case kShift:
      return 98;
    case kCodeC:
      return 99;
    case kCodeB:
    case kFnc4B:
      return 100;
    case kCodeA:
    case kFnc4A:
      return 101;
    case kFnc1:
      return 102;
    case kStartA:
      return 103;
    case kStartB:
      return 104;
    case kStartC:
      return 105;
    default:
      return 0;
  }
}

std::string TwoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// A character of code set A or B as the printer takes it.
std::string Character(int c) {
  switch (c) {
    case '(':
      return "//(";
    case ')':
      return "//)";
    case '|':
      return "//|";
    case '/':
      return "/0";
    default:
      // control characters in caret form: "/@" for NUL, "/A" for SOH ...
      return c < 32 ? std::string("/") + char(c + 64) : std::string(1, char(c));
  }
}

std::string CheckCharacter(int v, CodeSet set) {
  if (set == kSetC) {
    if (v >= 100) return "/" + std::to_string(v - 94);
    return TwoDigits(v);
  }
  if (v >= 96) return "/" + std::to_string(v - 94);
  if (v < 64 || set == kSetB) return Character(v + 32);
  return Character(v - 64);
}

}  // namespace

std::pair<int, int> RingBarWidths(int resolution, int ratioIndex, int w, int type) {
  if (w == 0) w = 1;
  const auto byResolution = [&]() -> std::pair<int, int> {
    if (resolution >= 236) return {4, 8};
    if (resolution < 157) return {2, 4};
    return {3, 6};
  };
  switch (type) {
    case 100:
    case 101:
    case 102:
    case 105:
    case 106:
      if (ratioIndex == 0) return {w, 3 * w};
      if (ratioIndex == 1) return {2 * w, 5 * w};
      if (ratioIndex == 2) return {w, 2 * w};
      return {w, w};
    case 103:
    case 104:
    case 109:
    case 110:
      if (w == 2) return {4, 8};
      if (w == 3) return {6, 12};
      if (w >= 4) return {7, 14};
      return {3, 6};
    case 108:
    case 113:
      if (resolution == 80 && w > 6) w = 6;
      if (resolution == 80 || w < 8) {
        if (w == 5) return {9, 18};
        if (w == 6) return {12, 24};
        if (w == 7) return byResolution();
        return {w + 2, 2 * w + 4};
      }
      return byResolution();
    case 114:
      return {w + 1, 2 * w + 2};
    default:
      return {w, w};
  }
}

int RingCode128Check(std::string_view codewords) {
  long sum = 0;
  int position = 0;
  for (unsigned char b : codewords) {
    if (b == kEnd) break;
    if (b == kStop) continue;
    const int v = CodewordValue(b);
    if (position == 0 && (b == kStartA || b == kStartB || b == kStartC))
      sum += v;
    else
      sum += long(v) * (position == 0 ? 1 : position);
    ++position;
  }
  return int(sum % 103);
}

std::string RingCode128Text(std::string_view codewords, bool printerAddsCheck) {
  std::string out;
  CodeSet set = kSetA;
  for (unsigned char b : codewords) {
    if (b == kStop || b == kEnd) break;
    switch (b) {
      case kFnc3:
        out += "/2";
        break;
      case kFnc2:
        out += "/3";
        break;
      case kShift:
        out += "/4";
        break;
      case kCodeC:
      case kStartC:
        out += "/5";
        set = kSetC;
        break;
      case kCodeB:
      case kFnc4B:
      case kStartB:
        out += "/6";
        set = kSetB;
        break;
      case kCodeA:
      case kFnc4A:
      case kStartA:
        out += "/7";
        set = kSetA;
        break;
      case kFnc1:
        out += "/8";
        break;
      default:
        if (b >= kFirstPair)
          out += TwoDigits(b - kFirstPair);
        else
          out += Character(b);
        break;
    }
  }
  if (!printerAddsCheck) out += CheckCharacter(RingCode128Check(codewords), set);
  return out;
}

std::string RingQrSegments(std::string_view data) {
  std::string out;
  std::size_t countAt = std::string::npos;  // where a byte segment's count goes
  int bytes = 0;
  bool first = true;
  const auto closeByteSegment = [&] {
    if (countAt == std::string::npos) return;
    char b[8];
    std::snprintf(b, sizeof b, "%04d", bytes);
    out.insert(countAt, b);
    countAt = std::string::npos;
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c == '>' && i + 1 < data.size()) {
      const char m = data[i + 1];
      if (m == '>') {
        out += '>';
        ++bytes;
        ++i;
        continue;
      }
      if (m == 'N' || m == 'A' || m == 'B' || m == 'K') {
        closeByteSegment();
        if (!first) out += ',';
        first = false;
        out += m;
        if (m == 'B') {
          countAt = out.size();
          bytes = 0;
        }
        ++i;
        continue;
      }
    }
    out += c;
    ++bytes;
  }
  closeByteSegment();
  return out;
}
