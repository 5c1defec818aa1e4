#include "testsupport/slcs/SlcsPrinterModel.h"

#include <cctype>
#include <cstdlib>

namespace testsupport {

namespace {

constexpr std::size_t kLoadHead = 10;  // "LD" and four 16-bit numbers
constexpr std::size_t kPcxHead = 128;

bool Number(const std::string& s, long long* out, long long low, long long high) {
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  for (std::size_t j = i; j < s.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(s[j]))) return false;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (v < low || v > high) return false;
  if (out) *out = v;
  return true;
}
bool Int(const std::string& s, int* out, int low, int high) {
  long long v = 0;
  if (!Number(s, &v, low, high)) return false;
  if (out) *out = int(v);
  return true;
}

// Split at the commas outside quotes.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : s) {
    if (c == '\'') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

// 'name' alone: the name, or false.
bool QuotedName(const std::string& s, std::string* name) {
  if (s.size() < 3 || s.front() != '\'' || s.back() != '\'') return false;
  *name = s.substr(1, s.size() - 2);
  return name->find('\'') == std::string::npos && !name->empty();
}

int Word16(std::string_view b, std::size_t at) {
  return int(static_cast<unsigned char>(b[at])) | int(static_cast<unsigned char>(b[at + 1])) << 8;
}

bool OneOf(const std::string& s, std::initializer_list<const char*> options) {
  for (const char* o : options)
    if (s == o) return true;
  return false;
}

}  // namespace

void SlcsPrinterModel::Refuse(const std::string& why, const std::string& line) { refusals.push_back(why + ": " + line); }

void SlcsPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  for (;;) {
    if (pending_.rfind("LD", 0) == 0 && storing_.empty()) {
      if (pending_.size() < kLoadHead) return;
      SlcsPicture p;
      p.x = Word16(pending_, 2);
      p.y = Word16(pending_, 4);
      const int rowBytes = Word16(pending_, 6);
      p.rows = Word16(pending_, 8);
      p.width = rowBytes * 8;
      const std::size_t size = kLoadHead + std::size_t(rowBytes) * std::size_t(p.rows);
      if (pending_.size() < size) return;
      for (int r = 0; r < p.rows; ++r) {
        std::vector<bool> row(std::size_t(p.width));
        for (int x = 0; x < p.width; ++x)
          row[std::size_t(x)] = (static_cast<unsigned char>(pending_[kLoadHead + std::size_t(r * rowBytes + x / 8)]) &
                                 (0x80 >> (x % 8))) != 0;
        p.ink.push_back(std::move(row));
      }
      buffer_.pictures.push_back(std::move(p));
      pending_.erase(0, size);
      continue;
    }
    if (pending_.rfind("IS", 0) == 0) {
      const std::size_t open = pending_.find('\'');
      const std::size_t close = open == std::string::npos ? open : pending_.find('\'', open + 1);
      if (close == std::string::npos) {
        if (pending_.find("\r\n") != std::string::npos && pending_.find("\r\n") < pending_.find('\'')) {
          Refuse("malformed image store", pending_.substr(0, pending_.find("\r\n")));
          pending_.erase(0, pending_.find("\r\n") + 2);
          continue;
        }
        return;
      }
      int size = 0;
      std::string name;
      const std::string head = pending_.substr(2, open - 3);
      if (pending_[open - 1] != ',' || !Int(head, &size, int(kPcxHead), 1 << 24) ||
          !QuotedName(pending_.substr(open, close - open + 1), &name)) {
        Refuse("malformed image store", pending_.substr(0, close + 1));
        pending_.erase(0, close + 1);
        continue;
      }
      if (pending_.size() < close + 1 + std::size_t(size)) return;
      const std::string_view pcx = std::string_view(pending_).substr(close + 1, std::size_t(size));
      SlcsPicture p;
      p.name = name;
      const int bytesPerLine = Word16(pcx, 66);
      p.rows = Word16(pcx, 10) - Word16(pcx, 6) + 1;
      p.width = bytesPerLine * 8;
      std::size_t at = kPcxHead;
      bool ok = pcx[0] == 10 && pcx[2] == 1 && pcx[3] == 1 && bytesPerLine > 0 && p.rows > 0;
      for (int r = 0; ok && r < p.rows; ++r) {
        std::vector<unsigned char> row;
        while (ok && int(row.size()) < bytesPerLine) {
          if (at >= pcx.size()) {
            ok = false;
            break;
          }
          const auto b = static_cast<unsigned char>(pcx[at++]);
          if (b >= 0xC0) {
            if (at >= pcx.size()) {
              ok = false;
              break;
            }
            row.insert(row.end(), std::size_t(b & 0x3F), static_cast<unsigned char>(pcx[at++]));
          } else {
            row.push_back(b);
          }
        }
        if (int(row.size()) != bytesPerLine) ok = false;
        std::vector<bool> ink(std::size_t(p.width));
        for (int x = 0; ok && x < p.width; ++x) ink[std::size_t(x)] = !(row[std::size_t(x / 8)] & (0x80 >> (x % 8)));
        p.ink.push_back(std::move(ink));
      }
      if (!ok || at != pcx.size()) Refuse("a PCX image the printer cannot read", "IS'" + name + "'");
      else images[name] = std::move(p);
      pending_.erase(0, close + 1 + std::size_t(size));
      continue;
    }
    const std::size_t end = pending_.find("\r\n");
    if (end == std::string::npos) return;
    const std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 2);
    Command(line);
  }
}

void SlcsPrinterModel::Finish() {
  if (!pending_.empty()) Refuse("an unfinished command", pending_);
  pending_.clear();
  if (!storing_.empty()) Refuse("a template without its end", storing_);
  if (readingValues_) Refuse("values missing for the template", recalled_);
}

void SlcsPrinterModel::Command(const std::string& line) {
  if (!storing_.empty()) {
    if (line == "TE") {
      templates[storing_] = stored_;
      storing_.clear();
      stored_.clear();
    } else {
      stored_.push_back(line);
    }
    return;
  }
  if (readingValues_) {
    values_.push_back(line);
    if (values_.size() == declarations_.size()) Recall();
    return;
  }
  Execute(line);
}

void SlcsPrinterModel::Recall() {
  readingValues_ = false;
  variables_.clear();
  std::size_t next = 0;
  const std::vector<std::string> lines = templates[recalled_];
  for (const std::string& line : lines) {
    const std::vector<std::string> p = Split(line.size() > 2 ? line.substr(2) : "");
    if (line.rfind("SV", 0) == 0) {
      int n = 0, length = 0;
      const std::string& value = next < values_.size() ? values_[next] : std::string();
      ++next;
      if (p.size() < 3 || !Int(p[0], &n, 0, 99) || !Int(p[1], &length, 1, 999) || !OneOf(p[2], {"N", "R", "L"})) {
        Refuse("malformed variable", line);
        continue;
      }
      if (int(value.size()) > length) Refuse("a value longer than its variable", value);
      variables_[n] = Variable{length, value};
    } else if (line.rfind("SC", 0) == 0) {
      int n = 0, digits = 0, step = 0;
      const std::string& value = next < values_.size() ? values_[next] : std::string();
      ++next;
      if (p.size() != 4 || !Int(p[0], &n, 0, 9) || !Int(p[1], &digits, 1, 27) || !OneOf(p[2], {"N", "R", "L"}) ||
          !Int(p[3], &step, -9, 9) || (p[3][0] != '+' && p[3][0] != '-')) {
        Refuse("malformed template counter", line);
        continue;
      }
      long long v = 0;
      if (!Number(value, &v, 0, 999999999999LL)) Refuse("a counter value that is no number", value);
      counters_[n] = Counter{true, digits, step, v};
    } else {
      Execute(line);
    }
  }
  recalled_.clear();
  values_.clear();
}

void SlcsPrinterModel::Execute(const std::string& line) {
  if (line.empty()) return;
  std::string name;
  const std::string rest = line.size() > 2 ? line.substr(2) : "";
  const std::vector<std::string> p = Split(rest);
  auto setup = [&](bool ok) {
    if (ok) this->setup.push_back(line);
    else Refuse("malformed parameters", line);
  };
  if (line.rfind("TS", 0) == 0) {
    if (QuotedName(rest, &name)) storing_ = name, stored_.clear();
    else Refuse("malformed template name", line);
  } else if (line.rfind("TD", 0) == 0) {
    if (rest == "*") templates.clear(), ++templatesDeleted;
    else if (QuotedName(rest, &name)) templates.erase(name);
    else Refuse("malformed template name", line);
  } else if (line.rfind("TR", 0) == 0) {
    if (!QuotedName(rest, &name)) return Refuse("malformed template name", line);
    if (!templates.count(name)) return Refuse("recall of a template the printer does not hold", line);
    recalled_ = name;
    declarations_.clear();
    for (const std::string& l : templates[name])
      if (l.rfind("SV", 0) == 0 || l.rfind("SC", 0) == 0) declarations_.push_back(l);
    values_.clear();
    if (declarations_.empty()) Recall();
  } else if (line == "?") {
    if (recalled_.empty() || declarations_.empty()) return Refuse("values without a recalled template", line);
    readingValues_ = true;
  } else if (line == "TE") {
    Refuse("a template end without its start", line);
  } else if (line.rfind("AC", 0) == 0) {
    int n = 0, digits = 0, step = 0;
    std::string start;
    if (p.size() != 4 || !Int(p[0], &n, 0, 9) || !Int(p[1], &digits, 1, 27) || !Int(p[2], &step, -9, 9) ||
        (p[2][0] != '+' && p[2][0] != '-') || !QuotedName(p[3], &start) || !Number(start, nullptr, 0, 999999999999LL))
      return Refuse("malformed counter", line);
    counters_[n] = Counter{true, digits, step, std::strtoll(start.c_str(), nullptr, 10)};
  } else if (line == "CB") {
    buffer_ = SlcsPrintedLabel{};
  } else if (line == "SB0" || line == "SB1" || line == "SOT" || line == "SOB" || line == "STd" || line == "STt") {
    setup(true);
  } else if (line.rfind("SS", 0) == 0 || line.rfind("SD", 0) == 0) {
    setup(p.size() == 1 && Int(p[0], nullptr, 0, line[1] == 'S' ? 6 : 20));
  } else if (line.rfind("SW", 0) == 0) {
    setup(p.size() == 1 && Int(p[0], &width, 1, 9999));
  } else if (line.rfind("SL", 0) == 0) {
    bool ok = (p.size() == 3 || p.size() == 4) && Int(p[0], &length, 1, 9999) && Int(p[1], &gap, 0, 999) &&
              OneOf(p[2], {"G", "B", "C"});
    if (ok && p.size() == 4) ok = Int(p[3], nullptr, -999, 999);
    if (ok) media = p[2][0];
    setup(ok);
  } else if (line.rfind("SM", 0) == 0) {
    setup(p.size() == 2 && Int(p[0], nullptr, -9999, 9999) && Int(p[1], nullptr, -9999, 9999));
  } else if (line.rfind("CS", 0) == 0) {
    setup(p.size() == 2 && Int(p[0], &country, 0, 15) && Int(p[1], &codePage, 0, 21));
  } else if (line.rfind("CUT", 0) == 0) {
    const std::vector<std::string> c = Split(line.substr(3));
    const bool ok = (c.size() == 1 && c[0] == "n") || (c.size() == 2 && c[0] == "y" && Int(c[1], nullptr, 1, 9999));
    if (ok) cut_ = line;
    else Refuse("malformed parameters", line);
  } else if (line.rfind("ID", 0) == 0) {
    if (rest == "*") images.clear();
    else if (QuotedName(rest, &name)) images.erase(name);
    else Refuse("malformed image name", line);
  } else if (line.rfind("IR", 0) == 0) {
    SlcsPicture place;
    if (p.size() != 3 || !Int(p[0], &place.x, 0, 9999) || !Int(p[1], &place.y, 0, 9999) || !QuotedName(p[2], &name))
      return Refuse("malformed parameters", line);
    const auto it = images.find(name);
    if (it == images.end()) return Refuse("recall of an image the printer does not hold", line);
    SlcsPicture placed = it->second;
    placed.x = place.x, placed.y = place.y;
    buffer_.pictures.push_back(std::move(placed));
  } else if (line.rfind("B1", 0) == 0 || line.rfind("B2", 0) == 0 || line.rfind("BD", 0) == 0) {
    Field(line.substr(0, 2), rest);
  } else if (line[0] == 'T' && line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]))) {
    Field("T", line.substr(1));
  } else if (line[0] == 'P' && line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]))) {
    Print(line.substr(1));
  } else if (line.rfind(">RF", 0) == 0) {
    buffer_.rfid.push_back(line);
  } else {
    Refuse("unknown command", line);
  }
}

bool SlcsPrinterModel::Resolve(const std::string& arguments, std::string* out) {
  out->clear();
  std::size_t i = 0;
  while (i < arguments.size()) {
    if (arguments[i] == '\'') {
      const std::size_t close = arguments.find('\'', i + 1);
      if (close == std::string::npos) return false;
      *out += arguments.substr(i + 1, close - i - 1);
      i = close + 1;
    } else if (arguments[i] == 'V' && i + 2 < arguments.size() + 0 &&
               std::isdigit(static_cast<unsigned char>(arguments[i + 1])) &&
               std::isdigit(static_cast<unsigned char>(arguments[i + 2]))) {
      const int n = std::atoi(arguments.substr(i + 1, 2).c_str());
      const auto it = variables_.find(n);
      if (it == variables_.end()) return false;
      *out += it->second.value;
      i += 3;
    } else if (arguments[i] == 'C' && i + 1 < arguments.size() &&
               std::isdigit(static_cast<unsigned char>(arguments[i + 1]))) {
      const int n = arguments[i + 1] - '0';
      if (!counters_[n].declared) return false;
      std::string digits = std::to_string(counters_[n].value);
      if (int(digits.size()) < counters_[n].digits) digits.insert(0, std::size_t(counters_[n].digits) - digits.size(), '0');
      *out += digits;
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

void SlcsPrinterModel::Field(const std::string& command, const std::string& rest) {
  const std::string line = command + rest;
  std::vector<std::string> p = Split(rest);
  SlcsField f;
  f.command = command;
  if (p.size() < 2 || !Int(p[0], &f.x, 0, 9999) || !Int(p[1], &f.y, 0, 9999))
    return Refuse("malformed position", line);
  bool ok = false;
  std::size_t values = 0;
  if (command == "T") {
    // x, y, font, width and height multipliers, spacing, rotation, reverse, bold, data
    ok = p.size() == 10 && p[2].size() == 1 && std::string("0123456789abcdefmn").find(p[2][0]) != std::string::npos &&
         Int(p[3], nullptr, 1, 9) && Int(p[4], nullptr, 1, 9) && Int(p[5], nullptr, -99, 99) &&
         Int(p[6], nullptr, 0, 3) && OneOf(p[7], {"N", "R"}) && OneOf(p[8], {"N", "B"});
    values = 9;
  } else if (command == "B1") {
    // x, y, type, narrow, wide, height, rotation, readable, quiet zone, data
    ok = p.size() == 10 && Int(p[2], nullptr, 0, 9) && Int(p[3], nullptr, 1, 99) && Int(p[4], nullptr, 1, 99) &&
         Int(p[5], nullptr, 1, 9999) && Int(p[6], nullptr, 0, 3) && Int(p[7], nullptr, 0, 2) && Int(p[8], nullptr, 0, 99);
    values = 9;
  } else if (command == "B2" && p.size() > 2) {
    if (p[2] == "Q")
      ok = p.size() == 8 && Int(p[3], nullptr, 1, 2) && OneOf(p[4], {"L", "M", "Q", "H"}) && Int(p[5], nullptr, 1, 9) &&
           Int(p[6], nullptr, 0, 3), values = 7;
    else if (p[2] == "P")
      ok = p.size() == 13 && Int(p[3], nullptr, 3, 90) && Int(p[4], nullptr, 1, 30) && Int(p[5], nullptr, 0, 8) &&
           Int(p[6], nullptr, 0, 1) && Int(p[7], nullptr, 0, 1) && Int(p[8], nullptr, 0, 8) &&
           Int(p[9], nullptr, 2, 9) && Int(p[10], nullptr, 4, 99) && Int(p[11], nullptr, 0, 3), values = 12;
    else if (p[2] == "M")
      ok = p.size() == 5 && Int(p[3], nullptr, 2, 6), values = 4;
  } else if (command == "BD") {
    int x2 = 0, y2 = 0;
    ok = (p.size() == 5 && OneOf(p[4], {"O", "E", "D"})) || (p.size() == 6 && p[4] == "B" && Int(p[5], nullptr, 1, 999));
    ok = ok && Int(p[2], &x2, 0, 9999) && Int(p[3], &y2, 0, 9999) && x2 >= f.x && y2 >= f.y;
    values = p.size();
  }
  if (!ok) return Refuse("malformed parameters", line);
  f.parameters.assign(p.begin() + 2, p.begin() + std::ptrdiff_t(values));
  if (command != "BD" && !Resolve(p[values], &f.data)) return Refuse("data the printer cannot read", line);
  buffer_.fields.push_back(std::move(f));
}

void SlcsPrinterModel::Print(const std::string& rest) {
  const std::vector<std::string> p = Split(rest);
  int quantity = 0;
  if (p.empty() || p.size() > 2 || !Int(p[0], &quantity, 1, 99999) || (p.size() == 2 && !Int(p[1], nullptr, 1, 999)))
    return Refuse("malformed parameters", "P" + rest);
  SlcsPrintedLabel label = buffer_;
  label.quantity = quantity;
  label.width = width;
  label.length = length;
  label.cut = cut_;
  printed.push_back(std::move(label));
  for (Counter& c : counters_)
    if (c.declared) c.value += static_cast<long long>(c.step) * quantity;
  // the buffer is empty again for the next label; the stored pictures stay
  buffer_ = SlcsPrintedLabel{};
}

}  // namespace testsupport
