#include "testsupport/zpl/ZplPrinterModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// One parameter as the guide documents it. Kinds: 'i' an integer from lo to hi, 'd' a
// number from lo to hi (in steps of `step` when given), 'l' one of the letters of `set`,
// 'e' one of the integers listed in `set` ("0|50|80"), 'c' any one character, 's' any
// text, 'n' a stored object's name ("d:o.x", the device and extension may be left out),
// 'q' a letter of `set` or a number from lo to hi (^PR's speeds, ^SL's mode, ~JS's
// backfeed). An empty parameter takes the command's default.
struct Param {
  char kind;
  double lo = 0, hi = 0;
  const char* set = "";
  double step = 0;
};
Param I(double lo, double hi) { return {'i', lo, hi}; }
Param D(double lo, double hi, double step = 0) { return {'d', lo, hi, "", step}; }
Param L(const char* set) { return {'l', 0, 0, set}; }
Param E(const char* set) { return {'e', 0, 0, set}; }
Param C() { return {'c'}; }
Param S() { return {'s'}; }
Param N() { return {'n'}; }
const Param kO = L("NRIB");  // a field orientation
const Param kYN = L("YN");
const Param kDots = I(0, 32000);   // a position in dots
const Param kHeight = I(1, 32000); // a bar code height in dots

struct Syntax {
  const char* name;
  std::vector<Param> params;
  bool variadic = false;  // the last parameter may repeat (^CI's remapping pairs)
};

// The format commands ('^') the printer knows, with their parameters from the guide.
const std::vector<Syntax>& FormatCommands() {
  static const std::vector<Syntax> table = {
      {"XA", {}}, {"XZ", {}}, {"FS", {}}, {"FR", {}},
      {"FO", {kDots, kDots, L("012")}}, {"FT", {kDots, kDots, L("012")}},
      {"FW", {kO, L("012")}},
      {"FB", {I(0, 9999), I(1, 9999), I(-9999, 9999), L("LCRJ"), I(0, 9999)}},
      {"FN", {I(0, 9999)}},
      {"BY", {I(1, 10), D(2.0, 3.0, 0.1), kHeight}},
      {"BC", {kO, kHeight, kYN, kYN, kYN, L("NUAD")}},
      {"BE", {kO, kHeight, kYN, kYN}}, {"B8", {kO, kHeight, kYN, kYN}},
      {"BU", {kO, kHeight, kYN, kYN, kYN}}, {"B9", {kO, kHeight, kYN, kYN, kYN}},
      {"BA", {kO, kHeight, kYN, kYN, kYN}}, {"B2", {kO, kHeight, kYN, kYN, kYN}},
      {"B3", {kO, kYN, kHeight, kYN, kYN}},
      {"BK", {kO, L("N"), kHeight, kYN, kYN, L("ABCD"), L("ABCD")}},
      {"BS", {kO, kHeight, kYN, kYN}},
      {"B7", {kO, kHeight, I(0, 8), I(1, 30), I(3, 90), kYN}},
      {"BQ", {L("N"), I(1, 2), I(1, 10), L("HQML"), I(0, 7)}},
      {"BX", {kO, kDots, E("0|50|80|100|140|200"), I(0, 144), I(0, 144), I(1, 6), C(), I(1, 2)}},
      {"BD", {I(2, 6), I(1, 8), I(1, 8)}}, {"CV", {kYN}},
      {"GB", {I(1, 32000), I(1, 32000), I(1, 32000), L("BW"), I(0, 8)}},
      {"GC", {I(3, 4095), I(1, 4095), L("BW")}},
      {"XG", {N(), I(1, 10), I(1, 10)}},
      {"IL", {N()}}, {"IM", {N()}}, {"IS", {N(), kYN}}, {"ID", {N()}},
      {"PQ", {I(1, 99999999), I(0, 99999999), I(0, 99999999), kYN, kYN}},
      {"PO", {L("NI")}}, {"PM", {kYN}}, {"LH", {kDots, kDots}}, {"PW", {I(2, 32000)}},
      {"LL", {I(1, 32000), kYN}}, {"LT", {I(-120, 120)}}, {"LS", {I(-9999, 9999)}}, {"LR", {kYN}},
      {"MN", {L("NYWMAV"), I(-999, 999)}}, {"MT", {L("TD")}}, {"MM", {L("TPRACDFLUK"), kYN}},
      {"MD", {D(-30, 30, 0.1)}}, {"MU", {L("DIM"), E("150|200|300|600"), E("150|200|300|600")}},
      {"PR", {{'q', 1, 14, "ABCDE"}, {'q', 1, 14, "ABCDE"}, {'q', 1, 14, "ABCDE"}}},
      {"CI", {I(0, 36), I(0, 255)}, true}, {"SZ", {L("12")}}, {"JM", {L("AB")}}, {"XB", {}},
      {"SF", {S(), S()}}, {"FC", {C(), C(), C()}},
      {"SO", {I(1, 3), I(-32000, 32000), I(-32000, 32000), I(-32000, 32000), I(-32000, 32000),
              I(-32000, 32000), I(-32000, 32000)}},
      {"SL", {{'q', 60, 32000, "ST"}, I(1, 19)}},
      {"CO", {kYN, I(1, 9999), I(0, 2)}},
      // RFID (the guide's RFID commands): tag set-up, read/write, and the data block write
      {"RS", {S(), S(), S(), S(), S(), S(), S(), S()}},
      {"RF", {L("WLRES"), L("AHE"), S(), S(), S()}},
      {"RT", {I(0, 9999), I(0, 9999), I(0, 9999), I(0, 10), I(0, 1), S()}},
      {"RI", {I(0, 9999), S(), I(0, 10)}},
      {"WT", {I(0, 9999), I(0, 10), I(0, 1), I(0, 3), I(0, 1), kYN}},
  };
  return table;
}

// The control commands ('~') the printer knows.
const std::vector<Syntax>& ControlCommands() {
  static const std::vector<Syntax> table = {
      {"SD", {I(0, 30)}}, {"TA", {I(-120, 120)}}, {"JA", {}}, {"JC", {}}, {"HS", {}}, {"HI", {}},
      {"PS", {}}, {"PP", {}}, {"JR", {}},
      {"JS", {{'q', 10, 90, "ABNOY"}}},
  };
  return table;
}

const Syntax* Find(const std::vector<Syntax>& table, const std::string& name) {
  for (const Syntax& s : table)
    if (name == s.name) return &s;
  return nullptr;
}

std::vector<std::string> Split(const std::string& text, char delimiter) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == delimiter)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

bool IsInteger(const std::string& v) {
  std::size_t i = (!v.empty() && (v[0] == '-' || v[0] == '+')) ? 1 : 0;
  if (i >= v.size()) return false;
  for (; i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

bool IsNumber(const std::string& v, double* out) {
  if (v.empty() || std::isspace(static_cast<unsigned char>(v[0]))) return false;
  char* end = nullptr;
  *out = std::strtod(v.c_str(), &end);
  return end && *end == 0 && std::isfinite(*out);
}

bool InRange(double value, double lo, double hi) { return value >= lo - 1e-9 && value <= hi + 1e-9; }

// "d:o.x": a device letter and colon, a name of 1 to 16 letters, digits, '_' or '-', and
// an extension of 1 to 3 letters or digits; the device and extension may be left out.
bool IsObjectName(std::string v) {
  if (v.size() >= 2 && v[1] == ':') {
    if (!std::strchr("REBAZ", std::toupper(static_cast<unsigned char>(v[0])))) return false;
    v.erase(0, 2);
  }
  const std::size_t dot = v.find('.');
  const std::string base = v.substr(0, dot), ext = dot == std::string::npos ? "" : v.substr(dot + 1);
  auto ok = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; };
  if (base.empty() || base.size() > 16) return false;
  for (unsigned char c : base)
    if (!ok(c)) return false;
  if (dot != std::string::npos && (ext.empty() || ext.size() > 3)) return false;
  for (unsigned char c : ext)
    if (!std::isalnum(c)) return false;
  return true;
}

bool Fits(const Param& p, const std::string& v) {
  if (v.empty()) return true;
  double number = 0;
  switch (p.kind) {
    case 's':
      return true;
    case 'c':
      return v.size() == 1;
    case 'n':
      return IsObjectName(v);
    case 'l':
      return v.size() == 1 && std::strchr(p.set, v[0]) != nullptr;
    case 'i':
      return IsInteger(v) && v.size() <= 10 && InRange(std::atof(v.c_str()), p.lo, p.hi);
    case 'd':
      if (!IsNumber(v, &number) || !InRange(number, p.lo, p.hi)) return false;
      return p.step == 0 || std::fabs(number / p.step - std::round(number / p.step)) < 1e-6;
    case 'e':
      if (!IsInteger(v)) return false;
      for (const std::string& allowed : Split(p.set, '|'))
        if (std::atoi(allowed.c_str()) == std::atoi(v.c_str())) return true;
      return false;
    case 'q':
      if (v.size() == 1 && std::isalpha(static_cast<unsigned char>(v[0]))) return std::strchr(p.set, v[0]) != nullptr;
      return IsInteger(v) && InRange(std::atof(v.c_str()), p.lo, p.hi);
  }
  return false;
}

// The parameter list against the command's syntax; an error text, or empty.
std::string CheckParams(const Syntax& syntax, const std::vector<std::string>& values) {
  if (syntax.params.empty()) return values.size() == 1 && values[0].empty() ? "" : "takes no parameters";
  if (values.size() > syntax.params.size() && !syntax.variadic) return "too many parameters";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Param& p = syntax.params[std::min(i, syntax.params.size() - 1)];
    if (!Fits(p, values[i])) return "parameter " + std::to_string(i + 1) + " \"" + values[i] + "\" out of range";
  }
  return "";
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Field data as ^FH_ hex for every byte that is not a letter or digit, so the renderer
// reads it whatever it holds.
// ^B9's field data as the guide gives it: exactly ten digits, a five-digit manufacturer's
// code and a five-digit product code within the range the manufacturer's code leaves
// (the rules for proper product code numbers). Empty when it is well formed.
std::string UpcEDataError(const std::string& d) {
  if (d.size() != 10 || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return "^B9 data not exactly ten digits: " + d;
  const std::string maker = d.substr(0, 5);
  const int product = std::atoi(d.substr(5).c_str());
  const bool ok = maker.compare(2, 3, "000") == 0 || maker.compare(2, 3, "100") == 0 || maker.compare(2, 3, "200") == 0
                      ? product <= 999
                  : maker.compare(3, 2, "00") == 0 ? product <= 99
                  : maker[4] == '0'                 ? product <= 9
                                                    : product >= 5 && product <= 9;
  return ok ? std::string() : "^B9 product code " + d.substr(5) + " outside the range of manufacturer " + maker;
}

std::string SafeFieldData(const std::string& data) {
  std::string out;
  for (unsigned char c : data) {
    if (std::isalnum(c) || c == ' ') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "_%02X", c);
      out += hex;
    }
  }
  return out;
}

// The data with the ^FH indicator's two-digit escapes resolved; false when an indicator is
// not followed by two hexadecimal digits (the guide asks for at least two).
bool ResolveHex(const std::string& data, char indicator, std::string* out) {
  out->clear();
  for (std::size_t k = 0; k < data.size(); ++k) {
    if (!indicator || data[k] != indicator) {
      *out += data[k];
      continue;
    }
    if (k + 2 >= data.size() || HexValue(data[k + 1]) < 0 || HexValue(data[k + 2]) < 0) return false;
    *out += char(HexValue(data[k + 1]) * 16 + HexValue(data[k + 2]));
    k += 2;
  }
  return true;
}

// The right-most run of digits of a ^SN start value: the digits the printer counts.
std::size_t CountedDigits(const std::string& value) {
  std::size_t end = value.size();
  while (end > 0 && !std::isdigit(static_cast<unsigned char>(value[end - 1]))) --end;
  std::size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(value[begin - 1]))) --begin;
  return end - begin;
}

}  // namespace

std::optional<std::vector<unsigned char>> DecodeZplHex(const std::string& data, int totalBytes, int rowBytes) {
  if (totalBytes <= 0 || rowBytes <= 0 || totalBytes % rowBytes) return std::nullopt;
  const std::size_t rowDigits = std::size_t(rowBytes) * 2;
  std::vector<std::string> rows;
  std::string row;
  int repeat = 0;
  auto put = [&](char digit, int count) {
    for (int k = 0; k < count; ++k) {
      row += digit;
      if (row.size() == rowDigits) {
        rows.push_back(row);
        row.clear();
      }
    }
  };
  for (char c : data) {
    if (c == '\r' || c == '\n' || c == ' ') continue;
    if (c >= 'G' && c <= 'Y') {
      repeat += c - 'F';
    } else if (c >= 'g' && c <= 'z') {
      repeat += (c - 'f') * 20;
    } else if (HexValue(c) >= 0) {
      put(char(std::toupper(static_cast<unsigned char>(c))), repeat ? repeat : 1);
      repeat = 0;
    } else if (c == ',' || c == '!') {
      if (repeat) return std::nullopt;
      put(c == ',' ? '0' : 'F', int(rowDigits - row.size()));
    } else if (c == ':') {
      if (repeat || !row.empty() || rows.empty()) return std::nullopt;
      rows.push_back(rows.back());
    } else {
      return std::nullopt;
    }
    if (rows.size() * rowBytes > std::size_t(totalBytes)) return std::nullopt;
  }
  if (repeat || !row.empty() || rows.size() * rowBytes != std::size_t(totalBytes)) return std::nullopt;
  std::vector<unsigned char> bytes;
  for (const std::string& r : rows)
    for (std::size_t i = 0; i < r.size(); i += 2) bytes.push_back(static_cast<unsigned char>(HexValue(r[i]) * 16 + HexValue(r[i + 1])));
  return bytes;
}

std::string ZplPrinterModel::ObjectName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.size() < 2 || name[1] != ':') name = "R:" + name;
  if (name.find('.') == std::string::npos) name += ".GRF";
  return name;
}

void ZplPrinterModel::Parse(const std::string& s) {
  bool inFormat = false, hasField = false;
  std::string symbol;  // the bar code command of the open field
  ZplPrintedFormat format;
  std::string body;  // the renderable commands of the format
  char hexIndicator = 0;
  std::size_t i = 0;
  auto refuse = [&](const std::string& what) { refusals.push_back(what); };
  auto isPrefix = [&](char c) { return c == formatPrefix_ || c == controlPrefix_; };
  // the text from i up to the next prefix character
  auto rest = [&]() {
    std::size_t j = i;
    while (j < s.size() && !isPrefix(s[j])) ++j;
    std::string text = s.substr(i, j - i);
    i = j;
    return text;
  };
  auto trim = [](std::string t) {
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
    return t;
  };
  auto split = [&](const std::string& text) { return Split(text, delimiter_); };
  auto number = [](const std::string& v, int otherwise) { return v.empty() ? otherwise : std::atoi(v.c_str()); };
  while (i < s.size()) {
    const char c = s[i];
    if (!isPrefix(c)) {
      // one refusal per run of stray bytes: a stream of megabytes outside any command
      // must not become millions of refusals
      std::size_t stray = 0;
      char first = c;
      for (; i < s.size() && !isPrefix(s[i]); ++i)
        if (s[i] != '\r' && s[i] != '\n' && s[i] != ' ' && stray++ == 0) first = s[i];
      if (stray == 1) refuse(std::string("stray byte ") + std::to_string(int(first & 0xFF)));
      if (stray > 1) refuse(std::to_string(stray) + " stray bytes");
      continue;
    }
    const bool control = c == controlPrefix_;
    ++i;
    if (i >= s.size()) {
      refuse("a prefix without its command at the end");
      break;
    }
    std::string name;
    if (!control && (s[i] == 'A' || s[i] == 'a') && (i + 1 >= s.size() || s[i + 1] != '@')) {
      name = "A";  // ^A and the font's name character
      ++i;
    } else {
      name = s.substr(i, 2);
      i += name.size();
    }
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string shown = std::string(1, control ? '~' : '^') + name;
    if (name == "CC" || name == "CT" || name == "CD") {
      // the new character is the one that follows, in force from the next byte on
      if (i >= s.size() || isPrefix(s[i]) || s[i] == '\r' || s[i] == '\n') {
        refuse("malformed " + shown + ": no character");
        continue;
      }
      (name == "CC" ? formatPrefix_ : name == "CT" ? controlPrefix_ : delimiter_) = s[i++];
      continue;
    }
    if (control) {
      const Syntax* syntax = Find(ControlCommands(), name);
      if (name == "DG") {
        // ~DGd:o.x,t,w,data: t bytes in rows of w bytes, as ASCII hex
        const std::vector<std::string> v = split(rest());
        if (v.size() < 4 || !IsObjectName(v[0]) || !IsInteger(v[1]) || !IsInteger(v[2]) ||
            !InRange(std::atof(v[1].c_str()), 1, 9999999) || !InRange(std::atof(v[2].c_str()), 1, 9999999)) {
          refuse("malformed ~DG");
          continue;
        }
        std::string data;
        for (std::size_t k = 3; k < v.size(); ++k) data += (k > 3 ? "," : "") + v[k];
        const auto bits = DecodeZplHex(data, std::stoi(v[1]), std::stoi(v[2]));
        if (!bits) {
          refuse("graphic data of ~DG " + v[0] + " cut short or malformed");
          continue;
        }
        graphics[ObjectName(v[0])] = ZplStoredGraphic{std::stoi(v[1]), std::stoi(v[2]), *bits};
        continue;
      }
      if (!syntax) {
        refuse("unknown command " + shown);
        rest();
        continue;
      }
      const std::string params = trim(rest());
      if (const std::string e = CheckParams(*syntax, split(params)); !e.empty()) refuse("malformed " + shown + ": " + e);
      continue;
    }
    const bool font = name == "A" || name == "A@";
    const Syntax* syntax = font ? nullptr : Find(FormatCommands(), name);
    const bool apart = name == "FD" || name == "FV" || name == "FX" || name == "FH" || name == "GF" || name == "SN" || name == "CW";
    if (!font && !syntax && !apart) {
      refuse("unknown command " + shown);
      rest();
      continue;
    }
    if (name == "XA") {
      if (const std::string e = trim(rest()); !e.empty()) refuse("malformed ^XA: takes no parameters");
      if (inFormat) refuse("^XA inside a format");
      inFormat = true;
      hasField = false;
      format = ZplPrintedFormat{};
      body.clear();
      hexIndicator = 0;
      continue;
    }
    if (!inFormat) {
      refuse(shown + " outside a format");
      rest();
      continue;
    }
    format.received += shown;
    if (name == "FX") {
      format.received += rest();  // a comment
      continue;
    }
    if (name == "FD" || name == "FV") {
      const std::string raw = rest();
      format.received += raw;
      std::string data;
      if (!ResolveHex(raw, hexIndicator, &data)) {
        refuse(shown + " data with a hexadecimal indicator not followed by two hexadecimal digits");
        data = raw;
      }
      hexIndicator = 0;
      if (symbol == "B9")
        if (const std::string e = UpcEDataError(data); !e.empty()) refuse(e);
      format.fieldData.push_back(data);
      body += "^FH_^FD" + SafeFieldData(data);
      hasField = true;
      continue;
    }
    if (name == "FH") {
      const std::string params = trim(rest());
      format.received += params;
      if (params.size() > 1) {
        refuse("malformed ^FH: one character");
        continue;
      }
      hexIndicator = params.empty() ? '_' : params[0];
      continue;
    }
    if (name == "GF") {
      // ^GFa,b,c,d,data: format A (ASCII hex, to the next command), B or C (b bytes of binary)
      const std::size_t start = i;
      std::string head;
      int commas = 0;
      while (i < s.size() && commas < 4 && !isPrefix(s[i])) {
        if (s[i] == delimiter_) ++commas;
        head += s[i++];
      }
      const std::vector<std::string> v = split(head);
      const Syntax gf{"GF", {L("ABC"), I(1, 99999), I(1, 99999), I(1, 99999)}};
      if (commas < 4 || !CheckParams(gf, {v[0], v[1], v[2], v[3]}).empty() || v[1].empty() || v[2].empty() ||
          v[3].empty()) {
        format.received += s.substr(start, i - start);
        refuse("malformed ^GF: " + head);
        continue;
      }
      const int byteCount = std::stoi(v[1]), total = std::stoi(v[2]), row = std::stoi(v[3]);
      const char kind = v[0].empty() ? 'A' : v[0][0];
      if (kind != 'A') {
        if (s.size() - i < std::size_t(byteCount)) {
          refuse("binary data of ^GF cut short");
          i = s.size();
          continue;
        }
        format.received += s.substr(start, i - start + std::size_t(byteCount));
        i += std::size_t(byteCount);
        hasField = true;
        continue;  // binary data the renderer is not given
      }
      const std::string data = trim(rest());
      format.received += s.substr(start, i - start);
      const auto bits = DecodeZplHex(data, total, row);
      if (!bits) {
        refuse("graphic data of ^GF cut short or malformed");
        continue;
      }
      body += "^GFA," + v[2] + "," + v[2] + "," + v[3] + "," + Hex(*bits);
      hasField = true;
      continue;
    }
    if (name == "SN") {
      // ^SNv,n,z: the start value (its right-most digits counted, 12 at most), the step
      // and the leading zeros; ^FH escapes apply to the start value
      const std::string text = trim(rest());
      format.received += text;
      const std::vector<std::string> v = split(text);
      std::string start;
      const bool resolved = ResolveHex(v[0], hexIndicator, &start);
      hexIndicator = 0;
      const Syntax sn{"SN", {S(), S(), kYN}};
      std::string e = CheckParams(sn, v);
      if (e.empty() && !resolved) e = "a hexadecimal indicator not followed by two hexadecimal digits";
      if (e.empty() && v.size() > 1 && !v[1].empty() && (!IsInteger(v[1]) || v[1].size() > 13))
        e = "step \"" + v[1] + "\" not a number of at most 12 digits";
      if (e.empty() && CountedDigits(start) > 12) e = "more than 12 digits to count";
      if (!e.empty()) {
        refuse("malformed ^SN: " + e);
        continue;
      }
      format.serialData.push_back(start);
      body += "^FH_^SN" + SafeFieldData(start);
      for (std::size_t k = 1; k < v.size(); ++k) body += "," + v[k];
      hasField = true;
      continue;
    }
    std::string params = trim(rest());
    format.received += params;
    if (name == "A") {
      // the font's name character, then the orientation and the sizes
      if (params.empty() || !std::isalnum(static_cast<unsigned char>(params[0]))) {
        refuse("malformed ^A: no font name");
        continue;
      }
      const bool scalable = params[0] == '0';
      const Syntax a{"A", {kO, scalable ? I(10, 32000) : I(1, 32000), scalable ? I(10, 32000) : I(1, 32000)}};
      if (const std::string e = CheckParams(a, split(params.substr(1))); !e.empty()) {
        refuse("malformed ^A: " + e);
        continue;
      }
      body += "^A" + params;
      continue;
    }
    if (name == "A@") {
      const Syntax a{"A@", {kO, I(10, 32000), I(10, 32000), N()}};
      if (const std::string e = CheckParams(a, split(params)); !e.empty()) {
        refuse("malformed ^A@: " + e);
        continue;
      }
      body += "^A@" + params;
      continue;
    }
    if (name == "CW") {
      // ^CWa,d:o.x: a font letter or digit and a stored font's name
      const std::vector<std::string> v = split(params);
      if (v.size() != 2 || v[0].size() != 1 || !std::isalnum(static_cast<unsigned char>(v[0][0])) || !IsObjectName(v[1]))
        refuse("malformed ^CW: " + params);
      continue;
    }
    const std::vector<std::string> v = split(params);
    if (const std::string e = CheckParams(*syntax, v); !e.empty()) {
      refuse("malformed " + shown + ": " + e);
      continue;
    }
    if (name == "GB") {
      // the width and height are at least the border's thickness
      const int t = number(v.size() > 2 ? v[2] : "", 1);
      if (number(v[0], t) < t || number(v.size() > 1 ? v[1] : "", t) < t) {
        refuse("malformed ^GB: a width or height below its thickness " + params);
        continue;
      }
    }
    if (name == "PO") orientation_ = params.empty() ? 'N' : params[0];
    if (name == "PW" && !params.empty()) printWidth_ = std::stoi(params);
    if (name == "LL" && !v[0].empty()) labelLength_ = std::stoi(v[0]);
    if (name == "LH") {
      if (!v[0].empty()) homeX_ = std::stoi(v[0]);
      if (v.size() > 1 && !v[1].empty()) homeY_ = std::stoi(v[1]);
    }
    if (name == "MN" || name == "MT" || name == "MM") media_ += shown + params;
    if (name == "PQ" && !v[0].empty()) format.quantity = std::stoi(v[0]);
    if (name == "ID") {
      graphics.erase(ObjectName(v[0]));
      continue;
    }
    if (name == "IS") {
      graphics[ObjectName(v[0])];  // the format stored as an image, for ^IL and ^IM
      continue;
    }
    if (name == "XG" || name == "IL" || name == "IM") {
      const std::string object = ObjectName(v[0]);
      auto stored = graphics.find(object);
      if (v[0].empty() || stored == graphics.end()) {
        refuse("recall of a graphic the printer does not hold: " + object);
        continue;
      }
      if (name != "XG") continue;
      format.recalled.push_back(object);
      const ZplStoredGraphic& g = stored->second;
      body += "^GFA," + std::to_string(g.totalBytes) + "," + std::to_string(g.totalBytes) + "," +
              std::to_string(g.rowBytes) + "," + Hex(g.bits);
      hasField = true;
      continue;
    }
    if (name == "GB" || name == "GC") hasField = true;
    if (name[0] == 'B' && name != "BY") symbol = name;
    if (name == "FS") symbol.clear();
    if (name == "XZ") {
      inFormat = false;
      hexIndicator = 0;
      if (hasField) {
        format.orientation = orientation_;
        format.printWidth = printWidth_;
        format.labelLength = labelLength_;
        std::string state = "^XA";
        if (printWidth_ > 0) state += "^PW" + std::to_string(printWidth_);
        if (labelLength_ > 0) state += "^LL" + std::to_string(labelLength_);
        state += "^LH" + std::to_string(homeX_) + "," + std::to_string(homeY_);
        state += std::string("^PO") + orientation_;
        format.renderable = state + body + "^XZ";
        printed.push_back(format);
      }
      continue;
    }
    if (name == "PO" || name == "PW" || name == "LL" || name == "LH") continue;
    std::string out = params;
    if (delimiter_ != ',')
      for (char& ch : out)
        if (ch == delimiter_) ch = ',';
    body += "^" + name + out;
  }
}

}  // namespace testsupport
