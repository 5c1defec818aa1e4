#include "testsupport/zpl/ZplPrinterModel.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

// Parameter kinds of the commands the printer knows: i integer (may be signed), f number,
// o orientation N R I B, y Y or N, c one character, s any text, and a set of letters in
// brackets. An empty parameter takes the command's default.
struct Syntax {
  const char* name;
  std::vector<std::string> params;
};

const std::vector<Syntax>& FormatCommands() {
  static const std::vector<Syntax> table = {
      {"XA", {}}, {"XZ", {}}, {"FS", {}}, {"FR", {}},
      {"FO", {"i", "i", "[012]"}}, {"FT", {"i", "i", "[012]"}},
      {"FD", {}}, {"FV", {}},  // data, read apart
      {"FH", {"c"}},
      {"BY", {"i", "f", "i"}},
      {"BC", {"o", "i", "y", "y", "y", "[NUAD]"}},
      {"BE", {"o", "i", "y", "y"}}, {"B8", {"o", "i", "y", "y"}},
      {"BU", {"o", "i", "y", "y", "y"}}, {"B9", {"o", "i", "y", "y", "y"}},
      {"BA", {"o", "i", "y", "y", "y"}}, {"B2", {"o", "i", "y", "y", "y"}},
      {"B3", {"o", "y", "i", "y", "y"}}, {"BK", {"o", "y", "i", "y", "y", "[ABCD]", "[ABCD]"}},
      {"BS", {"o", "i", "y", "y"}}, {"B7", {"o", "i", "i", "i", "i", "y"}},
      {"GB", {"i", "i", "i", "[BW]", "i"}},
      {"XG", {"s", "i", "i"}},
      {"GF", {}},  // read apart
      {"PQ", {"i", "i", "i", "y", "y"}},
      {"PO", {"[NI]"}}, {"LH", {"i", "i"}}, {"PW", {"i"}}, {"LL", {"i", "y"}}, {"LT", {"i"}},
      {"LR", {"y"}}, {"MN", {"[NYWMA]", "i"}}, {"MT", {"[TD]"}}, {"MM", {"[TPRACDFLUK]", "y"}},
      {"MD", {"f"}}, {"PR", {"s", "s", "s"}}, {"CI", {"i", "i", "i", "i", "i"}}, {"SZ", {"[12]"}},
      {"JM", {"[AB]"}}, {"XB", {}}, {"SN", {}},  // ^SN holds its start value, read apart
      {"FC", {"c", "c", "c"}}, {"SO", {"i", "i", "i", "i", "i", "i", "i"}}, {"SL", {"s", "i"}},
      {"CW", {"c", "s"}}, {"CO", {"y", "i", "i"}}, {"SK", {"y"}},
      {"CC", {"c"}}, {"CT", {"c"}},
  };
  return table;
}

const std::vector<Syntax>& ControlCommands() {
  static const std::vector<Syntax> table = {
      {"DG", {}},  // read apart
      {"SD", {"i"}}, {"TA", {"i"}}, {"JS", {"s"}}, {"JA", {}}, {"CC", {"c"}}, {"CT", {"c"}},
  };
  return table;
}

const Syntax* Find(const std::vector<Syntax>& table, const std::string& name) {
  for (const Syntax& s : table)
    if (name == s.name) return &s;
  return nullptr;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

bool IsInteger(const std::string& v) {
  std::size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  if (i >= v.size()) return false;
  for (; i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

bool Fits(const std::string& kind, const std::string& v) {
  if (v.empty()) return true;
  if (kind == "s") return true;
  if (kind == "i") return IsInteger(v);
  if (kind == "f") {
    char* end = nullptr;
    std::strtod(v.c_str(), &end);
    return end && *end == 0;
  }
  if (kind == "c") return v.size() == 1;
  if (kind == "o") return v.size() == 1 && std::string("NRIB").find(v[0]) != std::string::npos;
  if (kind == "y") return v == "Y" || v == "N";
  if (kind.front() == '[') return v.size() == 1 && kind.find(v[0]) != std::string::npos;
  return false;
}

// The parameter list against the command's syntax; an error text, or empty.
std::string CheckParams(const Syntax& syntax, const std::string& text) {
  if (syntax.params.empty()) return text.empty() ? "" : "takes no parameters";
  const std::vector<std::string> values = Split(text);
  if (values.size() > syntax.params.size()) return "too many parameters";
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!Fits(syntax.params[i], values[i])) return "parameter " + std::to_string(i + 1) + " \"" + values[i] + "\"";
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
    if (i >= s.size()) break;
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
    if (name == "CC" || name == "CT") {
      // the new prefix is the one character that follows, in force from the next byte on
      if (i >= s.size()) {
        refuse("malformed " + shown);
        break;
      }
      (name == "CC" ? formatPrefix_ : controlPrefix_) = s[i++];
      continue;
    }
    if (control) {
      const Syntax* syntax = Find(ControlCommands(), name);
      if (!syntax) {
        refuse("unknown command " + shown);
        rest();
        continue;
      }
      if (name == "DG") {
        const std::vector<std::string> v = Split(rest());
        if (v.size() < 4 || !IsInteger(v[1]) || !IsInteger(v[2])) {
          refuse("malformed ~DG");
          continue;
        }
        std::string data;
        for (std::size_t k = 3; k < v.size(); ++k) data += (k > 3 ? "," : "") + v[k];
        const auto bits = DecodeZplHex(data, std::stoi(v[1]), std::stoi(v[2]));
        if (!bits) {
          refuse("malformed graphic data of ~DG " + v[0]);
          continue;
        }
        graphics[ObjectName(v[0])] = ZplStoredGraphic{std::stoi(v[1]), std::stoi(v[2]), *bits};
        continue;
      }
      const std::string params = trim(rest());
      if (const std::string e = CheckParams(*syntax, params); !e.empty()) {
        refuse("malformed " + shown + ": " + e);
        continue;
      }
      if (name == "CC" && params.size() == 1) formatPrefix_ = params[0];
      if (name == "CT" && params.size() == 1) controlPrefix_ = params[0];
      continue;
    }
    const Syntax* syntax = name == "A" ? nullptr : Find(FormatCommands(), name);
    if (name != "A" && !syntax) {
      refuse("unknown command " + shown);
      rest();
      continue;
    }
    if (name == "XA") {
      rest();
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
    if (name == "FD" || name == "FV") {
      std::string data = rest();
      format.received += data;
      if (hexIndicator) {
        std::string resolved;
        for (std::size_t k = 0; k < data.size(); ++k) {
          if (data[k] == hexIndicator && k + 2 < data.size() && HexValue(data[k + 1]) >= 0 &&
              HexValue(data[k + 2]) >= 0) {
            resolved += char(HexValue(data[k + 1]) * 16 + HexValue(data[k + 2]));
            k += 2;
          } else {
            resolved += data[k];
          }
        }
        data = resolved;
      }
      hexIndicator = 0;
      format.fieldData.push_back(data);
      body += "^FH_^FD" + SafeFieldData(data);
      hasField = true;
      continue;
    }
    if (name == "GF") {
      const std::string text = trim(rest());
      format.received += text;
      const std::vector<std::string> v = Split(text);
      if (v.size() < 5 || v[0] != "A" || !IsInteger(v[2]) || !IsInteger(v[3])) {
        refuse("malformed ^GF");
        continue;
      }
      std::string data;
      for (std::size_t k = 4; k < v.size(); ++k) data += (k > 4 ? "," : "") + v[k];
      const auto bits = DecodeZplHex(data, std::stoi(v[2]), std::stoi(v[3]));
      if (!bits) {
        refuse("malformed graphic data of ^GF");
        continue;
      }
      body += "^GFA," + v[2] + "," + v[2] + "," + v[3] + "," + Hex(*bits);
      hasField = true;
      continue;
    }
    if (name == "SN") {
      const std::string text = trim(rest());
      format.received += text;
      body += "^SN" + text;
      hasField = true;
      continue;
    }
    std::string params = trim(rest());
    format.received += params;
    if (name == "A") {
      // the font's name character, then the orientation and the sizes
      if (params.empty() || !std::isalnum(static_cast<unsigned char>(params[0]))) {
        refuse("malformed ^A");
        continue;
      }
      static const Syntax font{"A", {"o", "i", "i"}};
      if (const std::string e = CheckParams(font, params.substr(1)); !e.empty()) {
        refuse("malformed ^A: " + e);
        continue;
      }
      body += "^A" + params;
      continue;
    }
    if (const std::string e = CheckParams(*syntax, params); !e.empty()) {
      refuse("malformed " + shown + ": " + e);
      continue;
    }
    const std::vector<std::string> v = Split(params);
    if (name == "FH") {
      hexIndicator = params.empty() ? '_' : params[0];
      continue;
    }
    if (name == "CC" && params.size() == 1) formatPrefix_ = params[0];
    if (name == "CT" && params.size() == 1) controlPrefix_ = params[0];
    if (name == "PO") orientation_ = params.empty() ? 'N' : params[0];
    if (name == "PW" && !params.empty()) printWidth_ = std::stoi(params);
    if (name == "LL" && !v[0].empty()) labelLength_ = std::stoi(v[0]);
    if (name == "LH") {
      if (!v[0].empty()) homeX_ = std::stoi(v[0]);
      if (v.size() > 1 && !v[1].empty()) homeY_ = std::stoi(v[1]);
    }
    if (name == "MN" || name == "MT" || name == "MM") media_ += shown + params;
    if (name == "PQ" && !v[0].empty()) format.quantity = std::stoi(v[0]);
    if (name == "XG") {
      const std::string object = ObjectName(v[0]);
      auto stored = graphics.find(object);
      if (stored == graphics.end()) {
        refuse("recall of a graphic the printer does not hold: " + object);
        continue;
      }
      format.recalled.push_back(object);
      const ZplStoredGraphic& g = stored->second;
      body += "^GFA," + std::to_string(g.totalBytes) + "," + std::to_string(g.totalBytes) + "," +
              std::to_string(g.rowBytes) + "," + Hex(g.bits);
      hasField = true;
      continue;
    }
    if (name == "GB") hasField = true;
    if (name == "XZ") {
      inFormat = false;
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
    if (name == "CC" || name == "CT" || name == "PO" || name == "PW" || name == "LL" || name == "LH") continue;
    body += "^" + name + params;
  }
}

}  // namespace testsupport
