#include "testsupport/sbpl/SbplPrinterModel.h"

#include <cctype>
#include <cstdlib>

namespace testsupport {

namespace {

// The calendar print's elements (YYYY, YY, MM, DD, HH, hh, mm, ss, TT, JJJ, WW, ww), slashes
// between date elements, colons between time elements and blanks, at most 16 characters.
bool CalendarElements(const std::string& text) {
  static const char* const kElements[] = {"YYYY", "JJJ", "YY", "MM", "DD", "HH", "hh", "mm", "ss", "TT", "WW", "ww"};
  if (text.empty() || text.size() > 16) return false;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '/' || text[i] == ':' || text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t taken = 0;
    for (const char* e : kElements) {
      const std::size_t n = std::char_traits<char>::length(e);
      if (text.compare(i, n, e) == 0) {
        taken = n;
        break;
      }
    }
    if (taken == 0) return false;
    i += taken;
  }
  return true;
}

constexpr char kEsc = 27, kStx = 2, kEtx = 3, kCan = 24;

// The commands, longest first where one begins another.
const char* const kCommands[] = {"A1", "AR", "AX", "EX0", "EX1", "CC1", "CS", "#E", "#F", "IG", "PH", "PM", "PS",
                                 "PR", "CP", "CI", "CE", "CA", "$=", "$",  "%",  "N",  "R",  "H",  "V",  "L",
                                 "P",  "OA", "OB", "XU", "XS", "XM", "XB", "XL", "WB", "WL", "WA", "U",  "S",
                                 "M",  "K",  "BC", "BD", "B",  "D",  "FW", "F",  "(",  "GB", "GH", "Q",  "0",
                                 "*",  "~",  "Z",  "A"};

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

void SbplPrinterModel::Feed(std::string_view bytes) { in_.append(bytes); }

std::string SbplPrinterModel::RefusalText() const {
  std::string out;
  for (const std::string& r : refusals) out += r + "\n";
  return out;
}

void SbplPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

// The data of a field runs to the next ESC (or the ETX of the frame).
std::size_t SbplPrinterModel::DataEnd(std::size_t from) const {
  std::size_t end = from;
  while (end < in_.size() && in_[end] != kEsc) ++end;
  return end;
}

void SbplPrinterModel::Finish() {
  at_ = 0;
  while (at_ < in_.size()) Step();
  if (inJob_) {
    Refuse("a job without its closing ESC Z");
    jobs.push_back(job_);
    inJob_ = false;
  }
  in_.clear();
  at_ = 0;
}

void SbplPrinterModel::Step() {
  const char c = in_[at_];
  if (!inJob_) {
    bool framed = false;
    if (c == kStx) {
      framed = true;
      ++at_;
    }
    if (at_ + 1 < in_.size() + 0 && in_[at_] == kEsc && in_[at_ + 1] == 'A' &&
        !(at_ + 2 < in_.size() && in_[at_ + 2] == '1') && !(at_ + 2 < in_.size() && in_[at_ + 2] == 'R') &&
        !(at_ + 2 < in_.size() && in_[at_ + 2] == 'X')) {
      at_ += 2;
      inJob_ = true;
      job_ = SbplJob{};
      job_.framed = framed;
      next_ = SbplField{};
      if (at_ < in_.size() && in_[at_] == kCan) {
        ++at_;
        job_.cancelled = true;
        inJob_ = false;
        jobs.push_back(job_);
      }
      return;
    }
    Refuse("byte " + std::to_string(int(static_cast<unsigned char>(in_[at_]))) + " outside a job");
    ++at_;
    return;
  }
  if (c != kEsc) {
    Refuse("data outside a field: byte " + std::to_string(int(static_cast<unsigned char>(c))));
    at_ = DataEnd(at_);
    return;
  }
  ++at_;
  if (!Command()) at_ = DataEnd(at_);
}

bool SbplPrinterModel::Command() {
  if (at_ < in_.size() && in_[at_] == '\0') {
    ++at_;
    const std::size_t end = DataEnd(at_);
    const std::string unit = in_.substr(at_, end - at_);
    at_ = end;
    if (!AllDigits(unit)) return Refuse("ESC NUL without a number"), true;
    job_.cutUnit = "NUL" + unit;
    return true;
  }
  std::string name;
  for (const char* c : kCommands)
    if (in_.compare(at_, std::char_traits<char>::length(c), c) == 0) {
      name = c;
      break;
    }
  if (name.empty()) {
    Refuse("unknown command ESC " + in_.substr(at_, 2));
    return false;
  }
  at_ += name.size();
  // the parameter text: up to the next ESC for most commands
  const auto rest = [&] {
    const std::size_t end = DataEnd(at_);
    std::string p = in_.substr(at_, end - at_);
    at_ = end;
    return p;
  };
  const auto digits = [&](std::size_t most) {
    std::size_t n = 0;
    while (at_ + n < in_.size() && n < most && std::isdigit(static_cast<unsigned char>(in_[at_ + n]))) ++n;
    std::string d = in_.substr(at_, n);
    at_ += n;
    return d;
  };
  if (name == "Z") {
    inJob_ = false;
    if (job_.framed) {
      if (at_ < in_.size() && in_[at_] == kEtx)
        ++at_;
      else
        Refuse("a framed job without its ETX");
    }
    if (job_.quantity > 0) {
      lastCounted.clear();
      for (const SbplField& f : job_.fields) {
        if (!f.repeat) continue;
        std::vector<std::string> values;
        long long start = AllDigits(f.data) && f.data.size() < 18 ? std::atoll(f.data.c_str()) : 0;
        for (int label = 0; label < job_.quantity; ++label) {
          const long long v = start + (label / f.repeat) * f.step;
          std::string text = std::to_string(v < 0 ? 0 : v);
          if (text.size() < f.data.size()) text.insert(0, f.data.size() - text.size(), '0');
          values.push_back(text);
        }
        lastCounted.push_back(values.back());
        job_.counted.push_back(values);
      }
      printed.push_back(job_);
    }
    jobs.push_back(job_);
    return true;
  }
  if (name == "A") return Refuse("ESC A inside a job"), true;
  if (name == "A1") {
    const std::string v = digits(4), h = digits(4);
    if (v.size() != 4 || h.size() != 4) return Refuse("A1 needs two 4-digit sizes"), false;
    job_.length = std::atoi(v.c_str());
    job_.width = std::atoi(h.c_str());
    return true;
  }
  if (name == "AR" || name == "AX" || name == "EX0" || name == "EX1" || name == "CC1") {
    job_.area = name;
    return true;
  }
  if (name == "CS") {
    const std::string d = digits(2);
    if (d.empty()) return Refuse("CS without a speed"), false;
    job_.speed = std::atoi(d.c_str());
    return true;
  }
  if (name == "#E" || name == "#F") {
    const std::string d = digits(1);
    if (d.empty() || d == "0") return Refuse(name + " without a darkness 1-9"), false;
    std::string value = name + d;
    if (at_ < in_.size() && in_[at_] >= 'A' && in_[at_] <= 'F') value += in_[at_++];
    job_.darkness = value;
    return true;
  }
  if (name == "IG" || name == "PH" || name == "PM" || name == "CP" || name == "CI" || name == "CE") {
    const std::string d = digits(1);
    const int most = name == "IG" ? 2 : name == "PH" ? 1 : 9;
    if (d.empty() || std::atoi(d.c_str()) > most) return Refuse(name + " out of range"), false;
    const int v = std::atoi(d.c_str());
    if (name == "IG" || name == "CI") sensor = v;
    if (name == "PH" || name == "CP") printMethod = v;
    if (name == "PM" || name == "CE") printMode = v;
    ++setupCommands;
    job_.setup.push_back(name + d);
    return true;
  }
  if (name == "CA") {
    job_.setup.push_back(name);
    return true;
  }
  if (name == "%") {
    const std::string d = digits(1);
    if (d.empty() || d[0] > '3') return Refuse("% needs a rotation 0-3"), false;
    next_.rotation = d[0] - '0';
    return true;
  }
  if (name == "N") {
    next_.rotation = 0;
    return true;
  }
  if (name == "R") {
    next_.rotation = (next_.rotation + 1) % 4;
    return true;
  }
  if (name == "H" || name == "V") {
    const std::string d = digits(4);
    if (d.empty() || std::atoi(d.c_str()) < 1) return Refuse(name + " needs a position of 1 or more"), false;
    (name == "H" ? next_.h : next_.v) = std::atoi(d.c_str());
    return true;
  }
  if (name == "L") {
    const std::string d = digits(4);
    const int h = d.size() == 4 ? std::atoi(d.substr(0, 2).c_str()) : 0, v = d.size() == 4 ? std::atoi(d.substr(2).c_str()) : 0;
    if (h < 1 || h > 12 || v < 1 || v > 12) return Refuse("L needs two expansions 01-12"), false;
    next_.hMag = h;
    next_.vMag = v;
    return true;
  }
  if (name == "P") {
    const std::string d = digits(2);
    if (d.empty()) return Refuse("P needs a pitch 00-99"), false;
    next_.pitch = std::atoi(d.c_str());
    return true;
  }
  if (name == "PS" || name == "PR" || name == "0" || name == "*") {
    if (name == "0") job_.partialEdit = true;
    if (name == "*") job_.cleared = true;
    return true;
  }
  if (name == "Q") {
    const std::string d = rest();
    if (!AllDigits(d) || d.size() > 6 || std::atoi(d.c_str()) < 1) return Refuse("Q needs a quantity 1-999999"), false;
    job_.quantity = std::atoi(d.c_str());
    return true;
  }
  if (name == "~") {
    const std::string d = rest();
    if (!AllDigits(d)) return Refuse("~ needs a number"), false;
    job_.cutUnit = "~" + d;
    return true;
  }
  if (name == "F" ) {
    const std::string repeat = digits(4);
    const char sign = at_ < in_.size() ? in_[at_] : 0;
    if (repeat.empty() || (sign != '+' && sign != '-')) return Refuse("F needs a repeat count and a sign"), false;
    ++at_;
    const std::string step = digits(4);
    if (step.empty()) return Refuse("F needs a step"), false;
    std::string tail = rest();
    // ,dd ,ee and ,g: two digits each, the count base one
    for (std::size_t i = 0; i < tail.size();) {
      if (tail[i] != ',') return Refuse("F: malformed digits part"), false;
      std::size_t j = i + 1;
      while (j < tail.size() && std::isdigit(static_cast<unsigned char>(tail[j]))) ++j;
      if (j == i + 1 || j - i - 1 > 2) return Refuse("F: malformed digits part"), false;
      i = j;
    }
    next_.repeat = std::atoi(repeat.c_str());
    next_.step = (sign == '-' ? -1 : 1) * std::atoi(step.c_str());
    if (next_.repeat < 1 || next_.step == 0) return Refuse("F: repeat and step are 1 or more"), false;
    return true;
  }
  return Field(name, {}, true);
}

bool SbplPrinterModel::Field(const std::string& name, std::string, bool) {
  SbplField f = next_;
  f.command = name;
  const auto take = [&](std::size_t n) {
    std::string s = in_.substr(at_, n);
    at_ += s.size();
    return s;
  };
  const auto dataToEsc = [&] {
    const std::size_t end = DataEnd(at_);
    std::string d = in_.substr(at_, end - at_);
    at_ = end;
    // the ETX of a framed job follows ESC Z only
    for (unsigned char c : d)
      if (c < 32 || c == 127) return std::string("\x01" "bad");
    return d;
  };
  const auto keep = [&](SbplField& field) {
    job_.fields.push_back(field);
    next_.repeat = next_.step = 0;
    return true;
  };
  if (name == "U" || name == "S" || name == "M" || name == "OA" || name == "OB" || name == "XU" || name == "XS" ||
      name == "XM" || name == "XB" || name == "XL" || name == "WB" || name == "WL" || name == "WA") {
    if (name == "XB" || name == "XL" || name == "WB" || name == "WL") {
      // the smoothing digit
      if (at_ >= in_.size() || (in_[at_] != '0' && in_[at_] != '1')) return Refuse(name + " needs 0 or 1"), false;
      f.params = take(1);
    }
    f.data = dataToEsc();
    if (f.data == "\x01" "bad") return Refuse("a control byte in the data of " + name), false;
    if (name == "WA" && !CalendarElements(f.data)) return Refuse("WA takes the calendar's elements: " + f.data), false;
    return keep(f);
  }
  if (name == "K") {
    const std::string p = take(4);
    if (p.size() != 4 || (p[0] != '1' && p[0] != '2') || (p[1] != 'H' && p[1] != 'B') || p.substr(2, 2) != "90")
      return Refuse("K needs 1 or 2, H or B, and 90"), false;
    const std::string at = take(2);
    const long code = std::strtol(at.c_str(), nullptr, 16);
    if (at.size() != 2 || !std::isxdigit(static_cast<unsigned char>(at[0])) ||
        !std::isxdigit(static_cast<unsigned char>(at[1])) || code < 0x21 || code > 0x52)
      return Refuse("K needs a location 21-52"), false;
    f.params = p + at;
    return keep(f);
  }
  if (name == "$") {
    const std::string p = dataToEsc();
    // A or B, then width, height and variation
    int w = 0, h = 0, variation = -1;
    char kind = 0;
    if (std::sscanf(p.c_str(), "%c,%d,%d,%d", &kind, &w, &h, &variation) != 4 || (kind != 'A' && kind != 'B') ||
        w < 50 || w > 999 || h < 50 || h > 999 || variation < 0 || variation > 9)
      return Refuse("$ needs A or B, sizes 50-999 and a variation 0-9: " + p), false;
    next_.params = p;
    return true;
  }
  if (name == "$=") {
    if (next_.params.empty()) return Refuse("$= without its $"), false;
    f.command = "$";
    f.params = next_.params;
    f.data = dataToEsc();
    if (f.data == "\x01" "bad") return Refuse("a control byte in vector font data"), false;
    next_.params.clear();
    return keep(f);
  }
  if (name == "FW") {
    const std::string p = dataToEsc();
    f.params = p;
    const auto two = [&](std::size_t i) { return p.size() >= i + 2 && AllDigits(p.substr(i, 2)) && std::atoi(p.substr(i, 2).c_str()) >= 1; };
    const auto length = [&](std::size_t i) { return i < p.size() && AllDigits(p.substr(i)); };
    if (two(0) && p.size() > 2 && (p[2] == 'H' || p[2] == 'V') && length(3)) return keep(f);
    if (two(0) && two(2) && p.size() > 4 && (p[4] == 'V' || p[4] == 'H')) {
      const std::size_t second = p.find(p[4] == 'V' ? 'H' : 'V', 5);
      if (second != std::string::npos && AllDigits(p.substr(5, second - 5)) && length(second + 1)) return keep(f);
    }
    return Refuse("FW: malformed line or box " + p), false;
  }
  if (name == "(") {
    const std::string p = dataToEsc();
    const std::size_t comma = p.find(',');
    if (comma == std::string::npos || !AllDigits(p.substr(0, comma)) || !AllDigits(p.substr(comma + 1)))
      return Refuse("( needs width,height"), false;
    f.params = p;
    return keep(f);
  }
  if (name == "GB" || name == "GH") {
    const std::string p = take(6);
    if (p.size() != 6 || !AllDigits(p)) return Refuse(name + " needs two 3-digit block counts"), false;
    const int across = std::atoi(p.substr(0, 3).c_str()), down = std::atoi(p.substr(3).c_str());
    if (across < 1 || down < 1) return Refuse(name + ": block counts are 1 or more"), false;
    const std::size_t bytes = std::size_t(across) * std::size_t(down) * 8;
    const std::size_t need = name == "GB" ? bytes : bytes * 2;
    if (in_.size() - at_ < need) {
      at_ = in_.size();
      return Refuse(name + ": graphic data cut short"), false;
    }
    f.params = p;
    const std::string data = take(need);
    for (int row = 0; row < down * 8; ++row) {
      std::vector<bool> line;
      for (int i = 0; i < across; ++i) {
        unsigned v = 0;
        if (name == "GB") {
          v = static_cast<unsigned char>(data[std::size_t(row * across + i)]);
        } else {
          const std::string hex = data.substr(std::size_t(row * across + i) * 2, 2);
          if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1])))
            return Refuse("GH: not hex data"), false;
          v = unsigned(std::strtoul(hex.c_str(), nullptr, 16));
        }
        for (int b = 7; b >= 0; --b) line.push_back(((v >> b) & 1) != 0);
      }
      f.ink.push_back(line);
    }
    return keep(f);
  }
  if (name == "BC") {
    const std::string p = take(7);
    if (p.size() != 7 || !AllDigits(p)) return Refuse("BC needs narrow, height and length"), false;
    const std::size_t length = std::size_t(std::atoi(p.substr(5).c_str()));
    f.params = p;
    f.data = take(length);
    if (f.data.size() != length) return Refuse("BC: data shorter than its length"), false;
    return keep(f);
  }
  if (name == "B" || name == "BD" || name == "D") {
    if (at_ >= in_.size()) return Refuse(name + " without a symbol"), false;
    const char symbol = in_[at_++];
    static const std::string kSymbols = "0123456ACEFGI";
    if (kSymbols.find(symbol) == std::string::npos && symbol != '9')
      return Refuse(name + ": unknown symbol " + std::string(1, symbol)), false;
    const std::string p = take(5);
    if (p.size() != 5 || !AllDigits(p)) return Refuse(name + ": narrow width and height"), false;
    const int narrow = std::atoi(p.substr(0, 2).c_str()), height = std::atoi(p.substr(2).c_str());
    if (narrow < 1 || narrow > 12 || height < 1) return Refuse(name + ": narrow 01-12, height 001-999"), false;
    f.command = name + symbol;
    f.params = p;
    f.data = dataToEsc();
    if (f.data == "\x01" "bad") return Refuse("a control byte in barcode data"), false;
    const std::string& d = f.data;
    const bool numeric = AllDigits(d);
    switch (symbol) {
      case '2': case '3': case '4': case '5': case '6': case 'A': case 'E': case 'F':
        if (!numeric) return Refuse(f.command + ": numeric data only: " + d), false;
        break;
      default: break;
    }
    if (symbol == '3' && (d.size() < 11 || d.size() > 13)) return Refuse("UPC-A/EAN-13 data of 11-13 digits"), false;
    if (symbol == '4' && (d.size() < 7 || d.size() > 8)) return Refuse("EAN-8 data of 7 or 8 digits"), false;
    if (symbol == 'E' && (d.size() < 6 || d.size() > 8)) return Refuse("UPC-E data of 6 to 8 digits"), false;
    if (symbol == 'F' && d.size() != 2 && d.size() != 5) return Refuse("add-on data of exactly 2 or 5 digits"), false;
    if (symbol == 'G') {
      for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i] == '>') {
          if (i + 1 >= d.size() || d[i + 1] < 'A' || d[i + 1] > 'I')
            return Refuse("Code 128: unknown escape in " + d), false;
          ++i;
        }
    }
    return keep(f);
  }
  Refuse("unknown command ESC " + name);
  return false;
}

}  // namespace testsupport
