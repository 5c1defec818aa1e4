#include "testsupport/jscript/JScriptPrinterModel.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/trace/Clock.h"

namespace testsupport {

namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kLongestName = 10;

const std::set<std::string> kBarcodeTypes = {"CODABAR", "CODE39", "2OF5INTERLEAVED", "EAN13", "EAN8",  "CODE128",
                                             "UPCA",    "UPCE",   "ADDON2",          "ADDON5", "EAN128", "CODE93"};

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == at) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

bool IsInteger(const std::string& t) {
  std::size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  return std::all_of(t.begin() + std::ptrdiff_t(i), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A measure: digits with one optional decimal point, an optional sign.
bool IsDecimal(const std::string& t) {
  std::size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) digit = true;
    else if (t[i] == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

bool IsName(const std::string& n) {
  return !n.empty() && n.size() <= kLongestName &&
         std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string Upper(std::string t) {
  for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// A text option of a text field: a letter with a number where the reference gives one.
bool IsTextOption(const std::string& o) {
  if (o == "b" || o == "i" || o == "u" || o == "n" || o == "k") return true;
  if (o.size() > 1 && (o[0] == 'x' || o[0] == 'y' || o[0] == 'q')) return IsInteger(o.substr(1));
  if (o.size() > 1 && o[0] == 'm') return IsDecimal(o.substr(1));
  return false;
}

struct Date {
  int year, month, day;
};

Date Shifted(Date d, int days, int months, int years) {
  using namespace std::chrono;
  int m = d.month - 1 + months;
  int y = d.year + years + (m >= 0 ? m / 12 : (m - 11) / 12);
  m = ((m % 12) + 12) % 12 + 1;
  const year_month_day_last last{year{y} / month{unsigned(m)} / std::chrono::last};
  const unsigned dd = std::min(unsigned(d.day), unsigned(last.day()));
  const sys_days shifted = sys_days{year{y} / month{unsigned(m)} / day{dd}} + std::chrono::days{days};
  const year_month_day r{shifted};
  return {int(r.year()), int(unsigned(r.month())), int(unsigned(r.day()))};
}

bool DecodePcx(const std::string& pcx, JScriptImage* out) {
  if (pcx.size() < 128) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(pcx.data());
  if (b[0] != 10 || b[2] != 1 || b[3] != 1 || b[65] != 1) return false;
  const int xmin = b[4] | (b[5] << 8), ymin = b[6] | (b[7] << 8), xmax = b[8] | (b[9] << 8), ymax = b[10] | (b[11] << 8);
  const int bytesPerLine = b[66] | (b[67] << 8);
  out->width = xmax - xmin + 1;
  out->rows = ymax - ymin + 1;
  if (out->width <= 0 || out->rows <= 0 || bytesPerLine * 8 < out->width) return false;
  std::size_t i = 128;
  out->ink.assign(std::size_t(out->rows), std::vector<bool>(std::size_t(out->width), false));
  for (int y = 0; y < out->rows; ++y) {
    std::vector<unsigned char> row;
    while (int(row.size()) < bytesPerLine) {
      if (i >= pcx.size()) return false;
      unsigned char c = b[i++];
      int count = 1;
      if ((c & 0xC0) == 0xC0) {
        count = c & 0x3F;
        if (i >= pcx.size()) return false;
        c = b[i++];
      }
      row.insert(row.end(), std::size_t(count), c);
    }
    if (int(row.size()) != bytesPerLine) return false;  // a run across rows
    for (int x = 0; x < out->width; ++x) out->ink[std::size_t(y)][std::size_t(x)] = !(row[std::size_t(x / 8)] & (0x80 >> (x % 8)));
  }
  return i == pcx.size();
}

}  // namespace

int JScriptPrinterModel::Dots(double millimetres) const { return int(std::lround(millimetres * factor_ / 10.0)); }

void JScriptPrinterModel::Feed(std::string_view bytes) { pending_.append(bytes); }

void JScriptPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

void JScriptPrinterModel::Finish() {
  const std::string& s = pending_;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\0' || s[i] == '\n' || s[i] == '\r') {
      ++i;
      continue;
    }
    if (downloading_) {
      std::size_t used = 0;
      if (!Download(i, &used)) {
        downloading_ = false;
        break;
      }
      i += used;
      continue;
    }
    if (s.compare(i, 2, std::string{kEsc, 't'}) == 0) {
      // the immediate cancel: the jobs the printer holds are dropped
      ++cancels;
      commands.push_back("ESC t");
      format.clear();
      current_ = {};
      i += 2;
      continue;
    }
    const std::size_t end = s.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      Refuse("a command without its line end: " + s.substr(i));
      break;
    }
    Line(s.substr(i, end - i));
    i = end;
  }
  if (downloading_) Refuse("a download without its picture");
  downloading_ = false;
  pending_.clear();
}

bool JScriptPrinterModel::Download(std::size_t at, std::size_t* used) {
  const std::string& s = pending_;
  if (s.compare(at, 2, std::string{kEsc, '.'}) != 0) {
    Refuse("a download whose picture does not start with ESC .");
    return false;
  }
  std::string pcx;
  std::size_t j = at + 2;
  for (;;) {
    if (j + 1 >= s.size()) {
      Refuse("a picture without its closing ESC .");
      return false;
    }
    if (s[j] == kEsc) {
      if (s[j + 1] == kEsc) pcx += kEsc;
      else if (s[j + 1] == '.') break;
      else {
        Refuse("a single ESC inside a picture");
        return false;
      }
      j += 2;
      continue;
    }
    pcx += s[j++];
  }
  JScriptImage image;
  image.pcx = pcx;
  if (!DecodePcx(pcx, &image)) {
    Refuse("a picture that is no one-bit PCX: " + downloadName_);
  } else {
    images[downloadName_] = image;
  }
  downloading_ = false;
  *used = j + 2 - at;
  return true;
}

JScriptField* JScriptPrinterModel::Find(const std::string& name) {
  for (JScriptField& f : format)
    if (!f.name.empty() && f.name == name) return &f;
  return nullptr;
}

void JScriptPrinterModel::Line(const std::string& line) {
  commands.push_back(line);
  const char c = line[0];
  const std::string rest = line.substr(1);
  const std::string word = rest.starts_with(' ') ? rest.substr(1) : rest;
  switch (c) {
    case 'J':
      format.clear();
      current_ = JScriptPrintedLabel{};
      serial_ = 0;
      return;
    case 'm':
      if (word == "m" || word == "i") {
        metric = word == "m";
        return;
      }
      break;
    case 'H': {
      const std::vector<std::string> p = Split(word, ',');
      bool ok = p.size() >= 2 && IsInteger(p[0]) && IsInteger(p[1]);
      for (std::size_t k = 2; ok && k < p.size(); ++k)
        ok = IsInteger(p[k]) || p[k] == "T" || p[k] == "D" || p[k] == "R0" || p[k] == "R1";
      if (ok) {
        current_.heat = word;
        return;
      }
      break;
    }
    case 'O':
      if (word == "R" || word == "S" || word == "T" || word == "P" || word == "F" ||
          (word.size() > 1 && word[0] == 'C' && IsInteger(word.substr(1)))) {
        current_.options.push_back(word);
        return;
      }
      break;
    case 'P':
      if (rest.empty()) return;
      break;
    case 'S':
      if (Size(word)) return;
      break;
    case 'T': case 'B': case 'G': case 'I':
      if (Field(c, rest)) return;
      break;
    case 'R': {
      const std::size_t semi = word.find(';');
      if (semi == std::string::npos) break;
      JScriptField* f = Find(word.substr(0, semi));
      if (!f) {
        Refuse("a replacement of a field the printer does not hold: " + line);
        return;
      }
      if (f->command == 'I' && !images.count(word.substr(semi + 1))) {
        Refuse("an image field naming an image the printer does not hold: " + line);
        return;
      }
      f->content = word.substr(semi + 1);
      return;
    }
    case 'C':
      if (IsInteger(rest) || (rest.starts_with(' ') && (IsInteger(word) || word == "s" || word == "p" || word == "e"))) {
        current_.cut = rest.starts_with(' ') ? word : rest;
        return;
      }
      break;
    case 'A':
      Amount(word);
      return;
    case 'd':
      if (word.starts_with("PCX;") && IsName(word.substr(4))) {
        downloadName_ = word.substr(4);
        downloading_ = true;
        return;
      }
      break;
    case 'e':
      if (word == "PCX;*") {
        images.clear();
        return;
      }
      if (word.starts_with("PCX;") && IsName(word.substr(4))) {
        images.erase(word.substr(4));
        return;
      }
      break;
    default:
      break;
  }
  Refuse("not a command or a malformed parameter list: " + line);
}

bool JScriptPrinterModel::Size(const std::string& word) {
  std::string list = word;
  std::string sensing = "l1";
  if (const std::size_t semi = word.find(';'); semi != std::string::npos) {
    sensing = word.substr(0, semi);
    if (sensing != "l1" && sensing != "l2" && sensing != "e") return false;
    list = word.substr(semi + 1);
  }
  const std::vector<std::string> p = Split(list, ',');
  if (p.size() != 5 && p.size() != 7) return false;  // 7: the gap and the number of columns
  for (const std::string& v : p)
    if (!IsDecimal(v)) return false;
  current_.sensing = sensing;
  current_.length = std::stod(p[2]);
  current_.pitch = std::stod(p[3]);
  current_.width = std::stod(p[4]);
  return current_.pitch >= current_.length;
}

bool JScriptPrinterModel::Field(char command, const std::string& rest) {
  JScriptField f;
  f.command = command;
  std::string body = rest;
  if (body.starts_with(':')) {
    const std::size_t semi = body.find(';');
    if (semi == std::string::npos) return false;
    f.name = body.substr(1, semi - 1);
    if (!IsName(f.name)) return false;
    body = body.substr(semi + 1);
  } else if (body.starts_with(' ')) {
    body = body.substr(1);
  }
  const std::size_t semi = body.find(';');
  if (semi == std::string::npos) return false;
  f.parameters = Split(body.substr(0, semi), ',');
  f.content = body.substr(semi + 1);
  const std::vector<std::string>& p = f.parameters;
  if (p.size() < 3 || !IsDecimal(p[0]) || !IsDecimal(p[1]) || !IsInteger(p[2])) return false;
  const int rotation = std::atoi(p[2].c_str());
  if (rotation < 0 || rotation > 359) return false;
  switch (command) {
    case 'T': {
      if (p.size() < 5 || !IsInteger(p[3])) return false;
      const bool bitmap = std::atoi(p[3].c_str()) < 0;
      std::size_t k = 4;
      if (!bitmap) {
        if (!IsDecimal(p[4])) return false;
        k = 5;
      }
      for (; k < p.size(); ++k)
        if (!IsTextOption(p[k])) return false;
      break;
    }
    case 'B': {
      if (p.size() < 6 || p.size() > 7 || !kBarcodeTypes.count(Upper(p[3])) || !IsDecimal(p[4]) || !IsDecimal(p[5]))
        return false;
      if (p.size() == 7 && !IsDecimal(p[6])) return false;
      break;
    }
    case 'G': {
      if (p.size() != 3) return false;
      const std::size_t colon = f.content.find(':');
      if (colon != 1 || std::string("LRC").find(f.content[0]) == std::string::npos) return false;
      const std::vector<std::string> settings = Split(f.content.substr(2), ',');
      const std::size_t needed = f.content[0] == 'C' ? 3 : 2;
      if (settings.size() < needed) return false;
      for (std::size_t k = 0; k < needed; ++k)
        if (!IsDecimal(settings[k])) return false;
      break;
    }
    case 'I':
      if (p.size() != 3) return false;
      if (!images.count(f.content)) {
        Refuse("an image field naming an image the printer does not hold: " + f.content);
        return true;
      }
      break;
    default:
      return false;
  }
  if (!f.name.empty() && Find(f.name)) {
    Refuse("a second field of the name " + f.name);
    return true;
  }
  f.x = std::stod(p[0]);
  f.y = std::stod(p[1]);
  format.push_back(f);
  return true;
}

std::string JScriptPrinterModel::Fill(const std::string& content) {
  const plat::LocalTime now = plat::ToLocal(plat::Now());
  std::string out;
  std::size_t i = 0;
  std::string lastNumber;
  std::size_t lastNumberAt = std::string::npos;
  while (i < content.size()) {
    if (content[i] != '[') {
      out += content[i++];
      continue;
    }
    const std::size_t close = content.find(']', i);
    if (close == std::string::npos) {
      Refuse("a special content field without its closing bracket: " + content);
      return out;
    }
    const std::string inner = content.substr(i + 1, close - i - 1);
    i = close + 1;
    const std::size_t colon = inner.find(':');
    const std::string name = inner.substr(0, colon);
    const std::vector<std::string> args = colon == std::string::npos ? std::vector<std::string>{} : Split(inner.substr(colon + 1), ',');
    char text[32] = "";
    if (name == "SER") {
      if (args.size() != 3 || !IsInteger(args[0]) || !IsInteger(args[1]) || !IsInteger(args[2])) {
        Refuse("a malformed serial number: " + inner);
        continue;
      }
      const long every = std::max(1L, std::atol(args[2].c_str()));
      const long value = std::atol(args[0].c_str()) + std::atol(args[1].c_str()) * (serial_ / every);
      lastNumberAt = out.size();
      lastNumber = std::to_string(value);
      out += lastNumber;
      continue;
    }
    if (name == "D") {
      if (args.size() != 2 || !IsInteger(args[0]) || lastNumberAt == std::string::npos) {
        Refuse("a digit format without a number before it: " + inner);
        continue;
      }
      const std::size_t digits = std::size_t(std::atoi(args[0].c_str()));
      if (lastNumber.size() < digits) out.insert(lastNumberAt, digits - lastNumber.size(), '0');
      lastNumberAt = std::string::npos;
      continue;
    }
    int days = 0, months = 0, years = 0;
    if (!args.empty()) {
      if (args.size() != 3 || !IsInteger(args[0]) || !IsInteger(args[1]) || !IsInteger(args[2])) {
        Refuse("a malformed date offset: " + inner);
        continue;
      }
      days = std::atoi(args[0].c_str()), months = std::atoi(args[1].c_str()), years = std::atoi(args[2].c_str());
    }
    const Date d = Shifted({now.year, now.month, now.day}, days, months, years);
    if (name == "DAY02") std::snprintf(text, sizeof text, "%02d", d.day);
    else if (name == "DAY") std::snprintf(text, sizeof text, "%d", d.day);
    else if (name == "MONTH02") std::snprintf(text, sizeof text, "%02d", d.month);
    else if (name == "MONTH") std::snprintf(text, sizeof text, "%d", d.month);
    else if (name == "YY") std::snprintf(text, sizeof text, "%02d", d.year % 100);
    else if (name == "YYYY") std::snprintf(text, sizeof text, "%04d", d.year);
    else if (name == "H024" && args.empty()) std::snprintf(text, sizeof text, "%02d", now.hour);
    else if (name == "MIN" && args.empty()) std::snprintf(text, sizeof text, "%02d", now.minute);
    else if (name == "SEC" && args.empty()) std::snprintf(text, sizeof text, "%02d", now.second);
    else Refuse("a special content field this printer does not know: " + inner);
    out += text;
  }
  return out;
}

void JScriptPrinterModel::Amount(const std::string& word) {
  if (!word.empty() && (!IsInteger(word) || std::atoi(word.c_str()) < 1)) {
    Refuse("a malformed amount: A " + word);
    return;
  }
  JScriptPrintedLabel label = current_;
  label.amount = word.empty() ? 0 : std::atoi(word.c_str());
  for (const JScriptField& f : format) {
    JScriptPrintedField p;
    p.command = f.command;
    p.name = f.name;
    p.x = Dots(f.x);
    p.y = Dots(f.y);
    p.parameters = f.parameters;
    p.text = f.command == 'T' || f.command == 'B' ? Fill(f.content) : f.content;
    label.fields.push_back(p);
  }
  printed.push_back(label);
  serial_ += std::max(label.amount, 1);
}

}  // namespace testsupport
