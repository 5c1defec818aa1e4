#include "testsupport/epl/EplPrinterModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <set>

namespace testsupport {

namespace {

// The parameters of a command: split at commas outside quoted runs.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '\\' && i + 1 < text.size()) {
      out.back() += c;
      out.back() += text[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

bool Number(std::string_view s, int* value, int low = 0, int high = 65535) {
  if (s.empty()) return false;
  const char* first = s.data();
  if (*first == '+' && s.size() > 1) ++first;
  int v = 0;
  const auto [end, error] = std::from_chars(first, s.data() + s.size(), v);
  if (error != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
  *value = v;
  return true;
}

// A quoted name ("LOGO1"), at most 8 characters.
bool Name(std::string_view s, std::string* out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"' || s.size() > 10) return false;
  *out = std::string(s.substr(1, s.size() - 2));
  return !out->empty() || s == "\"\"";
}

const std::set<std::string>& Selectors() {
  static const std::set<std::string> s = {"3",   "3C",  "9",   "0",   "1",   "1A",  "1B",  "1C",  "1D",  "1E",
                                          "K",   "E80", "E82", "E85", "E30", "E32", "E35", "2",   "2C",  "2D",
                                          "2G",  "2U",  "P",   "PL",  "UA0", "UA2", "UA5", "UE0", "UE2", "UE5",
                                          "L",   "M",   "A30", "A32", "A35", "J",   "R14", "R24", "1D"};
  return s;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Two(int v) {
  std::string s = std::to_string(v % 100);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void EplPrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

bool EplPrinterModel::DecodePcx(const std::vector<unsigned char>& file, EplPicture* out, std::string* why) {
  auto word = [&](std::size_t at) { return int(file[at]) | (int(file[at + 1]) << 8); };
  if (file.size() < 128 || file[0] != 10 || file[2] != 1 || file[3] != 1 || file[65] != 1) {
    *why = "no one-bit run-length PCX header";
    return false;
  }
  const int width = word(8) - word(4) + 1, rows = word(10) - word(6) + 1, bytesPerLine = word(66);
  if (width <= 0 || rows <= 0 || bytesPerLine < (width + 7) / 8) {
    *why = "PCX size fields out of range";
    return false;
  }
  out->width = width;
  out->rows = rows;
  out->ink.assign(std::size_t(rows), std::vector<bool>(std::size_t(width), false));
  std::size_t at = 128;
  for (int y = 0; y < rows; ++y) {
    std::vector<unsigned char> line;
    while (int(line.size()) < bytesPerLine) {
      if (at >= file.size()) {
        *why = "PCX rows end early";
        return false;
      }
      const unsigned char b = file[at++];
      if ((b & 0xC0) == 0xC0) {
        if (at >= file.size()) {
          *why = "PCX run without its byte";
          return false;
        }
        line.insert(line.end(), std::size_t(b & 0x3F), file[at++]);
      } else {
        line.push_back(b);
      }
    }
    if (int(line.size()) != bytesPerLine) {
      *why = "a PCX run crosses a row's end";
      return false;
    }
    for (int x = 0; x < width; ++x)
      out->ink[std::size_t(y)][std::size_t(x)] = !(line[std::size_t(x / 8)] & (0x80 >> (x % 8)));
  }
  if (at != file.size()) {
    *why = "bytes after the PCX rows";
    return false;
  }
  return true;
}

void EplPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  for (;;) {
    if (binaryLeft_ > 0) {
      const std::size_t n = std::min(binaryLeft_, pending_.size());
      binary_.append(pending_, 0, n);
      pending_.erase(0, n);
      binaryLeft_ -= n;
      if (binaryLeft_ > 0) return;
      if (binaryIsGraphic_) {
        std::vector<unsigned char> file(binary_.begin(), binary_.end());
        EplPicture p;
        std::string why;
        if (DecodePcx(file, &p, &why)) {
          graphics[binaryName_] = std::move(p);
          graphicFiles[binaryName_] = std::move(file);
        } else {
          Refuse("GM \"" + binaryName_ + "\": " + why);
        }
      } else {
        EplPicture p;
        p.width = gwBytes_ * 8;
        p.rows = gwRows_;
        p.ink.assign(std::size_t(gwRows_), std::vector<bool>(std::size_t(p.width), false));
        for (int y = 0; y < gwRows_; ++y)
          for (int x = 0; x < p.width; ++x)
            p.ink[std::size_t(y)][std::size_t(x)] =
                !(static_cast<unsigned char>(binary_[std::size_t(y * gwBytes_ + x / 8)]) & (0x80 >> (x % 8)));
        // GW writes its bytes into the image buffer: one over the very same area replaces it
        const std::string area = "GW" + std::to_string(gwX_) + "," + std::to_string(gwY_) + "," +
                                 std::to_string(gwBytes_) + "," + std::to_string(gwRows_);
        std::size_t index = 0;
        bool replaced = false;
        for (const std::string& command : buffer_) {
          if (command.rfind("GW", 0) != 0) continue;
          if (command == area) {
            bufferPictures_[index] = std::move(p);
            replaced = true;
            break;
          }
          ++index;
        }
        if (!replaced) {
          bufferPictures_.push_back(std::move(p));
          buffer_.push_back(area);
        }
      }
      binary_.clear();
      continue;
    }
    // GW's rows follow its fourth comma on the same line
    if (pending_.rfind("GW", 0) == 0) {
      std::size_t commas = 0, at = 0;
      while (at < pending_.size() && commas < 4 && pending_[at] != '\n') commas += pending_[at++] == ',';
      if (commas == 4) {
        const std::vector<std::string> p = Split(pending_.substr(2, at - 3));
        const std::string line = pending_.substr(0, at);
        pending_.erase(0, at);
        commands.push_back(line);
        if (p.size() != 4 || !Number(p[0], &gwX_) || !Number(p[1], &gwY_) || !Number(p[2], &gwBytes_, 1) ||
            !Number(p[3], &gwRows_, 1)) {
          Refuse("GW: malformed parameters: " + line);
          continue;
        }
        binaryIsGraphic_ = false;
        binaryLeft_ = std::size_t(gwBytes_) * std::size_t(gwRows_);
        continue;
      }
      if (at >= pending_.size()) return;  // more to come
    }
    const std::size_t end = pending_.find('\n');
    if (end == std::string::npos) return;
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Command(line);
  }
}

void EplPrinterModel::Finish() {
  if (binaryLeft_ > 0) Refuse("the stream ends inside a binary block");
  if (!pending_.empty()) Refuse("the stream ends inside a command: " + pending_.substr(0, 40));
  if (storingForm_) Refuse("the stream ends inside a form (no FE)");
  pending_.clear();
  binaryLeft_ = 0;
}

std::string EplPrinterModel::Clock(const std::string& format, bool date) const {
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    auto take = [&](const char* item) { return format.compare(i, std::char_traits<char>::length(item), item) == 0; };
    if (date && take("y4")) out += std::to_string(year), i += 2;
    else if (date && take("y2")) out += Two(year), i += 2;
    else if (date && take("mn")) out += Two(month), i += 2;
    else if (date && take("dd")) out += Two(day), i += 2;
    else if (!date && format[i] == 'h') out += Two(hour), ++i;
    else if (!date && format[i] == 'm') out += Two(minute), ++i;
    else if (!date && format[i] == 's') out += Two(second), ++i;
    else out += format[i++];
  }
  return out;
}

bool EplPrinterModel::DataField(std::string_view text, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char c = text[i++];
        if (c == '\\' && i < text.size()) {
          *out += text[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          *out += c;
        }
      }
      if (!closed) return false;
    } else if (text[i] == 'V' && i + 2 < text.size() + 0 && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
      const std::size_t n = std::size_t((text[i + 1] - '0') * 10 + (text[i + 2] - '0'));
      if (n >= variables_.size()) return false;
      *out += variables_[n];
      i += 3;
    } else if (text[i] == 'C' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      const std::size_t n = std::size_t(text[i + 1] - '0');
      if (n >= counters_.size()) return false;
      *out += counters_[n];
      i += 2;
    } else if (text.substr(i, 2) == "TD") {
      *out += Clock(dateFormat, true);
      i += 2;
    } else if (text.substr(i, 2) == "TT") {
      *out += Clock(timeFormat, false);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// One drawing command of the image buffer read into a field (drawn_), or refused.
void EplPrinterModel::Draw(const std::string& line) {
  EplPrintedField f;
  const std::string name = line.substr(0, line[0] == 'L' || line[0] == 'G' ? 2 : 1);
  std::vector<std::string> p = Split(std::string_view(line).substr(name.size()));
  auto bad = [&](const char* what) { Refuse(name + ": " + what + ": " + line); };
  f.command = name;
  if (name == "A" || name == "B") {
    const std::size_t count = name == "A" ? 7 : 8;
    if (p.size() != count + 1) return bad("wrong parameter count");
    int rotation = 0, v = 0;
    if (!Number(p[0], &f.x) || !Number(p[1], &f.y)) return bad("position");
    if (!Number(p[2], &rotation, 0, name == "A" ? 7 : 3)) return bad("rotation");
    if (name == "A") {
      if (!Number(p[3], &v, 1, 5)) return bad("font");
      if (!Number(p[4], &v, 1, 8) || v == 7) return bad("horizontal multiplier");
      if (!Number(p[5], &v, 1, 9)) return bad("vertical multiplier");
      if (p[6] != "N" && p[6] != "R") return bad("reverse");
    } else {
      if (!Selectors().count(p[3])) return bad("bar code selection");
      if (!Number(p[4], &v, 1, 30)) return bad("narrow bar");
      if (!Number(p[5], &v, 2, 30)) return bad("wide bar");
      if (!Number(p[6], &v, 1)) return bad("height");
      if (p[7] != "B" && p[7] != "N") return bad("human readable");
    }
    if (!DataField(p[count], &f.data)) return bad("data field");
    if (name == "B") {
      const std::string& s = p[3];
      const bool digits = s[0] == 'E' || s.rfind("UA", 0) == 0 || s.rfind("UE", 0) == 0 || s[0] == '2';
      if (digits && !AllDigits(f.data)) return bad("data of a numeric symbology");
      if (s.rfind("E3", 0) == 0 && f.data.size() != 12 + (s[2] - '0')) return bad("EAN-13 data length");
      if (s.rfind("E8", 0) == 0 && f.data.size() != 7 + (s[2] - '0')) return bad("EAN-8 data length");
      if (s.rfind("UA", 0) == 0 && f.data.size() != 11 + (s[2] - '0')) return bad("UPC-A data length");
    }
    p.pop_back();
  } else if (name == "b") {
    if (p.size() < 4 || p[2] != "P") return bad("only PDF417 is read");
    if (!Number(p[0], &f.x) || !Number(p[1], &f.y)) return bad("position");
    if (!DataField(p.back(), &f.data)) return bad("data field");
    p.pop_back();
  } else if (name == "X" || name == "LO" || name == "LE" || name == "LW") {
    const std::size_t count = name == "X" ? 5 : 4;
    int v = 0;
    if (p.size() != count) return bad("wrong parameter count");
    for (const std::string& s : p)
      if (!Number(s, &v)) return bad("a number");
    Number(p[0], &f.x);
    Number(p[1], &f.y);
  } else if (name == "GG") {
    if (p.size() != 3 || !Number(p[0], &f.x) || !Number(p[1], &f.y) || !Name(p[2], &f.picture))
      return bad("malformed");
    if (!graphics.count(f.picture)) return bad("no such stored graphic");
  }
  f.parameters = std::move(p);
  drawn_.push_back(std::move(f));
}

void EplPrinterModel::Print(const std::string& line) {
  const std::vector<std::string> p = Split(std::string_view(line).substr(1));
  EplPrintedLabel label;
  if (p.empty() || p.size() > 2 || !Number(p[0], &label.sets, 1) ||
      (p.size() == 2 && !Number(p[1], &label.copies, 1)))
    return Refuse("P: malformed: " + line);
  label.labelLength = labelLength;
  label.gap = gap;
  label.codePage = codePage;
  label.country = country;
  drawn_.clear();
  const std::size_t refused = refusals.size();
  for (const std::string& command : buffer_)
    if (command.rfind("GW", 0) != 0) Draw(command);
    else drawn_.push_back({"GW", 0, 0, Split(command.substr(2)), "", ""});
  if (refusals.size() != refused) return;
  label.fields = std::move(drawn_);
  for (EplPrintedField& f : label.fields)
    if (f.command == "GW") {
      Number(f.parameters[0], &f.x);
      Number(f.parameters[1], &f.y);
    }
  label.directPictures = bufferPictures_;
  printed.push_back(std::move(label));
  // counters step on after the label
  if (!recalled_.empty() && forms.count(recalled_)) {
    const EplStoredForm& form = forms[recalled_];
    for (std::size_t i = 0; i < counters_.size() && i < form.counterSteps.size(); ++i) {
      int v = 0;
      if (Number(counters_[i], &v, -1000000000, 1000000000)) counters_[i] = std::to_string(v + form.counterSteps[i]);
    }
  }
}

void EplPrinterModel::Command(const std::string& line) {
  commands.push_back(line);
  if (dataLinesLeft_ > 0) {
    const EplStoredForm& form = forms[recalled_];
    const int index = form.variables + form.counters - dataLinesLeft_--;
    if (index < form.variables) {
      if (int(line.size()) > form.variableLengths[std::size_t(index)])
        Refuse("?: data longer than its variable: " + line);
      variables_[std::size_t(index)] = line;
    } else {
      const std::size_t c = std::size_t(index - form.variables);
      if (!AllDigits(line) || int(line.size()) > form.counterDigits[c]) Refuse("?: counter value: " + line);
      counters_[c] = line;
    }
    return;
  }
  if (line.empty()) return;
  auto starts = [&](const char* name) { return line.rfind(name, 0) == 0; };
  std::string name;
  if (storingForm_) {
    if (line == "FE") {
      forms[storing_] = form_;
      storingForm_ = false;
      return;
    }
    if (line[0] == 'V' && std::isdigit(static_cast<unsigned char>(line[1]))) {
      const std::vector<std::string> p = Split(line.substr(1));
      int n = 0, length = 0;
      if (p.size() != 4 || !Number(p[0], &n, 0, 99) || n != form_.variables || !Number(p[1], &length, 1, 99) ||
          (p[2] != "N" && p[2] != "L" && p[2] != "R" && p[2] != "C") || p[3].size() < 2 || p[3][0] != '"')
        return Refuse("V: malformed: " + line);
      ++form_.variables;
      form_.variableLengths.push_back(length);
      return;
    }
    if (line[0] == 'C' && std::isdigit(static_cast<unsigned char>(line[1]))) {
      const std::vector<std::string> p = Split(line.substr(1));
      int n = 0, digits = 0, step = 0;
      if (p.size() != 5 || !Number(p[0], &n, 0, 9) || n != form_.counters || !Number(p[1], &digits, 1, 9) ||
          (p[2] != "L" && p[2] != "R" && p[2] != "C" && p[2] != "N") || (p[3][0] != '+' && p[3][0] != '-') ||
          !Number(p[3].substr(1), &step) || p[4].size() < 2 || p[4][0] != '"')
        return Refuse("C: malformed: " + line);
      ++form_.counters;
      form_.counterDigits.push_back(digits);
      form_.counterSteps.push_back(p[3][0] == '-' ? -step : step);
      return;
    }
    if (starts("FS") || starts("FK") || starts("FR") || starts("P") || starts("N") || starts("?") || starts("GM") ||
        starts("GK") || starts("I"))
      return Refuse("not inside a form: " + line);
    form_.lines.push_back(line);
    return;
  }
  if (line == "N") {
    buffer_.clear();
    bufferPictures_.clear();
    recalled_.clear();
  } else if (line[0] == 'P' && line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]))) {
    Print(line);
  } else if (starts("A") || starts("B") || starts("b") || starts("X") || starts("LO") || starts("LE") ||
             starts("LW") || starts("GG")) {
    const std::size_t refused = refusals.size();
    drawn_.clear();
    Draw(line);
    drawn_.clear();
    if (refusals.size() == refused) buffer_.push_back(line);
  } else if (starts("GM")) {
    const std::size_t close = line.find('"', 3);
    int size = 0;
    if (line.size() < 4 || line[2] != '"' || close == std::string::npos || !Name(line.substr(2, close - 1), &name) ||
        !Number(line.substr(close + 1), &size, 1, 1 << 24))
      return Refuse("GM: malformed: " + line);
    binaryName_ = name;
    binaryIsGraphic_ = true;
    binaryLeft_ = std::size_t(size);
  } else if (starts("GK")) {
    if (!Name(line.substr(2), &name)) return Refuse("GK: malformed: " + line);
    if (name == "*")
      graphics.clear(), graphicFiles.clear();
    else
      graphics.erase(name), graphicFiles.erase(name);
  } else if (line == "GI" || line == "FI" || line == "xa" || line == "JB" || line == "JF" || line == "WN" ||
             line == "WY") {
  } else if (starts("FS")) {
    if (!Name(line.substr(2), &name)) return Refuse("FS: malformed: " + line);
    storing_ = name;
    storingForm_ = true;
    form_ = {};
  } else if (starts("FK")) {
    if (!Name(line.substr(2), &name)) return Refuse("FK: malformed: " + line);
    if (name == "*")
      forms.clear();
    else
      forms.erase(name);
  } else if (starts("FR")) {
    if (!Name(line.substr(2), &name)) return Refuse("FR: malformed: " + line);
    if (!forms.count(name)) return Refuse("FR: no such form: " + name);
    recalled_ = name;
    const EplStoredForm& form = forms[name];
    buffer_.clear();
    bufferPictures_.clear();
    variables_.assign(std::size_t(form.variables), "");
    counters_.assign(std::size_t(form.counters), "");
    for (const std::string& l : form.lines) {
      if (l.rfind("Q", 0) == 0 || l.rfind("R", 0) == 0 || l.rfind("S", 0) == 0 || l.rfind("D", 0) == 0 ||
          l.rfind("Z", 0) == 0 || l.rfind("TD", 0) == 0 || l.rfind("TT", 0) == 0 || l.rfind("O", 0) == 0) {
        Command(l);  // settings of the form act when it is recalled
        commands.pop_back();
      } else {
        buffer_.push_back(l);
      }
    }
  } else if (line == "?") {
    if (recalled_.empty()) return Refuse("?: no form recalled");
    const EplStoredForm& form = forms[recalled_];
    dataLinesLeft_ = form.variables + form.counters;
  } else if (starts("I")) {
    const std::vector<std::string> p = Split(line.substr(1));
    int bits = 0, page = 0, kdu = 0;
    if (p.size() != 3 || !Number(p[0], &bits, 7, 8) || !Number(p[1], &page, 0, 13) || p[2].size() != 3 ||
        !Number(p[2], &kdu, 0, 999))
      return Refuse("I: malformed: " + line);
    codePage = page;
    country = kdu;
  } else if (starts("Q")) {
    const std::vector<std::string> p = Split(line.substr(1));
    int length = 0, g = 0, offset = 0;
    const std::string gapText = !p.empty() && p.size() > 1 && !p[1].empty() && p[1][0] == 'B' ? p[1].substr(1) : p.size() > 1 ? p[1] : "";
    if (p.size() < 2 || p.size() > 3 || !Number(p[0], &length) || !Number(gapText, &g, 0, 240) ||
        (p.size() == 3 && (p[2].empty() || (p[2][0] != '+' && p[2][0] != '-') || !Number(p[2].substr(1), &offset))))
      return Refuse("Q: malformed: " + line);
    if (g != 0 && g < 16) return Refuse("Q: gap below 16 dots: " + line);
    labelLength = length;
    gap = g;
  } else if (starts("q") || starts("S") || starts("D") || starts("R")) {
    const std::vector<std::string> p = Split(line.substr(1));
    int v = 0;
    const bool ok = starts("R") ? p.size() == 2 && Number(p[0], &v) && Number(p[1], &v)
                    : starts("D") ? p.size() == 1 && Number(p[0], &v, 0, 15)
                    : starts("S") ? p.size() == 1 && Number(p[0], &v, 0, 10)
                                  : p.size() == 1 && Number(p[0], &v);
    if (!ok) return Refuse(line.substr(0, 1) + ": malformed: " + line);
  } else if (line == "ZT" || line == "ZB") {
  } else if (starts("O")) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      const char c = line[i];
      if (c == ',' || std::isdigit(static_cast<unsigned char>(c))) continue;
      if (!std::strchr("CDPLFNSR", c)) return Refuse("O: unknown option: " + line);
    }
  } else if (starts("M")) {
    const std::vector<std::string> p = Split(line.substr(1));
    int v = 0;
    if (p.size() != 3 || !Number(p[0], &v) || !Number(p[1], &v) || !Number(p[2], &v))
      return Refuse("M: malformed: " + line);
  } else if (starts("TD") || starts("TT")) {
    const bool date = starts("TD");
    const std::string format = line.substr(2);
    for (std::size_t i = 0; i < format.size();) {
      if (date && (format.compare(i, 2, "y2") == 0 || format.compare(i, 2, "y4") == 0 ||
                   format.compare(i, 2, "mn") == 0 || format.compare(i, 2, "dd") == 0 || format.compare(i, 2, "me") == 0)) {
        i += 2;
      } else if (!date && (format[i] == 'h' || format[i] == 'm' || format[i] == 's' || format[i] == 'p')) {
        ++i;
      } else if (std::strchr("./-: ,", format[i])) {
        ++i;
      } else {
        return Refuse("clock format: " + line);
      }
    }
    (date ? dateFormat : timeFormat) = format;
  } else {
    Refuse("unknown command: " + line);
  }
}

}  // namespace testsupport
