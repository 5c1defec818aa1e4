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
  std::vector<std::uint8_t> column(static_cast<std::size_t>(h));
  std::string out;
  bool ink = false;
  for (int x = 0; x < w; ++x) {
    for (int k = 0; k < h; ++k) {
      const QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(h - 1 - k))[x];
      const int c = channel == 0 ? qBlue(p) : channel == 1 ? qGreen(p) : qRed(p);
      column[std::size_t(k)] = std::uint8_t((255 - c) / 2);
      ink = ink || column[std::size_t(k)] != 0;
    }
    out += PackPlaneRow(column.data(), h);
  }
  return ink ? out : std::string();
}

std::string MonoPanel(const QImage& face, bool whitePrints, bool trimmed) {
  const QImage img = face.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  const std::size_t bytes = std::size_t(h + 7) / 8;
  const std::size_t lead = trimmed ? 1 : 0;
  std::vector<std::uint8_t> line(bytes + lead);
  std::string out;
  bool any = false;
  for (int x = 0; x < w; ++x) {
    std::fill(line.begin(), line.end(), 0);
    for (int y = 0; y < h; ++y) {
      const QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
      const bool black = qGray(p) < 128;
      if (black == whitePrints) continue;
      const int k = h - 1 - y;
      line[lead + std::size_t(k / 8)] |= std::uint8_t(0x80 >> (k % 8));
      any = true;
    }
    if (trimmed) out += TrimPanelRow(line);
    else out.append(reinterpret_cast<const char*>(line.data()), line.size());
  }
  return any || trimmed ? out : std::string();
}

}  // namespace cardpanel
