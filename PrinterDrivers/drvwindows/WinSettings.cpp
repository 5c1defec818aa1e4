#include "PrinterDrivers/drvwindows/WinSettings.h"

#include <cctype>
#include <charconv>

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string BaseName(std::string_view file) {
  std::string name(file);
  if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  return Upper(name);
}

// The number after a prefix when the rest of the word is digits; -1 otherwise.
int NumberAfter(std::string_view word, std::size_t prefix) {
  if (word.size() <= prefix) return -1;
  int value = 0;
  const auto [end, error] = std::from_chars(word.data() + prefix, word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && value >= 0 ? value : -1;
}

}  // namespace

bool WinModelAccepted(std::string_view file) {
  const std::string base = BaseName(file);
  for (const char* name : {"DRVWINDOWS", "RDRVWINDOWS", "2DRVWINDOWS", "3DRVWINDOWS", "4DRVWINDOWS", "DRVPLASTIC"})
    if (base == name) return true;
  return false;
}

bool WinModelDefaultsToNbs(std::string_view file) { return BaseName(file) == "DRVPLASTIC"; }

bool ParseWinParams(std::string_view text, bool nbsModel, WinSettings& out) {
  if (text.size() > kWinParamChars) return false;
  WinSettings s;
  s.nbs = nbsModel;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string w = Upper(text.substr(at, end - at));
    at = end + 1;
    if (w.empty()) continue;
    if (w == "C") s.colour = true;
    else if (w == "B") s.colour = false;
    else if (w == "DEF") s.select = WinSelect::Default;
    else if (w == "NODEF") s.select = WinSelect::PrintTime;
    else if (w == "PDEF") s.select = WinSelect::OnPort;
    else if (w == "D") s.sendSize = true, s.keepSize = false;
    else if (w == "K") s.keepSize = true, s.sendSize = false;
    else if (w == "F") s.printerFonts = true;
    else if (w == "R0") s.rop = WinRop::And;
    else if (w == "R1") s.rop = WinRop::Copy;
    else if (w == "R2") s.rop = WinRop::Or;
    else if (w == "LR") s.linesAsRects = true;
    else if (w == "SB") s.singleImage = true;
    else if (w == "RO90") s.rotation = 90;
    else if (w == "RO180") s.rotation = 180;
    else if (w == "RO270") s.rotation = 270;
    else if (w == "NBS-IM") s.nbs = true;
    else if (w == "STANDARD") s.nbs = false;
    else if (w == "X") s.copyLimit = true;
    else if (w[0] == 'X' && NumberAfter(w, 1) >= 0) s.copyLimit = true, s.maxCopies = NumberAfter(w, 1);
    else if (w[0] == 'P' && NumberAfter(w, 1) >= 0) s.bin = NumberAfter(w, 1);
  }
  out = s;
  return true;
}

std::string ComposeWinParams(const WinSettings& s, bool nbsModel) {
  std::string t = s.colour ? "c" : "b";
  t += s.select == WinSelect::Default ? " def" : s.select == WinSelect::OnPort ? " pdef" : " nodef";
  if (s.sendSize) t += " d";
  else if (s.keepSize) t += " k";
  if (s.printerFonts) t += " f";
  if (s.rop == WinRop::And) t += " r0";
  if (s.rop == WinRop::Or) t += " r2";
  if (s.copyLimit) t += s.maxCopies > 0 ? " x" + std::to_string(s.maxCopies) : std::string(" x");
  if (s.singleImage) t += " sb";
  if (s.bin > 0) t += " p" + std::to_string(s.bin);
  if (s.linesAsRects) t += " lr";
  if (s.rotation) t += " ro" + std::to_string(s.rotation);
  if (s.nbs != nbsModel) t += s.nbs ? " nbs-im" : " standard";
  return t;
}

const char* const* WinKeywords() {
  static const char* const kWords[] = {"c",  "b",  "nodef", "def", "pdef", "d",  "f",  "ro90",
                                       "ro180", "ro270", "r0", "r1", "r2", "k", "lr", "p1",
                                       "p2", "p3", "p4", "p5", "x", "sb", ""};
  return kWords;
}

WinPortText SplitWinPortText(std::string_view text) {
  WinPortText out;
  const std::size_t open = text.rfind('(');
  if (text.empty() || text.back() != ')' || open == std::string_view::npos) {
    out.printer = std::string(text);
    return out;
  }
  out.port = std::string(text.substr(open + 1, text.size() - open - 2));
  std::string_view name = text.substr(0, open);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  out.printer = std::string(name);
  return out;
}

std::vector<std::uint32_t> WinColourTable(bool colour) {
  std::vector<std::uint32_t> table;
  if (!colour) return table;
  auto rgb = [](unsigned r, unsigned g, unsigned b) { return std::uint32_t(r | (g << 8) | (b << 16)); };
  // a true-colour screen has no palette; its solid pens are the sixteen fixed colours
  table = {rgb(0, 0, 0),     rgb(255, 0, 255),   rgb(0, 0, 255),     rgb(255, 255, 0), rgb(0, 0, 128),
           rgb(0, 128, 0),   rgb(0, 128, 128),   rgb(128, 0, 0),     rgb(128, 0, 128), rgb(255, 128, 0),
           rgb(192, 192, 192), rgb(128, 128, 128), rgb(0, 255, 0),   rgb(0, 255, 255), rgb(255, 0, 0),
           rgb(255, 255, 255)};
  const unsigned step = unsigned(kWinMaxColours - int(table.size())) / 5;
  for (unsigned r = 0; r < 256; r += step)
    for (unsigned g = 0; g < 256; g += step)
      for (unsigned b = 0; b < 256; b += step) {
        if (int(table.size()) >= kWinMaxColours) return table;
        table.push_back(rgb(r, g, b));
      }
  return table;
}
