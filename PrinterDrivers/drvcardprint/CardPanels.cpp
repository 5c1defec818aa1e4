#include "PrinterDrivers/drvcardprint/CardPanels.h"

#include <QImage>
#include <algorithm>

namespace cardpanel {

namespace {
constexpr std::uint8_t kRunMark = 0x80;
constexpr int kLongestRun = 255;
constexpr std::uint8_t kFullLine = 255;
}  // namespace

std::string PackPlaneRow(const std::uint8_t* values, int count) {
  std::string out;
  if (std::all_of(values, values + count, [](std::uint8_t v) { return v == 0; })) {
    out.push_back(char(kRunMark));
    out.push_back(0);
    return out;
  }
  for (int at = 0; at < count;) {
    int run = 1;
    while (at + run < count && values[at + run] == values[at]) ++run;
    if (run >= 3) {
      const int n = std::min(run, kLongestRun);
      out.push_back(char(kRunMark + values[at]));
      out.push_back(char(n));
      at += n;
    } else {
      out.append(reinterpret_cast<const char*>(values + at), std::size_t(run));
      at += run;
    }
  }
  return out;
}

std::string TrimPanelRow(std::vector<std::uint8_t>& line) {
  int last = 0;
  bool full = line.size() > 1;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] != 0) last = int(i);
    if (line[i] != kFullLine) full = false;
  }
  if (full) line[0] = kFullLine;
  else line[0] = std::uint8_t(last);
  if (full || last == 0) return std::string(1, char(line[0]));
  return std::string(reinterpret_cast<const char*>(line.data()), std::size_t(last) + 1);
}

std::string ColourPlane(const QImage& face, int channel) {
  const QImage img = face.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  // the plane turned a quarter in one pass over the rows: line x holds column x from the bottom up
  std::vector<std::uint8_t> lines(std::size_t(w) * std::size_t(h));
  bool ink = false;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    const std::size_t k = std::size_t(h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const QRgb p = row[x];
      const int c = channel == 0 ? qBlue(p) : channel == 1 ? qGreen(p) : qRed(p);
      const auto v = std::uint8_t((255 - c) / 2);
      lines[std::size_t(x) * std::size_t(h) + k] = v;
      ink = ink || v != 0;
    }
  }
  if (!ink) return {};
  std::string out;
  out.reserve(lines.size() / 2);
  for (int x = 0; x < w; ++x) out += PackPlaneRow(&lines[std::size_t(x) * std::size_t(h)], h);
  return out;
}

std::string MonoPanel(const QImage& face, bool whitePrints, bool trimmed) {
  const QImage img = face.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  const std::size_t bytes = std::size_t(h + 7) / 8;
  const std::size_t lead = trimmed ? 1 : 0, stride = bytes + lead;
  // all lines turned in one pass over the rows
  std::vector<std::uint8_t> lines(stride * std::size_t(w), 0);
  bool any = false;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    const int k = h - 1 - y;
    const std::size_t at = lead + std::size_t(k / 8);
    const auto bit = std::uint8_t(0x80 >> (k % 8));
    for (int x = 0; x < w; ++x) {
      const bool black = qGray(row[x]) < 128;
      if (black == whitePrints) continue;
      lines[std::size_t(x) * stride + at] |= bit;
      any = true;
    }
  }
  if (!trimmed) return any ? std::string(reinterpret_cast<const char*>(lines.data()), lines.size()) : std::string();
  std::string out;
  std::vector<std::uint8_t> line(stride);
  for (int x = 0; x < w; ++x) {
    std::copy_n(lines.begin() + std::ptrdiff_t(std::size_t(x) * stride), stride, line.begin());
    out += TrimPanelRow(line);
  }
  return out;
}

}  // namespace cardpanel
