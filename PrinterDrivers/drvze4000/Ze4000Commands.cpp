#include "PrinterDrivers/drvze4000/Ze4000Commands.h"

#include <cstdarg>
#include <cstdio>

namespace {

bool Brace(Ze4000Dialect d) { return d == Ze4000Dialect::Brace; }
int Millimetres(int units) { return units / 10; }
int MillimetresUp(int units) { return (units + 9) / 10; }

}  // namespace

std::string Ze4000Format(const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

Ze4000PrinterData Ze4000UnpackPrinterData(const std::int32_t w[2]) {
  Ze4000PrinterData d;
  d.heads = (w[0] & 0x3F) | 1;
  d.printsPerHead = (w[0] >> 8) & 0x0F;
  d.sideSteps = (w[0] >> 12) & 0x0F;
  d.advances = (w[0] >> 16) & 0xFF;
  d.ribbonAdvance = w[1] & 0xFFFF;
  d.partialAdvance = (w[1] >> 16) & 0xFFFF;
  return d;
}

void Ze4000PackPrinterData(const Ze4000PrinterData& d, std::int32_t w[2]) {
  w[0] = std::int32_t((d.heads & 0x3F) | ((d.printsPerHead & 0x0F) << 8) | ((d.sideSteps & 0x0F) << 12) |
                      ((d.advances & 0xFF) << 16));
  w[1] = std::int32_t((d.ribbonAdvance & 0xFFFF) | ((d.partialAdvance & 0xFFFF) << 16));
}

bool Ze4000AdvancesValid(int ribbon, int partial) {
  return ribbon >= 0 && ribbon <= kZe4000MaxRibbonAdvance && partial >= 0 && partial <= kZe4000MaxPartialAdvance;
}

std::string Ze4000FormatHeader(const Ze4000Model& model, const Ze4000HeaderValues& v) {
  const Ze4000PrinterData& d = v.data;
  constexpr int kHeadsMark = 0x80;
  const int heads = (d.heads & 0x3F) + kHeadsMark;
  const int advances = d.advances > 0 ? d.advances - 1 : 0;
  const char* name = v.name.c_str();
  if (model.angle) {
    std::string s = Ze4000Format("%d,", int(v.fontCodes.size()));
    for (int code : v.fontCodes) s += Ze4000Format(",%d", code);
    s += ";";
    return s + Ze4000Format("%d,%d,%d,%d,%d,%d,%d,%d;\r", 7, v.height, v.width, 0, 0, v.ribbon, 0, 0);
  }
  const int h = Millimetres(v.height), w = Millimetres(v.width);
  if (model.ze4000Format && model.sideSteps)
    return Ze4000Format("{FI,%s,%c,%d,%d,%d,%d,0,%d,%d,0,%d,%d,%d,%d,%d,%d,0,0,0,0\r", name, '\x01', h, w, 0, 0, 0, 0,
                        heads, d.printsPerHead, d.sideSteps, d.ribbonAdvance, d.partialAdvance, advances);
  if (model.ze4000Format)
    return Ze4000Format("{FI,%s,0;%d,%d,%d,%d,%d,0,%d,%d,0,%d,%d,%d,%d,%d,%d,1;\r", name, 15, h, w, 0, 0, 0, 0, heads,
                        d.printsPerHead, 0, d.ribbonAdvance, d.partialAdvance, advances);
  if (v.ribbonInHeader) return Ze4000Format("{FI,%s,0;6,%d,%d,0,0,%d,1;\r", name, h, w, MillimetresUp(v.ribbon));
  return Ze4000Format("{FI,%s,0;6,%d,%d,0,0,1;\r", name, h, w);
}

std::string Ze4000PrintSetting(Ze4000Dialect dialect, bool ribbonInHeader, int speedIndex, int darkness) {
  constexpr int kFallbackSpeedIndex = 6, kFallbackDarkness = 7;
  if (darkness == 0) return {};
  const int s = Ze4000Speed(speedIndex > kZe4000SpeedCount - 1 ? kFallbackSpeedIndex : speedIndex);
  const int d = darkness > 9 ? kFallbackDarkness : darkness;
  if (!Brace(dialect)) {
    if (!ribbonInHeader) return {};
    return speedIndex == 0 ? Ze4000Format("<PGI,1,%d>", d) : Ze4000Format("<PGI,4,%d,%d,%d,%d>", d, 1, s, s);
  }
  if (!ribbonInHeader) return Ze4000Format("{PGI,6,%d,%d,%d,%d,%d,%d}", d, 0, 1200, 1, 180, 0);
  return speedIndex == 0 ? std::string() : Ze4000Format("{PGI,4,%d,%d,%d,%d}", d, 1, s, s);
}

std::string Ze4000TextCommand(Ze4000Dialect dialect, int x, int y, int direction, int fontCode, int points,
                              int widthPercent, int style, std::string_view data) {
  const std::string text(data);
  if (Brace(dialect))
    return Ze4000Format("T,%04d,%04d,%d,%d,%d,%d,%d,%d;%s\r", x, y, direction, fontCode, 2, points, widthPercent, style,
                        text.c_str());
  return Ze4000Format("T,%04d,%04d,%d,%d,%d,%d,%d;%s\r", x, y, direction, fontCode, points, widthPercent, style,
                      text.c_str());
}

std::string Ze4000BarcodeCommand(int x, int y, int direction, bool readable, int printerType, int narrow,
                                 std::string_view ratio, int height, std::string_view data) {
  const std::string r(ratio), d(data);
  return Ze4000Format("B,%d,%d,%d,%d,%d,0,%d,%d,%s,%d;%s\r", x, y, direction, 0, readable ? 1 : 0, printerType, narrow,
                      r.c_str(), height, d.c_str());
}

std::string Ze4000LineCommand(Ze4000Dialect dialect, int x, int y, int direction, int thickness, int length) {
  return Ze4000Format(Brace(dialect) ? "L,%04d,%04d,%d,%03d,%04d,0000,1\r" : "L,%04d,%04d,%d,%03d,%04d,0,1\r", x, y,
                      direction, thickness, length);
}

std::string Ze4000GraphicPlacement(int x, int y, std::string_view name) {
  const std::string n(name);
  return Ze4000Format("G,%04d,%04d,%d,%s\r", x, y, 1, n.c_str());
}

Ze4000MaskRun Ze4000ParseMask(std::string_view mask) {
  Ze4000MaskRun run;
  const std::size_t first = mask.find('_');
  if (first == std::string_view::npos) return run;
  run.prefix = std::string(mask.substr(0, first));
  int underscores = 0;
  for (std::size_t i = first; i < mask.size(); ++i) {
    if (mask[i] == '_') {
      ++underscores;
      if (run.dot) ++run.afterDot;
    } else if (mask[i] == '.' && !run.dot) {
      run.dot = true;
    } else {
      break;
    }
  }
  run.length = underscores + (run.dot && run.afterDot > 0 ? 1 : 0);
  return run;
}

std::string Ze4000MaskFilter(std::string_view mask, std::string_view text, bool wide) {
  const Ze4000MaskRun run = Ze4000ParseMask(mask);
  if (!run.Present()) return std::string(text);
  const std::size_t n = std::size_t(run.length);
  const std::size_t shift = run.dot && run.afterDot == 0 ? 1 : 0;
  const std::string filler(n, wide ? 'W' : '?');
  if (text.size() < n + shift) return filler;
  const std::string_view marked = text.substr(text.size() - n - shift, n);
  if (marked.find_first_not_of(' ') == std::string_view::npos) return filler;
  return std::string(marked);
}

Ze4000MaskField Ze4000MaskFieldOf(Ze4000Dialect dialect, const Ze4000MaskRun& run, std::string text, int number,
                                  bool barcode) {
  std::string prefix = run.prefix;
  std::size_t same = 0;
  while (same < prefix.size() && same < text.size() && text[same] == prefix[same]) ++same;
  text.erase(0, same);
  if (run.dot && run.afterDot == 0) std::erase(text, '.');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
  constexpr std::size_t kLongestPrefix = 13;
  prefix = prefix.substr(0, kLongestPrefix);
  Ze4000MaskField f;
  if (run.dot) {
    const int length = int(text.size()) + (barcode && run.afterDot > 0 ? 1 : 0);
    f.definition = Ze4000Format("N,%d,%s,%s,%d,%d\r", number, prefix.c_str(), text.c_str(), length, run.afterDot);
  } else {
    f.definition = Ze4000Format("A,%d,%s,%s\r", number, prefix.c_str(), text.c_str());
  }
  const char letter = Brace(dialect) ? (run.dot ? 'n' : 'a') : (run.dot ? 'N' : 'A');
  f.placeholder = Ze4000Format(Brace(dialect) ? "[|%c, %d,0,1|]" : "[|%c,%d,0,1|]", letter, number);
  return f;
}

bool Ze4000SafeData(Ze4000Dialect dialect, std::string_view data) {
  for (char c : data) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
    if (Brace(dialect) ? (c == '{' || c == '}') : (c == '<' || c == '>')) return false;
  }
  return data.find("[|") == std::string_view::npos && data.find("|]") == std::string_view::npos;
}
