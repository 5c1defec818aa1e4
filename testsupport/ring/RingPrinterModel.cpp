#include "testsupport/ring/RingPrinterModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace testsupport {

namespace {

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool Integer(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  return Digits(s);
}
int Number(std::string_view s) { return std::atoi(std::string(s).c_str()); }
bool InRange(std::string_view s, int low, int high) { return Integer(s) && Number(s) >= low && Number(s) <= high; }

std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  for (;;) {
    const std::size_t comma = s.find(',');
    out.emplace_back(s.substr(0, comma));
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return out;
}

bool AllPositions(const std::vector<std::string>& args, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < args.size(); ++i)
    if (!RingPositionText(args[i])) return false;
  return true;
}

// Commands the printer knows, with the argument counts it takes.
struct Known {
  const char* name;
  int minArgs, maxArgs;
};
constexpr Known kKnown[] = {
    {"EST", 1, 1}, {"FMT", 6, 6}, {"SFM", 1, 1}, {"ACL", 0, 0}, {"CLS", 0, 0}, {"DMD", 1, 1}, {"DPD", 1, 1},
    {"CNT", 1, 1}, {"TBE", 3, 3}, {"LMG", 1, 1}, {"TMG", 1, 1}, {"SPD", 1, 1}, {"ADJ", 3, 3}, {"MDU", 2, 2},
    {"MOD", 3, 3}, {"RES", 1, 1}, {"CPY", 0, 0}, {"PRT", 3, 4}, {"RUF", 1, 4}, {"RUS", 1, 4}, {"RUT", 1, 4},
    {"RUR", 1, 4}, {"FAG", 1, 1}, {"PIT", 1, 1}, {"COL", 1, 1}, {"CFL", 6, 7}, {"SCF", 8, 9}, {"SDZ", 3, 3},
    {"OFT", 2, 2}, {"BOX", 8, 8}, {"DAT", 2, 2}, {"BDN", 2, 2}, {"BFL", 6, 6}, {"SBF", 8, 8},
};

// The characters an OCR-B font holds: 40 to 43 digits, 44 and 45 digits and capitals;
// every character for the other fonts.
bool FontHolds(const std::string& font, char c) {
  const int f = Number(font);
  const bool digit = c >= '0' && c <= '9';
  if (f >= 40 && f <= 43) return digit;
  if (f == 44 || f == 45) return digit || (c >= 'A' && c <= 'Z');
  return true;
}

// Code 128 data (barcode codes 8 and 28): "/0" is "/", "/2" to "/8" the code set changes
// and function codes (kept as "{n}"), "/@" to "/_" control characters.
bool ReadCode128(RingPrinterField& field, const std::string& data, std::string* why) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c == '(' || c == ')' || c == '|') {
      *why = "unescaped '" + std::string(1, c) + "'";
      return false;
    }
    if (c != '/') {
      field.text += c;
      continue;
    }
    const char d = i + 1 < data.size() ? data[i + 1] : '\0';
    if (d == '/' && i + 2 < data.size()) {
      field.text += data[i + 2];
      i += 2;
    } else if (d == '0') {
      field.text += '/';
      ++i;
    } else if (d >= '2' && d <= '8') {
      field.text += std::string("{") + d + "}";
      ++i;
    } else if (d >= '@' && d <= '_') {
      field.text += char(d - 64);
      ++i;
    } else {
      *why = "unknown Code 128 escape";
      return false;
    }
  }
  return true;
}

// The Kanji fonts read Shift-JIS: a lead byte takes the next byte, whatever it is.
bool KanjiFont(const std::string& font) {
  const int f = Number(font);
  return (f >= 10 && f <= 12) || (f >= 15 && f <= 17) || f == 20 || f == 30;
}
bool ShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// DAT data as the printer reads it: "//" makes the next character plain, "##" marks the
// digits it counts; a bare "(", ")" or "|", or a lone "/" in text, is refused.
bool ReadData(RingPrinterField& field, const std::string& data, std::string* why) {
  field.text.clear();
  field.countFrom = -1;
  const bool text = field.kind == "CFL" || field.kind == "SCF";
  if ((field.kind == "BFL" || field.kind == "SBF") && (field.values[3] == "8" || field.values[3] == "28"))
    return ReadCode128(field, data, why);
  const bool kanji = text && field.values.size() >= 3 && KanjiFont(field.values[2]);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (kanji && ShiftJisLead(static_cast<unsigned char>(c)) && i + 1 < data.size()) {
      field.text += data.substr(i++, 2);
      continue;
    }
    if (c == '/' && i + 2 < data.size() && data[i + 1] == '/') {
      field.text += data[i += 2];
      continue;
    }
    if (c == '#' && i + 1 < data.size() && data[i + 1] == '#' && field.countFrom < 0) {
      field.countFrom = int(field.text.size());
      ++i;
      continue;
    }
    if (c == '(' || c == ')' || c == '|' || (c == '/' && text)) {
      *why = "unescaped '" + std::string(1, c) + "'";
      return false;
    }
    field.text += c;
  }
  if (text && field.values.size() >= 3)
    for (char c : field.text)
      if (!FontHolds(field.values[2], c)) {
        *why = "font " + field.values[2] + " lacks '" + std::string(1, c) + "'";
        return false;
      }
  return true;
}

}  // namespace

bool RingPositionText(std::string_view t) {
  if (t.size() > 1 && t.back() == 'd') return Digits(t.substr(0, t.size() - 1));
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  const std::size_t dot = t.find('.');
  return dot != std::string_view::npos && dot + 2 == t.size() && Digits(t.substr(0, dot)) && Digits(t.substr(dot + 1));
}

int RingDots(std::string_view t) {
  if (t.size() < 2 || t.back() != 'd' || !Digits(t.substr(0, t.size() - 1))) return -1;
  return Number(t.substr(0, t.size() - 1));
}

void RingPrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  for (;;) {
    // a picture's rows follow its command without CR LF and may hold any byte
    if (pending_.rfind("BIM(", 0) == 0 || pending_.rfind("BTG(", 0) == 0 || pending_.rfind("BIF(", 0) == 0) {
      if (!Image()) return;
      continue;
    }
    const std::size_t end = pending_.find("\r\n");
    if (end == std::string::npos) return;
    const std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 2);
    commands.push_back(line);
    if (line.rfind("PDF(", 0) == 0 || line.rfind("QRC(", 0) == 0) {
      Symbol(line);
      continue;
    }
    const std::size_t open = line.find('(');
    if (open != 3 || line.empty() || line.back() != ')') {
      Refuse("not a command: " + line);
      continue;
    }
    const std::string name = line.substr(0, 3);
    const std::string inner = line.substr(4, line.size() - 5);
    std::vector<std::string> args;
    if (name == "DAT") {
      // the data run to the closing parenthesis, commas and all
      const std::size_t comma = inner.find(',');
      if (comma == std::string::npos) {
        Refuse("DAT without data: " + line);
        continue;
      }
      args = {inner.substr(0, comma), inner.substr(comma + 1)};
    } else {
      args = Split(inner);
    }
    Command(name, args, line);
  }
}

void RingPrinterModel::EndOfStream() {
  if (pending_.empty()) return;
  const bool picture =
      pending_.rfind("BIM(", 0) == 0 || pending_.rfind("BTG(", 0) == 0 || pending_.rfind("BIF(", 0) == 0;
  const std::size_t close = pending_.find(')');
  const std::string head = pending_.substr(0, close == std::string::npos ? 40 : std::min<std::size_t>(close + 1, 40));
  Refuse(std::string(picture ? "picture cut short: " : "command cut short: ") + head + " (" +
         std::to_string(pending_.size()) + " bytes)");
  pending_.clear();
}

void RingPrinterModel::Symbol(const std::string& line) {
  RingPrinterFormat* f = Current();
  if (!f) return Refuse("symbol without a format: " + line);
  const std::size_t close = line.find(')');
  if (close == std::string::npos) return Refuse("symbol without its arguments: " + line);
  RingPrinterSymbol symbol;
  symbol.kind = line.substr(0, 3);
  symbol.values = Split(line.substr(4, close - 4));
  symbol.data = line.substr(close + 1);
  const std::string end = symbol.kind == "PDF" ? std::string(8, '\x04') : std::string(8, '@');
  if (symbol.data.size() < end.size() || symbol.data.compare(symbol.data.size() - end.size(), end.size(), end) != 0)
    return Refuse("symbol without its end marks: " + line);
  symbol.data.resize(symbol.data.size() - end.size());
  const std::size_t count = symbol.kind == "PDF" ? 9 : 10;
  if (symbol.values.size() < count - 1 || symbol.values.size() > count || !InRange(symbol.values[0], 1, 999) ||
      !AllPositions(symbol.values, 1, 3))
    return Refuse("symbol arguments: " + line);
  f->symbols.push_back(symbol);
}

namespace {

std::uint32_t Le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + std::size_t(i)]);
  return v;
}

// The rows of an "AIX" block: a byte from 0x80 repeats the next byte (its low seven bits,
// 1 to 127, times), a lower byte stands for itself.
bool ReadAix(const std::string& block, RingPrinterImage* image, std::string* why) {
  if (block.compare(0, 4, std::string("AIX\0", 4)) != 0 || Le(block, 4, 2) != 32 || Le(block, 6, 2) != 0 ||
      Le(block, 22, 2) != 256 || block.compare(24, 8, std::string(8, '\0')) != 0)
    return *why = "AIX header", false;
  image->width = int(Le(block, 12, 4));
  image->height = int(Le(block, 16, 4));
  image->rowBytes = int(Le(block, 20, 2));
  if (image->width <= 0 || image->height <= 0 || image->rowBytes != (image->width + 7) / 8)
    return *why = "AIX sizes", false;
  const std::size_t want = std::size_t(image->rowBytes) * std::size_t(image->height);
  for (std::size_t i = 32; i < block.size(); ++i) {
    const auto c = static_cast<unsigned char>(block[i]);
    if (c < 0x80) {
      image->dots.push_back(c);
      continue;
    }
    if (c == 0x80 || i + 1 >= block.size()) return *why = "AIX run", false;
    image->dots.insert(image->dots.end(), c & 0x7F, static_cast<unsigned char>(block[++i]));
  }
  if (image->dots.size() != want) return *why = "AIX data of " + std::to_string(image->dots.size()) + " bytes", false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool RingPrinterModel::Image() {
  const std::size_t close = pending_.find(')');
  if (close == std::string::npos) return false;
  const std::string kind = pending_.substr(0, 3), head = pending_.substr(0, close + 1);
  RingPrinterImage image;
  image.kind = kind;
  std::string why;
  std::size_t used = close + 1;
  if (kind == "BIF") {
    // BIF(n, x, y, 2): blanks after the commas
    std::vector<std::string> a = Split(head.substr(4, head.size() - 5));
    for (std::size_t i = 1; i < a.size(); ++i)
      if (a[i].empty() || a[i][0] != ' ') why = "BIF without its blanks";
      else a[i].erase(0, 1);
    if (a.size() != 4 || !InRange(a[0], 1, 999) || !RingPositionText(a[1]) || !RingPositionText(a[2]) || a[3] != "2")
      why = "BIF arguments";
    if (pending_.size() < used + 12) return false;
    const std::size_t length = Le(pending_, used + 8, 4);
    if (pending_.size() < used + 32 + length) return false;
    if (why.empty()) ReadAix(pending_.substr(used, 32 + length), &image, &why);
    if (a.size() >= 3) image.x = a[1], image.y = a[2];
    used += 32 + length;
  } else {
    const std::vector<std::string> a = Split(head.substr(4, head.size() - 5));
    if (a.size() != 5 || !InRange(a[0], 1, 999) || !RingPositionText(a[1]) || !RingPositionText(a[2]) ||
        !InRange(a[3], 1, 65535) || !InRange(a[4], 1, 65535) || (kind == "BTG" && Number(a[3]) % 2)) {
      refusals.push_back("image arguments: " + head);
      commands.push_back(head);
      pending_.erase(0, used);
      return true;
    }
    const std::size_t row = std::size_t(Number(a[3])), rows = std::size_t(Number(a[4]));
    if (pending_.size() < used + row * rows) return false;
    const std::string data = pending_.substr(used, row * rows);
    used += row * rows;
    image.x = a[1], image.y = a[2];
    image.height = int(rows);
    image.rowBytes = int(kind == "BTG" ? row / 2 : row);
    image.width = image.rowBytes * 8;
    if (kind == "BIM") {
      image.dots.assign(data.begin(), data.end());
    } else {
      for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const int high = HexDigit(data[i]), low = HexDigit(data[i + 1]);
        if (high < 0 || low < 0) why = "BTG data not upper-case hex";
        image.dots.push_back(static_cast<unsigned char>(high * 16 + low));
      }
    }
  }
  commands.push_back(head);
  pending_.erase(0, used);
  RingPrinterFormat* f = Current();
  if (!f) why = "image without a format";
  if (!why.empty()) {
    Refuse(why + ": " + head);
    return true;
  }
  f->images[Number(head.substr(4))] = image;
  return true;
}

RingPrinterFormat* RingPrinterModel::Current() {
  const auto it = formats.find(selected);
  return it == formats.end() ? nullptr : &it->second;
}

void RingPrinterModel::Command(const std::string& name, const std::vector<std::string>& a, const std::string& line) {
  const Known* known = nullptr;
  for (const Known& k : kKnown)
    if (name == k.name) known = &k;
  if (!known) return Refuse("unknown command: " + line);
  if (int(a.size()) < known->minArgs || int(a.size()) > known->maxArgs) return Refuse("argument count: " + line);
  if (name == "EST") {
    if (!InRange(a[0], 0, 255)) Refuse("EST value: " + line);
  } else if (name == "FMT") {
    if (!InRange(a[0], 1, 4) || !RingPositionText(a[1]) || !RingPositionText(a[2]) || a[3] != "0" || a[4] != "0" ||
        a[5] != "1")
      return Refuse("FMT arguments: " + line);
    if (maxWidth_ && RingDots(a[1]) > maxWidth_) return Refuse("FMT wider than the head: " + line);
    RingPrinterFormat f;
    f.width = a[1];
    f.length = a[2];
    formats[Number(a[0])] = f;
    selected = Number(a[0]);
  } else if (name == "SFM") {
    if (!Integer(a[0]) || !formats.count(Number(a[0]))) return Refuse("SFM of a format not held: " + line);
    selected = Number(a[0]);
  } else if (name == "CLS") {
    if (!Current()) Refuse("CLS without a format: " + line);
  } else if (name == "ACL") {
    if (RingPrinterFormat* f = Current())
      f->fields.clear(), f->symbols.clear(), f->images.clear();
    else
      Refuse("ACL without a format: " + line);
  } else if (name == "DMD" || name == "DPD") {
    if (!InRange(a[0], 0, 3)) return Refuse("draw mode: " + line);
    (name == "DMD" ? drawMode : bitmapDrawMode) = Number(a[0]);
  } else if (name == "CNT" || name == "RES") {
    if (!Integer(a[0])) return Refuse("value: " + line);
    if (name == "RES") {
      ++resets;
      formats.clear();
      selected = 0;
    }
  } else if (name == "TBE") {
    for (const auto& v : a)
      if (!InRange(v, 0, 255)) return Refuse("TBE value: " + line);
  } else if (name == "LMG" || name == "TMG" || name == "PIT") {
    // characters may stand closer than their cells: a pitch in dots may be negative
    const bool closer = name == "PIT" && a[0].size() > 1 && a[0][0] == '-' && RingDots(a[0].substr(1)) >= 0;
    if (!RingPositionText(a[0]) && !closer) return Refuse("position: " + line);
  } else if (name == "SPD") {
    if (!InRange(a[0], 1, 4)) return Refuse("speed: " + line);
  } else if (name == "ADJ") {
    if (!(a[0] == " " || InRange(a[0], 0, 15)) || !InRange(a[1], -30, 30) || !InRange(a[2], -30, 30))
      return Refuse("ADJ values: " + line);
    adjust = line.substr(4, line.size() - 5);
  } else if (name == "MDU") {
    if (!InRange(a[0], 1, 2) || !InRange(a[1], 1, 2)) return Refuse("MDU values: " + line);
  } else if (name == "MOD") {
    if (!(a[0] == " " || InRange(a[0], 0, 10)) || !InRange(a[1], 1, 6) || !InRange(a[2], 1, 2))
      return Refuse("MOD values: " + line);
    mode = line.substr(4, line.size() - 5);
  } else if (name == "CPY") {
    ++copies;
  } else if (name == "PRT") {
    RingPrinterFormat* f = Current();
    if (!f) return Refuse("PRT without a format: " + line);
    if (!InRange(a[0], 1, 99999) || !Integer(a[1]) || a[2] != "1" || (a.size() == 4 && !InRange(a[3], 1, 99999)))
      return Refuse("PRT values: " + line);
    RingPrintedLabel p;
    p.format = selected;
    p.quantity = Number(a[0]);
    p.second = a[1];
    p.extra.assign(a.begin() + 2, a.end());
    p.content = *f;
    printed.push_back(p);
  } else if (name[0] == 'R' && name[1] == 'U') {
    if (a.size() == 1 ? a[0] != "-1" : (a.size() != 2 && a.size() != 4)) return Refuse("region values: " + line);
    int previous = -1;
    for (const auto& v : a) {
      if (a.size() == 1) break;
      const int dots = RingDots(v);
      if (dots < 0 || dots < previous) return Refuse("regions out of order: " + line);
      previous = dots;
    }
    regions[name] = line.substr(4, line.size() - 5);
  } else if (!FieldCommand(name, a)) {
    Refuse("field command refused: " + line);
  }
}

bool RingPrinterModel::FieldCommand(const std::string& name, const std::vector<std::string>& a) {
  RingPrinterFormat* f = Current();
  if (!f) return false;
  if (name == "FAG") return InRange(a[0], 0, 3);
  if (name == "COL") return InRange(a[0], 0, 1);
  if (name == "SDZ") return Integer(a[0]) && Integer(a[1]) && (a[2] == "0" || a[2] == "20");
  if (name == "OFT") return Integer(a[0]) && Integer(a[1]);
  if (name == "BDN") return InRange(a[0], 1, 99) && InRange(a[1], 1, 99) && Number(a[0]) <= Number(a[1]);
  if (name == "CFL" || name == "SCF" || name == "BOX" || name == "BFL" || name == "SBF") {
    if (!InRange(a[0], 1, 999) || !AllPositions(a, 1, name == "BOX" ? 5 : 3)) return false;
    if ((name == "SCF" || name == "SBF") && a[a.size() - 2] != "+" && a[a.size() - 2] != "-") return false;
    // a text's magnifications: no reference gives the printer's range; 1 to 99 is more than
    // any label needs, and far less than a size code taken as a magnification
    if ((name == "CFL" || name == "SCF") && (!InRange(a[4], 1, 99) || !InRange(a[5], 1, 99))) return false;
    // a barcode: its module width value, a RING barcode code and the height
    if ((name == "BFL" || name == "SBF") && (!InRange(a[3], 0, 9) || !InRange(a[4], 1, 28) || !RingPositionText(a[5])))
      return false;
    // a box: its line style, a line width of at most 15 dots, filled or not
    if (name == "BOX" && (!InRange(a[5], 0, 99) || !InRange(a[6], 0, 15) || !InRange(a[7], 0, 1))) return false;
    RingPrinterField field;
    field.kind = name;
    field.values.assign(a.begin() + 1, a.end());
    f->fields[Number(a[0])] = field;
    return true;
  }
  if (name == "DAT") {
    if (!Integer(a[0])) return false;
    const auto it = f->fields.find(Number(a[0]));
    if (it == f->fields.end()) return false;
    it->second.data = a[1];
    std::string why;
    if (ReadData(it->second, a[1], &why)) return true;
    Refuse("DAT " + why + ": DAT(" + a[0] + "," + a[1] + ")");
    return true;  // refused once, with its reason
  }
  return false;
}

}  // namespace testsupport
