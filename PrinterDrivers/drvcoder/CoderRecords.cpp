// Record layouts of the coder's label formats.
#include "PrinterDrivers/drvcoder/CoderRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/WinMath.h"

namespace {

// Points by size index; an index past the end takes the last.
constexpr int kPointSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 48, 56, 64, 72};
constexpr int kShortWidth = 4, kWideWidth = 5;

int PositionWidth(const CoderSettings& s) { return WideNumbers(s) ? kWideWidth : kShortWidth; }

}  // namespace

std::string CoderNumber(int value, int width) {
  char text[32];
  if (value < 0)
    std::snprintf(text, sizeof text, "-%0*d", std::max(width - 1, 1), -value);
  else
    std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

std::string CoderFormatName(std::string_view labelPath) {
  std::string_view name = labelPath;
  if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  std::string out(name.substr(0, kCoderNameLength));
  out.resize(kCoderNameLength, ' ');
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

int CoderPointSize(int sizeIndex) {
  constexpr int last = int(std::size(kPointSizes)) - 1;
  return kPointSizes[std::clamp(sizeIndex, 0, last)];
}

CoderPoint CoderTextAnchor(const CoderBox& box, int rotation, int points) {
  const int a = plat::MulDiv(plat::MulDiv(points, 254, 72), 80, 100);
  switch (rotation) {
    case 1: return {box.right - a, box.top};
    case 2: return {box.right, box.bottom - a};
    case 3: return {box.left + a, box.bottom};
    default: return {box.left, box.top + a};
  }
}

CoderBox ClampCoderBox(CoderBox box) {
  if (box.left < 0) {
    box.right -= box.left;
    box.left = 0;
  }
  if (box.top < 0) {
    box.bottom -= box.top;
    box.top = 0;
  }
  return box;
}

std::string CoderLineRecord(const CoderSettings& s, int x, int y, int width, int height, int vertical,
                            int horizontal) {
  int w[6] = {4, 4, 3, 3, 3, 3};
  if (WideNumbers(s))
    std::fill(std::begin(w), std::end(w), kWideWidth);
  else if (s.model == 107 || s.model == 160)
    w[2] = 4, w[5] = 4;
  return "L" + CoderNumber(x, w[0]) + CoderNumber(y, w[1]) + CoderNumber(width, w[2]) + CoderNumber(height, w[3]) +
         CoderNumber(vertical, w[4]) + CoderNumber(horizontal, w[5]);
}

std::string CoderGraphicRecord(const CoderSettings& s, int x, int y, int rowBytes, int rows) {
  const bool wide = WideNumbers(s);
  const int p = wide ? kWideWidth : kShortWidth, n = wide ? kWideWidth : 3;
  return "G" + CoderNumber(x, p) + CoderNumber(y, p) + CoderNumber(rowBytes, n) + CoderNumber(rows, n) + "0";
}

bool CoderGraphicFits(const CoderSettings& s, int x, int y, int rowBytes, int rows) {
  const bool wide = WideNumbers(s);
  const int position = wide ? 99999 : 9999, count = wide ? 99999 : 999;
  return x <= position && y <= position && rowBytes <= count && rows <= count;
}

std::string CoderTextRecordText(const CoderSettings& s, const CoderTextRecord& t) {
  const int p = PositionWidth(s);
  std::string r = "T" + CoderNumber(t.font, 2) + CoderNumber(t.x, p) + CoderNumber(t.y, p) + CoderNumber(t.points, 2);
  r += char('0' + (t.rotation & 3));
  r += t.inverse ? '1' : '0';
  r += char('0' + t.textType);
  r += t.afterType;
  r += t.kind;
  r += t.data;
  return r;
}

std::string CoderBarcodeRecordText(const CoderSettings& s, const CoderBarcodeRecord& b) {
  const int p = PositionWidth(s);
  std::string r = "B" + CoderNumber(b.kind, 2) + CoderNumber(b.x, p) + CoderNumber(b.y, p) +
                  CoderNumber(b.height, WideNumbers(s) ? kWideWidth : 3);
  r += char('0' + (b.rotation & 3));
  r += "UD";
  for (int w : b.bars) r += CoderNumber(w, 2);
  for (int w : b.spaces) r += CoderNumber(w, 2);
  r += b.readable ? '1' : '0';
  r += b.dataKind;
  r += b.data;
  return r;
}

bool ParseCoderMask(std::string_view mask, CoderMask* out) {
  constexpr int kLongestMask = 139;
  const std::size_t first = mask.find('_');
  if (first == 0 || first == std::string_view::npos) return false;
  std::size_t end = first;
  while (end < mask.size() && mask[end] == '_') ++end;
  out->name = std::string(mask.substr(0, first));
  out->length = std::min(int(end - first), kLongestMask);
  return true;
}

std::string CoderNgFieldRecord(char recordKind, int number, int x, int y, int rotation, bool flag,
                               std::string_view dataType, std::string_view text, std::string_view parameters) {
  std::string r = "#";
  r += recordKind;
  r += CoderNumber(number, 2) + CoderNumber(x, kWideWidth) + CoderNumber(y, kWideWidth);
  r += char('0' + (rotation & 3));
  r += flag ? '1' : '0';
  r.append(dataType);
  r.append(text);
  r += kCoderVt;
  r.append(parameters);
  return r;
}

std::string CoderSpeedRecord(const CoderSettings& s, int speed) {
  if (s.continuousMotion) return {};
  int value = 0;
  if (SteppedSpeedModel(s.model)) {
    const int step = speed ? speed : 2;
    value = std::min((step + 3) * 20, (ModelSpeedMax(s) + 3) * 20);
  } else if (NgSpeedModel(s.model)) {
    value = 2 * speed + 98;
    if (value > 600) value = 100;
  } else {
    value = speed ? std::min(5 * speed + 40, 300) : 145;
  }
  return "S" + CoderNumber(value, 3);
}

std::string CoderDensityRecord(const CoderSettings& s, int density) {
  const int m = s.model;
  const bool twoDigits = m == 54 || m == 85 || m == 107 || m == 160 || (m >= 202 && m <= 210) || m == 220 ||
                         m == 221 || m == 253 || m == 254;
  if (twoDigits) return "D" + CoderNumber(density ? std::max(density + s.heat, 0) : 1, 2);
  return "D" + CoderNumber(density ? std::min((density + 3) * 50, 800) : 500, 3);
}

int CoderPressure(int pressure) { return pressure == 0 ? 20 : std::min(pressure, 26); }
