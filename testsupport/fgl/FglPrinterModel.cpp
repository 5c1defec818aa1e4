#include "testsupport/fgl/FglPrinterModel.h"

#include "testsupport/zint/ZintReference.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <regex>

namespace testsupport {

namespace {

constexpr std::size_t kPcxHeader = 128;
constexpr unsigned char kPcxMaker = 0x0A;

bool Number(const std::string& text, int* value) {
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *value = std::stoi(text);
  return true;
}

// "a,b" of two decimal numbers.
bool Pair(const std::string& text, int* a, int* b) {
  const std::size_t comma = text.find(',');
  return comma != std::string::npos && Number(text.substr(0, comma), a) && Number(text.substr(comma + 1), b);
}

bool AllOf(const std::string& text, std::size_t from, std::size_t to, const char* set) {
  if (to < from || to > text.size()) return false;
  for (std::size_t i = from; i < to; ++i)
    if (!std::strchr(set, text[i]) || text[i] == 0) return false;
  return true;
}

constexpr const char* kDigits = "0123456789";

// What each symbology's data must look like, with its start and stop characters.
bool DataFits(char letter, const std::string& d) {
  const std::size_t n = d.size();
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'n':
      return n >= 2 && d.front() == '*' && d.back() == '*' &&
             AllOf(d, 1, n - 1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%");
    case 'c':
      return n >= 2 && std::strchr("ABCD", d.front()) && std::strchr("ABCD", d.back()) &&
             AllOf(d, 1, n - 1, "0123456789-$:/.+");
    case 'f':
      return n >= 4 && d.front() == ':' && d.back() == ':' && (n - 2) % 2 == 0 && AllOf(d, 1, n - 1, kDigits);
    case 'e':
      return n == 16 && AllOf(d, 0, 1, kDigits) && d[1] == 'J' && AllOf(d, 2, 8, kDigits) && d[8] == 'K' &&
             AllOf(d, 9, 15, kDigits) && d[15] == 'L';
    case 'u':
      if (n == 15)
        return d[0] == 'J' && AllOf(d, 1, 7, kDigits) && d[7] == 'K' && AllOf(d, 8, 14, kDigits) && d[14] == 'L';
      return n == 11 && d[0] == 'J' && AllOf(d, 1, 5, kDigits) && d[5] == 'K' && AllOf(d, 6, 10, kDigits) &&
             d[10] == 'L';
    case 'o':
      return n >= 3 && d.front() == '^' && d.back() == '^';
    default:
      return false;
  }
}

const std::set<int> kFonts = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};

}  // namespace

void FglPrinterModel::Feed(std::string_view bytes) { buffer_.append(bytes); }

void FglPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

void FglPrinterModel::Finish() {
  while (at_ < buffer_.size()) {
    const unsigned char c = static_cast<unsigned char>(buffer_[at_]);
    if (c == kPcxMaker && afterPosition_ && text_.empty() && at_ + 3 < buffer_.size() && buffer_[at_ + 2] == 1 &&
        buffer_[at_ + 3] == 1) {
      if (!Pcx()) break;
      continue;
    }
    if ((c == 'L' || c == 'M') && text_.empty() && !pending_ && SmartBoard()) continue;
    if (c == '<') {
      EndText();
      const std::size_t close = buffer_.find('>', at_ + 1);
      if (close == std::string::npos) {
        Refuse("a command without its closing bracket");
        at_ = buffer_.size();
        break;
      }
      const std::string command = buffer_.substr(at_ + 1, close - at_ - 1);
      at_ = close + 1;
      Command(command);
      continue;
    }
    ++at_;
    if (c == '\r' || c == '\n') {
      EndText();
      continue;
    }
    afterPosition_ = false;
    text_ += char(c);
  }
  EndText();
  buffer_.clear();
  at_ = 0;
}

// The smart board's block when one starts here; false leaves the position alone.
bool FglPrinterModel::SmartBoard() {
  const auto lineAt = [this](std::size_t from, std::size_t* next) {
    std::size_t end = buffer_.find_first_of("\r\n", from);
    if (end == std::string::npos) end = buffer_.size();
    *next = end;
    if (*next < buffer_.size() && buffer_[*next] == '\r') ++*next;
    if (*next < buffer_.size() && buffer_[*next] == '\n') ++*next;
    return buffer_.substr(from, end - from);
  };
  std::size_t next = 0;
  const std::string first = lineAt(at_, &next);
  if (first != "LOCKDATA:" && first != "MAD:" && first != "MAD2:") return false;
  std::string data;
  for (std::size_t from = at_; from < buffer_.size();) {
    const std::string line = lineAt(from, &next);
    if (line == "ENDMAD:") {
      ticket_.smartBoard += data;
      at_ = next;
      return true;
    }
    data += line + "\r\n";
    from = next;
  }
  Refuse("smart board data without its ENDMAD: line");
  at_ = buffer_.size();
  return true;
}

void FglPrinterModel::EndText() {
  if (text_.empty()) return;
  std::string text;
  text.swap(text_);
  if (pending_) {
    pending_ = false;
    barcode_.data = text;
    // the expansion and interpretation may come between the command and its data
    barcode_.expand = expand_;
    barcode_.interpretation = barcode_.interpretation || interpretation_;
    interpretation_ = false;
    if (!DataFits(barcode_.letter, text)) {
      Refuse("bar code data its symbology cannot hold: " + std::string(1, barcode_.letter) + " " + text);
      return;
    }
    ticket_.barcodes.push_back(barcode_);
    return;
  }
  ticket_.texts.push_back({row_, column_, orientation_, font_, height_, width_, inverse_, text});
}

void FglPrinterModel::Command(const std::string& c) {
  commands.push_back(c);
  const bool position = c.rfind("RC", 0) == 0;
  if (!position) afterPosition_ = false;
  // a ticket's end before a bar code's data
  if (pending_ && (c == "p" || c == "q")) {
    Refuse("bar code command without data");
    pending_ = false;
  }
  int a = 0, b = 0;
  const std::string rest = c.size() > 2 ? c.substr(2) : std::string();
  if (position) {
    if (!Pair(rest, &a, &b)) return Refuse("malformed position: " + c);
    row_ = a;
    column_ = b;
    afterPosition_ = true;
  } else if (c == "NR" || c == "RR" || c == "RU" || c == "RL") {
    orientation_ = c;
  } else if (c == "EI" || c == "DI") {
    inverse_ = c == "EI";
  } else if (c == "BI") {
    interpretation_ = true;
  } else if (c == "p" || c == "q") {
    EndText();
    ticket_.cut = c == "p";
    tickets.push_back(ticket_);
    ticket_ = FglTicket{};
    interpretation_ = false;
  } else if (c == "WM") {
    magnetic_.config = magConfig;
    ticket_.magnetic.push_back(magnetic_);
    magnetic_ = FglMagneticWrite{};
  } else if (c.rfind("HW", 0) == 0) {
    if (!Pair(rest, &a, &b) || a < 1 || b < 1) return Refuse("malformed height/width: " + c);
    height_ = a;
    width_ = b;
  } else if (c.rfind("LT", 0) == 0) {
    if (!Number(rest, &a) || a < 1) return Refuse("malformed line thickness: " + c);
    thickness_ = a;
  } else if (c.rfind("HX", 0) == 0 || c.rfind("VX", 0) == 0) {
    if (!Number(rest, &a) || a < 1) return Refuse("malformed line: " + c);
    ticket_.lines.push_back({row_, column_, thickness_, a, c[0] == 'V'});
  } else if (c.rfind("BX", 0) == 0) {
    if (!Pair(rest, &a, &b) || a < 1 || b < 1) return Refuse("malformed box: " + c);
    ticket_.boxes.push_back({row_, column_, thickness_, a, b});
  } else if (c.rfind("ef", 0) == 0) {
    if (!Number(rest, &a) || a < 1 || a > 8) return Refuse("malformed magnetic configuration: " + c);
    magConfig = a;
    configsReceived.push_back(a);
  } else if (c == "T1" || c == "T2" || c == "T3") {
    Track(c[1] - '1');
  } else if (c.size() >= 2 && c[0] == 'F' && Number(c.substr(1), &a)) {
    if (!kFonts.count(a)) return Refuse("no such font: " + c);
    font_ = a;
  } else if (c.size() >= 2 && c[0] == 'X' && Number(c.substr(1), &a)) {
    if (a < 1) return Refuse("malformed expansion: " + c);
    expand_ = a;
  } else if (c.size() >= 2 && (c[0] == 'G' || c[0] == 'g') && Number(c.substr(1), &a)) {
    Graphic(c[0], a);
  } else {
    // the height may be left out: the printer takes its default
    static const std::regex kBarcode("([nNcCfFeEuUoO])(X?)([PL])([0-9]{0,3})");
    std::smatch m;
    if (!std::regex_match(c, m, kBarcode)) return Refuse("unknown command: " + c);
    barcode_ = FglPrintedBarcode{};
    barcode_.row = row_;
    barcode_.column = column_;
    barcode_.orientation = orientation_;
    barcode_.letter = c[0];
    barcode_.wide = m[2].length() == 1;
    barcode_.direction = m[3].str()[0];
    barcode_.height = m[4].length() ? std::stoi(m[4].str()) * 8 : 0;
    barcode_.expand = expand_;
    barcode_.interpretation = interpretation_;
    interpretation_ = false;
    pending_ = true;
  }
}

void FglPrinterModel::Track(int index) {
  // the data runs to the end of the line
  const std::size_t end = buffer_.find_first_of("\r\n", at_);
  const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
  magnetic_.tracks[std::size_t(index)] = buffer_.substr(at_, stop - at_);
  at_ = stop;
}

bool FglPrinterModel::Graphic(char form, int count) {
  const bool hex = form == 'g';
  if (hex && count % 2) {
    Refuse("a hexadecimal graphic of an odd count");
    return false;
  }
  if (at_ + std::size_t(count) > buffer_.size()) {
    Refuse("a graphic band shorter than its header");
    at_ = buffer_.size();
    return false;
  }
  const std::string data = buffer_.substr(at_, std::size_t(count));
  at_ += std::size_t(count);
  const int columns = hex ? count / 2 : count;
  for (int i = 0; i < columns; ++i) {
    int byte = static_cast<unsigned char>(data[std::size_t(i)]);
    if (hex) {
      const std::string pair = data.substr(std::size_t(2 * i), 2);
      if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
        Refuse("a hexadecimal graphic with other characters");
        return false;
      }
      byte = std::stoi(pair, nullptr, 16);
    }
    for (int r = 0; r < 8; ++r)
      if (byte & (0x80 >> r)) ticket_.ink.insert({row_ + r, column_ + i});
  }
  // what follows a band is a command or the end of its line
  if (at_ < buffer_.size() && !std::strchr("<\r\n", buffer_[at_])) {
    Refuse("a graphic band longer than its header");
    const std::size_t next = buffer_.find('<', at_);
    at_ = next == std::string::npos ? buffer_.size() : next;
    return false;
  }
  return true;
}

bool FglPrinterModel::Pcx() {
  if (at_ + kPcxHeader > buffer_.size()) {
    Refuse("a PCX image shorter than its header");
    at_ = buffer_.size();
    return false;
  }
  const auto* h = reinterpret_cast<const unsigned char*>(buffer_.data() + at_);
  auto word = [&](int offset) { return int(h[offset] | (h[offset + 1] << 8)); };
  const int width = word(8) - word(4) + 1, rows = word(10) - word(6) + 1, bytesPerLine = word(66);
  if (h[3] != 1 || h[65] != 1 || width < 1 || rows < 1 || bytesPerLine < (width + 7) / 8) {
    Refuse("a PCX header the printer does not read");
    at_ = buffer_.size();
    return false;
  }
  std::size_t p = at_ + kPcxHeader;
  std::vector<unsigned char> bits;
  const std::size_t total = std::size_t(bytesPerLine) * std::size_t(rows);
  while (bits.size() < total) {
    if (p >= buffer_.size()) {
      Refuse("a PCX image that ends inside its rows");
      at_ = buffer_.size();
      return false;
    }
    const unsigned char b = static_cast<unsigned char>(buffer_[p++]);
    if ((b & 0xC0) == 0xC0) {
      if (p >= buffer_.size()) break;
      bits.insert(bits.end(), std::size_t(b & 0x3F), static_cast<unsigned char>(buffer_[p++]));
    } else {
      bits.push_back(b);
    }
  }
  if (bits.size() != total) {
    Refuse("a PCX run that crosses the end of the image");
    return false;
  }
  FglPcxImage image{row_, column_, width, rows, buffer_.substr(at_, p - at_)};
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      // colour 0 is black
      if (!(bits[std::size_t(y * bytesPerLine + x / 8)] & (0x80 >> (x % 8)))) ticket_.ink.insert({row_ + y, column_ + x});
  ticket_.pcx.push_back(image);
  at_ = p;
  afterPosition_ = false;
  return true;
}

namespace {

// Code 39: nine elements a character (bar first), a set bit (from the top) for a wide one.
constexpr const char* kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr int kCode39Wide[] = {0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, 0x109,
                               0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, 0x103, 0x043,
                               0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, 0x181, 0x0C1, 0x1C0,
                               0x091, 0x190, 0x0D0, 0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094};
// Interleaved 2 of 5: five elements a digit, a set bit (from the top) for a wide one.
constexpr int kItfWide[] = {0x06, 0x11, 0x09, 0x18, 0x05, 0x14, 0x0C, 0x03, 0x12, 0x0A};

// Codabar: seven elements a character (bar first), a set bit (from the top) for a wide one.
constexpr const char* kCodabarChars = "0123456789-$:/.+ABCD";
constexpr int kCodabarWide[] = {0x03, 0x06, 0x09, 0x60, 0x12, 0x42, 0x21, 0x24, 0x30, 0x48,
                                0x0C, 0x18, 0x45, 0x51, 0x54, 0x15, 0x1A, 0x29, 0x0B, 0x0E};

void Element(std::vector<bool>& dots, bool bar, bool wide, int narrow, int wideDots) {
  dots.insert(dots.end(), std::size_t(wide ? wideDots : narrow), bar);
}

// The symbologies of fixed modules, by libzint: each module `narrow` dots.
std::vector<bool> Modules(int symbology, const std::string& data, int narrow) {
  ZintOptions options;
  options.symbology = symbology;
  const ZintSymbol symbol = EncodeWithZint(options, data);
  std::vector<bool> dots;
  if (!symbol.Ok() || symbol.rows.empty()) return dots;
  for (bool module : symbol.rows[0]) dots.insert(dots.end(), std::size_t(narrow), module);
  return dots;
}

std::string Without(const std::string& data, const char* letters) {
  std::string out;
  for (char c : data)
    if (!std::strchr(letters, c)) out += c;
  return out;
}

}  // namespace

std::vector<bool> FglBarDots(const FglPrintedBarcode& b) {
  const int narrow = b.expand < 1 ? 1 : b.expand;
  const int wide = narrow * (b.wide ? 3 : 2);
  std::vector<bool> dots;
  const char letter = char(std::tolower(static_cast<unsigned char>(b.letter)));
  if (letter == 'n') {
    for (std::size_t i = 0; i < b.data.size(); ++i) {
      const char* at = std::strchr(kCode39Chars, b.data[i]);
      if (!at || !*at) return {};
      const int pattern = kCode39Wide[at - kCode39Chars];
      for (int e = 0; e < 9; ++e) Element(dots, e % 2 == 0, pattern & (0x100 >> e), narrow, wide);
      if (i + 1 < b.data.size()) Element(dots, false, false, narrow, wide);  // the gap between characters
    }
    return dots;
  }
  if (letter == 'f') {
    const std::string digits = b.data.substr(1, b.data.size() - 2);
    for (int e = 0; e < 4; ++e) Element(dots, e % 2 == 0, false, narrow, wide);
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
      const int bars = kItfWide[digits[i] - '0'], spaces = kItfWide[digits[i + 1] - '0'];
      for (int e = 0; e < 5; ++e) {
        Element(dots, true, bars & (0x10 >> e), narrow, wide);
        Element(dots, false, spaces & (0x10 >> e), narrow, wide);
      }
    }
    Element(dots, true, true, narrow, wide);
    Element(dots, false, false, narrow, wide);
    Element(dots, true, false, narrow, wide);
    return dots;
  }
  if (letter == 'c') {
    for (std::size_t i = 0; i < b.data.size(); ++i) {
      const char* at = std::strchr(kCodabarChars, b.data[i]);
      if (!at || !*at) return {};
      const int pattern = kCodabarWide[at - kCodabarChars];
      for (int e = 0; e < 7; ++e) Element(dots, e % 2 == 0, pattern & (0x40 >> e), narrow, wide);
      if (i + 1 < b.data.size()) Element(dots, false, false, narrow, wide);
    }
    return dots;
  }
  // the guard letters J, K and L stand between the digits of EAN and UPC
  // (the printer is sent the check digit: zint's forms that take it)
  constexpr int kZintEan = 14, kZintUpcA = 35, kZintCode128 = 20;
  if (letter == 'e') return Modules(kZintEan, Without(b.data, "JKL"), narrow);
  if (letter == 'u') {
    const std::string digits = Without(b.data, "JKL");
    return Modules(digits.size() == 8 ? kZintEan : kZintUpcA, digits, narrow);
  }
  if (letter == 'o' && b.data.size() >= 2 && b.data.front() == '^' && b.data.back() == '^')
    return Modules(kZintCode128, b.data.substr(1, b.data.size() - 2), narrow);
  return {};
}

}  // namespace testsupport
