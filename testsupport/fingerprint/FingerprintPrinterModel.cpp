#include "testsupport/fingerprint/FingerprintPrinterModel.h"

#include <algorithm>
#include <cctype>

namespace testsupport {

namespace {

std::string Upper(std::string t) {
  for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
  return t;
}
std::string Trim(const std::string& t) {
  const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}
// The statement's keyword (the longest of the known ones it starts with) and the rest.
const char* const kKeywords[] = {
    "LAYOUT INPUT", "LAYOUT END", "LAYOUT RUN", "FORMAT INPUT", "FORMAT DATE$", "FORMAT TIME$", "INPUT ON", "INPUT OFF",
    "IMAGE LOAD", "PRINT KEY", "OPTIMIZE", "PRINTFEED", "PRPOS", "ALIGN", "PRTXT", "PRBAR", "PRBOX", "PRLINE",
    "PRIMAGE", "INVIMAGE", "NORIMAGE", "BARSET", "BARFONT", "FONT", "DIR", "MAG", "PP", "AN", "PT", "PB", "PX", "PL",
    "PM", "PF", "FT", "II", "NI", "CLL", "NASC", "CLIP", "CUT", "LTS&", "SETUP", "ERROR", "SYSVAR", "DATE$", "TIME$",
    "LBLCOND", "KILL", "RUN", "NEW", "SAVE", "NAME WEEKDAY$", "COUNT&", "TAGFIELD", "TAGFORMAT", "TAGWRITE",
    "TAGPROTECT", "REM"};

std::string KeywordOf(const std::string& text, std::string* rest) {
  const std::string upper = Upper(text);
  std::string best;
  for (const char* k : kKeywords) {
    const std::string key = k;
    if (upper.starts_with(key) && key.size() > best.size()) {
      const char after = upper.size() > key.size() ? upper[key.size()] : ' ';
      // "PT" is not the start of "PTX": a keyword ends at a blank, a quote, a digit or a sign
      if (after == ' ' || after == '"' || after == '(' || after == '=' || std::isdigit(static_cast<unsigned char>(after)) ||
          key.back() == '$' || key.back() == '&')
        best = key;
    }
  }
  *rest = Trim(text.substr(best.size()));
  return best;
}

// Splits at the commas outside quotes and brackets.
std::vector<std::string> Arguments(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  int depth = 0;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '(') ++depth;
    if (!quoted && c == ')') --depth;
    if (c == ',' && !quoted && depth == 0) {
      out.push_back(Trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (!Trim(cur).empty() || !out.empty()) out.push_back(Trim(cur));
  return out;
}

bool Integer(const std::string& text, int* value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  if (i == t.size()) return false;
  long v = 0;
  for (std::size_t j = i; j < t.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return false;
    v = v * 10 + (t[j] - '0');
    if (v > 100000000) return false;
  }
  *value = int(t[0] == '-' ? -v : v);
  return true;
}

const std::vector<std::string> kDevices = {"TMP:", "C:", "RAM:", "CARD1:", "/C/"};

bool HasDevice(const std::string& name) {
  const std::string upper = Upper(name);
  return std::any_of(kDevices.begin(), kDevices.end(), [&](const std::string& d) { return upper.starts_with(d); });
}

std::string Formatted(const std::string& format, const std::string& date, const std::string& time, bool isDate) {
  std::string out = format;
  const auto put = [&](const std::string& code, const std::string& value) {
    for (std::size_t p; (p = out.find(code)) != std::string::npos;) out.replace(p, code.size(), value);
  };
  if (isDate) {
    put("YYYY", "20" + date.substr(0, 2));
    put("YY", date.substr(0, 2));
    put("MM", date.substr(2, 2));
    put("DD", date.substr(4, 2));
  } else {
    put("HH", time.substr(0, 2));
    put("MM", time.substr(2, 2));
    put("SS", time.substr(4, 2));
  }
  return out;
}

}  // namespace

std::string FingerprintPrinterModel::RefusalText() const {
  std::string out;
  for (const std::string& r : refusals) out += r + "\n";
  return out;
}

void FingerprintPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

namespace {

std::string Base64Decoded(const std::string& text, bool* ok) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t v = 0;
  int bits = 0;
  *ok = text.size() % 4 == 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t d = alphabet.find(c);
    if (d == std::string::npos) {
      *ok = false;
      return out;
    }
    v = (v << 6) | std::uint32_t(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((v >> bits) & 0xFF);
    }
  }
  return out;
}

// "name": "value" or "name": value in a JSON block's text.
std::string JsonValue(const std::string& block, const std::string& name) {
  const std::size_t at = block.find("\"" + name + "\":");
  if (at == std::string::npos) return {};
  std::size_t v = block.find_first_not_of(' ', at + name.size() + 3);
  if (v == std::string::npos) return {};
  if (block[v] == '"') return block.substr(v + 1, block.find('"', v + 1) - v - 1);
  return block.substr(v, block.find_first_of("\r\n,}", v) - v);
}

bool IsBlockHead(const std::string& line, std::size_t* length) {
  const std::size_t colon = line.find(":{");
  if (colon == 0 || colon == std::string::npos || colon + 2 != line.size()) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
  *length = std::stoul(line.substr(0, colon));
  return true;
}

}  // namespace

void FingerprintPrinterModel::AutoLabelBlock(const std::string& block) {
  const std::string cmd = JsonValue(block, "cmd"), sig = JsonValue(block, "sig");
  if (cmd == "render") {
    bool ok = false;
    const std::string program = Base64Decoded(JsonValue(block, "data"), &ok);
    if (!ok) return Refuse("a render block whose data is no Base64");
    ++autoLabelRenders;
    // the program inside runs as if it had come by itself
    std::string in = std::move(in_);
    const std::size_t at = at_;
    in_.clear();
    at_ = 0;
    Feed(program + "\r\n");
    in_ = std::move(in);
    at_ = at;
  } else if (cmd == "print") {
    ++autoLabelPrints;
  } else if (sig == "MARKER_SETTING_SET") {
    autoLabelSettings[JsonValue(block, "name")] = JsonValue(block, "value");
  } else if (sig == "MARKER_STATE_SET") {
    autoLabelSettings["state"] = JsonValue(block, "par");
  } else {
    Refuse("an AutoLabel block of no known command");
  }
}

void FingerprintPrinterModel::Feed(std::string_view bytes) {
  in_.append(bytes);
  while (at_ < in_.size()) {
    const std::size_t lineStart = at_;
    std::size_t end = in_.find('\n', at_);
    if (end == std::string::npos) break;
    std::string line = in_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at_ = end + 1;
    // IMAGE LOAD takes the next bytes as its file
    std::size_t blockLength = 0;
    if (IsBlockHead(line, &blockLength)) {
      if (in_.size() - at_ < blockLength) {
        at_ = lineStart;
        break;
      }
      const std::string block = in_.substr(at_, blockLength);
      at_ += blockLength;
      AutoLabelBlock(block);
      continue;
    }
    std::string rest;
    if (KeywordOf(Trim(line), &rest) == "IMAGE LOAD") {
      const std::vector<std::string> args = Arguments(rest);
      std::string name;
      int size = 0;
      if (args.size() < 2 || !Expression(args[0], &name, nullptr) || !Integer(args[1], &size) || size <= 0) {
        Refuse("IMAGE LOAD: malformed " + rest);
        continue;
      }
      if (in_.size() - at_ < std::size_t(size)) {
        at_ = lineStart;  // the rest of the file is still to come
        break;
      }
      images[name] = in_.substr(at_, std::size_t(size));
      at_ += std::size_t(size);
      statements.push_back("IMAGE LOAD " + rest);
      continue;
    }
    Line(line);
  }
}

void FingerprintPrinterModel::Finish() {
  if (at_ < in_.size()) {
    const std::string rest = Trim(in_.substr(at_));
    if (!rest.empty()) Refuse("stream ends inside a statement: " + rest.substr(0, 40));
  }
  if (!recording_.empty()) Refuse("layout " + recording_ + " without LAYOUT END");
  in_.clear();
  at_ = 0;
  recording_.clear();
}

void FingerprintPrinterModel::Line(const std::string& raw) {
  const std::string line = Trim(raw);
  if (line.empty()) return;
  if (line[0] == '\'') return;  // a remark
  // numbered program lines between NEW and SAVE are kept, not run
  if (std::isdigit(static_cast<unsigned char>(line[0]))) {
    statements.push_back(line);
    return;
  }
  // several statements a line, split at ":" outside quotes
  std::string cur;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ':' && !quoted) {
      Statement(Trim(cur), nullptr);
      cur.clear();
      continue;
    }
    cur += c;
  }
  Statement(Trim(cur), nullptr);
}

bool FingerprintPrinterModel::Numbers(const std::string& text, std::vector<int>* out, std::size_t count, bool exact) {
  const std::vector<std::string> args = Arguments(text);
  if (args.size() < count || (exact && args.size() != count)) return false;
  out->clear();
  for (const std::string& a : args) {
    int v = 0;
    if (!Integer(a, &v)) return false;
    out->push_back(v);
  }
  return true;
}

bool FingerprintPrinterModel::Expression(const std::string& text, std::string* value,
                                         const std::vector<std::string>* vars) {
  std::string out;
  std::size_t i = 0;
  const std::string t = Trim(text);
  if (t.empty()) return false;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    const std::string rest = t.substr(i), upper = Upper(rest);
    if (rest[0] == '"') {
      const std::size_t end = rest.find('"', 1);
      if (end == std::string::npos) return false;
      out += rest.substr(1, end - 1);
      i += end + 1;
    } else if (upper.starts_with("CHR$(")) {
      const std::size_t end = rest.find(')');
      int v = 0;
      if (end == std::string::npos || !Integer(rest.substr(5, end - 5), &v) || v < 0 || v > 255) return false;
      out += char(v);
      i += end + 1;
    } else if (upper.starts_with("VAR") || upper.starts_with("CNT")) {
      std::size_t j = 3;
      while (j < rest.size() && std::isdigit(static_cast<unsigned char>(rest[j]))) ++j;
      if (j == 3 || j >= rest.size() || rest[j] != '$') return false;
      const int n = std::stoi(rest.substr(3, j - 3));
      if (upper.starts_with("VAR")) {
        if (!vars) return false;  // variables come with LAYOUT RUN only
        if (n >= 1 && std::size_t(n) <= vars->size()) out += (*vars)[std::size_t(n - 1)];
      } else {
        auto c = counters.find(n);
        if (c == counters.end()) return false;
        out += c->second.value;
      }
      i += j + 1;
    } else if (upper.starts_with("DATE$(\"F\")")) {
      out += Formatted(dateFormat, date, time, true);
      i += 10;
    } else if (upper.starts_with("TIME$(\"F\")")) {
      out += Formatted(timeFormat, date, time, false);
      i += 10;
    } else if (upper.starts_with("DATEADD$(")) {
      const std::size_t end = rest.find(')');
      if (end == std::string::npos) return false;
      const std::vector<std::string> args = Arguments(rest.substr(9, end - 9));
      int days = 0;
      if (args.empty() || !Integer(args[0], &days)) return false;
      out += Formatted(dateFormat, date, time, true);  // the day moved is not modelled
      i += end + 1;
    } else if (upper.starts_with("WEEKDAY$(DATE$)")) {
      out += "1";
      i += 15;
    } else {
      return false;
    }
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size()) {
      if (t[i] != ';' && t[i] != '+') return false;
      ++i;
    }
  }
  *value = out;
  return true;
}

bool FingerprintPrinterModel::ReadDataBlock(std::vector<std::string>* values) {
  if (in_.compare(at_, startSeparator.size(), startSeparator) != 0) return false;
  const std::size_t from = at_ + startSeparator.size();
  const std::size_t end = in_.find(endSeparator, from);
  if (end == std::string::npos) return false;
  const std::string block = in_.substr(from, end - from);
  // every value ends with the field separator
  if (!block.empty() && !block.ends_with(fieldSeparator)) return false;
  for (std::size_t p = 0; p < block.size();) {
    const std::size_t sep = block.find(fieldSeparator, p);
    values->push_back(block.substr(p, sep - p));
    p = sep + fieldSeparator.size();
  }
  at_ = end + endSeparator.size();
  if (in_.compare(at_, 2, "\r\n") == 0) at_ += 2;
  return true;
}

void FingerprintPrinterModel::Statement(std::string text, const std::vector<std::string>* vars) {
  if (text.empty()) return;
  std::string rest;
  const std::string key = KeywordOf(text, &rest);
  if (key.empty()) {
    Refuse("unknown statement: " + text);
    return;
  }
  if (!vars) statements.push_back(text);
  if (!recording_.empty() && key != "LAYOUT END") {
    if (key == "PRINTFEED" || key == "PF") {
      Refuse("PRINTFEED inside layout " + recording_);
      return;
    }
    layouts[recording_].push_back(text);
    return;
  }
  std::vector<int> n;
  std::string value;
  const auto field = [&](const char* kind) {
    FingerprintField f = next_;
    f.kind = kind;
    return f;
  };
  if (key == "INPUT ON") {
    directProtocol = true;
  } else if (key == "INPUT OFF") {
    directProtocol = false;
  } else if (key == "FORMAT INPUT") {
    const std::vector<std::string> args = Arguments(rest);
    std::vector<std::string> seps;
    for (const std::string& a : args) {
      if (!Expression(a, &value, nullptr) || value.empty() || value.size() > 10) return Refuse("FORMAT INPUT: " + rest);
      seps.push_back(value);
    }
    if (seps.empty() || seps.size() > 4) return Refuse("FORMAT INPUT: " + rest);
    std::string start = seps[0], end = seps.size() > 1 ? seps[1] : endSeparator,
                sep = seps.size() > 2 ? seps[2] : fieldSeparator;
    if (directProtocol && (start == startSeparator || end == endSeparator || sep == fieldSeparator))
      return Refuse("FORMAT INPUT with separators in effect inside the direct protocol");
    startSeparator = start;
    endSeparator = end;
    fieldSeparator = sep;
  } else if (key == "LAYOUT INPUT") {
    if (!directProtocol) return Refuse("LAYOUT INPUT outside the direct protocol");
    if (!Expression(rest, &value, nullptr) || value.empty() || value.size() > 30 + 6) return Refuse("LAYOUT INPUT: " + rest);
    recording_ = value;
    layouts[value].clear();
  } else if (key == "LAYOUT END") {
    if (recording_.empty()) return Refuse("LAYOUT END without LAYOUT INPUT");
    recording_.clear();
  } else if (key == "LAYOUT RUN") {
    if (!directProtocol) return Refuse("LAYOUT RUN outside the direct protocol");
    if (!Expression(rest, &value, nullptr)) return Refuse("LAYOUT RUN: " + rest);
    auto layout = layouts.find(value);
    if (layout == layouts.end()) return Refuse("LAYOUT RUN of a layout not held: " + value);
    std::vector<std::string> values;
    bool usesVars = false;
    for (const std::string& s : layout->second) {
      // a variable outside the quoted literals
      std::string bare;
      bool quoted = false;
      for (char c : s) {
        if (c == '"') quoted = !quoted;
        else if (!quoted) bare += c;
      }
      if (Upper(bare).find("VAR") != std::string::npos) usesVars = true;
    }
    if (in_.compare(at_, startSeparator.size(), startSeparator) == 0 || usesVars)
      if (!ReadDataBlock(&values)) return Refuse("a data block that breaks its separators after LAYOUT RUN " + value);
    ++layoutRuns;
    label_.layout = value;
    for (const std::string& s : layout->second) Statement(s, &values);
  } else if (key == "PRPOS" || key == "PP") {
    if (!Numbers(rest, &n, 2, true) || n[0] < 0 || n[1] < 0) return Refuse("PRPOS: " + rest);
    next_.x = n[0];
    next_.y = n[1];
  } else if (key == "ALIGN" || key == "AN") {
    if (!Numbers(rest, &n, 1, true) || n[0] < 1 || n[0] > 9) return Refuse("ALIGN: " + rest);
    next_.align = n[0];
  } else if (key == "DIR") {
    if (!Numbers(rest, &n, 1, true) || n[0] < 1 || n[0] > 4) return Refuse("DIR: " + rest);
    next_.dir = n[0];
  } else if (key == "FONT" || key == "FT") {
    const std::vector<std::string> args = Arguments(rest);
    if (args.empty() || !Expression(args[0], &value, vars)) return Refuse("FONT: " + rest);
    int points = 12;
    if (args.size() > 1 && (!Integer(args[1], &points) || points < 1)) return Refuse("FONT: " + rest);
    next_.font = value;
    next_.points = points;
  } else if (key == "MAG") {
    if (!Numbers(rest, &n, 2, true) || n[0] < 1 || n[0] > 4 || n[1] < 1 || n[1] > 4) return Refuse("MAG: " + rest);
  } else if (key == "INVIMAGE" || key == "II") {
    next_.inverse = true;
  } else if (key == "NORIMAGE" || key == "NI") {
    next_.inverse = false;
  } else if (key == "PRTXT" || key == "PT") {
    if (!Expression(rest, &value, vars)) return Refuse("PRTXT: " + rest);
    FingerprintField f = field("text");
    f.data = value;
    label_.fields.push_back(f);
  } else if (key == "BARSET") {
    const std::vector<std::string> args = Arguments(rest);
    if (args.empty() || !Expression(args[0], &value, vars) || value.empty()) return Refuse("BARSET: " + rest);
    next_.barType = value;
    next_.barParams.clear();
    for (std::size_t i = 1; i < args.size(); ++i) {
      int v = 0;
      if (!Integer(args[i], &v) || v < 0) return Refuse("BARSET: " + rest);
      next_.barParams.push_back(v);
    }
  } else if (key == "BARFONT") {
    const std::string upper = Upper(rest);
    if (upper == "OFF") {
      next_.barFont = false;
    } else {
      if (!upper.ends_with(" ON")) return Refuse("BARFONT: " + rest);
      const std::vector<std::string> args = Arguments(rest.substr(0, rest.size() - 3));
      if (args.empty() || !Expression(args[0], &value, vars)) return Refuse("BARFONT: " + rest);
      for (std::size_t i = 1; i < args.size(); ++i) {
        int v = 0;
        if (!Integer(args[i], &v)) return Refuse("BARFONT: " + rest);
      }
      next_.barFont = true;
    }
  } else if (key == "PRBAR" || key == "PB") {
    if (next_.barType.empty()) return Refuse("PRBAR without BARSET");
    if (!Expression(rest, &value, vars)) return Refuse("PRBAR: " + rest);
    FingerprintField f = field("bar");
    f.data = value;
    label_.fields.push_back(f);
  } else if (key == "PRBOX" || key == "PX") {
    if (!Numbers(rest, &n, 3, true) || n[0] < 1 || n[0] > 6000 || n[1] < 1 || n[1] > 6000 || n[2] < 0 || n[2] > 6000)
      return Refuse("PRBOX: " + rest);
    FingerprintField f = field("box");
    f.height = n[0];
    f.width = n[1];
    f.weight = n[2];
    label_.fields.push_back(f);
  } else if (key == "PRLINE" || key == "PL") {
    if (!Numbers(rest, &n, 2, true) || n[0] < 1 || n[0] > 6000 || n[1] < 1 || n[1] > 6000) return Refuse("PRLINE: " + rest);
    FingerprintField f = field("line");
    f.width = n[0];
    f.weight = n[1];
    label_.fields.push_back(f);
  } else if (key == "PRIMAGE" || key == "PM") {
    if (!Expression(rest, &value, vars)) return Refuse("PRIMAGE: " + rest);
    if (!images.count(value)) return Refuse("PRIMAGE of an image not loaded: " + value);
    FingerprintField f = field("image");
    f.data = value;
    label_.fields.push_back(f);
  } else if (key == "PRINTFEED" || key == "PF") {
    int copies = 1;
    if (!rest.empty() && (!Integer(rest, &copies) || copies < 0)) return Refuse("PRINTFEED: " + rest);
    label_.copies = copies;
    if (copies > 0) printed.push_back(label_);
    label_ = FingerprintLabel{};
    next_ = FingerprintField{};
    for (auto& [number, c] : counters) {
      // the counter steps after each label printed
      for (int k = 0; k < copies; ++k) {
        long v = std::stol(c.value.empty() ? "0" : c.value) + c.increment;
        if (c.stop > 0 && v > c.stop) v = 0;
        std::string t = std::to_string(v);
        if (int(t.size()) < c.width) t.insert(0, std::size_t(c.width) - t.size(), '0');
        c.value = t;
      }
    }
  } else if (key == "COUNT&") {
    const std::vector<std::string> args = Arguments(rest);
    std::string what, v;
    int number = 0;
    if (args.size() != 3 || !Expression(args[0], &what, nullptr) || !Integer(args[1], &number) ||
        !Expression(args[2], &v, nullptr))
      return Refuse("COUNT&: " + rest);
    FingerprintCounter& c = counters[number];
    const std::string w = Upper(what);
    int numeric = 0;
    if (w == "START") c.value = v;
    else if (w == "WIDTH" && Integer(v, &numeric)) c.width = numeric;
    else if (w == "INC" && Integer(v, &numeric)) c.increment = numeric;
    else if (w == "STOP" && Integer(v, &numeric)) c.stop = numeric;
    else if (w == "RESTART" || w == "COPY") {
    } else {
      return Refuse("COUNT&: " + rest);
    }
  } else if (key == "DATE$" || key == "TIME$") {
    if (rest.empty() || rest[0] != '=' || !Expression(rest.substr(1), &value, nullptr) || value.size() != 6 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return Refuse(key + ": " + rest);
    (key == "DATE$" ? date : time) = value;
  } else if (key == "FORMAT DATE$" || key == "FORMAT TIME$") {
    if (!Expression(rest, &value, nullptr)) return Refuse(key + ": " + rest);
    (key == "FORMAT DATE$" ? dateFormat : timeFormat) = value;
  } else if (key == "SETUP") {
    if (!Expression(rest, &value, nullptr) || std::count(value.begin(), value.end(), ',') < 1) return Refuse("SETUP: " + rest);
    const std::size_t last = value.rfind(',');
    setup[value.substr(0, last)] = value.substr(last + 1);
  } else if (key == "SYSVAR") {
    if (!Upper(rest).starts_with("(18)=") || !Integer(rest.substr(5), &n.emplace_back())) return Refuse("SYSVAR: " + rest);
  } else if (key == "ERROR") {
    const std::vector<std::string> args = Arguments(rest);
    int number = 0;
    if (args.size() != 2 || !Integer(args[0], &number) || !Expression(args[1], &value, nullptr)) return Refuse("ERROR: " + rest);
  } else if (key == "KILL") {
    if (!Expression(rest, &value, nullptr)) return Refuse("KILL: " + rest);
    layouts.erase(value);
    images.erase(value);
  } else if (key == "RUN" || key == "SAVE") {
    if (!Expression(rest, &value, nullptr)) return Refuse(key + ": " + rest);
  } else if (key == "NAME WEEKDAY$") {
    const std::vector<std::string> args = Arguments(rest);
    if (args.size() != 2 || !Expression(args[1], &value, nullptr)) return Refuse("NAME WEEKDAY$: " + rest);
  } else if (key == "NASC") {
    if (!Numbers(rest, &n, 1, true)) return Refuse("NASC: " + rest);
  } else if (key == "LBLCOND") {
    if (!Numbers(rest, &n, 2, true)) return Refuse("LBLCOND: " + rest);
  } else if (key == "CLIP" || key == "CUT" || key == "LTS&" || key == "PRINT KEY") {
    const std::string u = Upper(rest);
    if (u != "ON" && u != "OFF") return Refuse(key + ": " + rest);
  } else if (key == "OPTIMIZE") {
    const std::string u = Upper(rest);
    if (!u.ends_with(" ON") && !u.ends_with(" OFF")) return Refuse("OPTIMIZE: " + rest);
  } else if (key == "TAGFIELD" || key == "TAGFORMAT" || key == "TAGWRITE" || key == "TAGPROTECT") {
    if (rest.empty()) return Refuse(key + " without its parameters");
    label_.tags.push_back(key + " " + rest);
  } else if (key == "CLL" || key == "NEW" || key == "REM") {
  } else {
    Refuse("unknown statement: " + text);
  }
}

}  // namespace testsupport
