#include "testsupport/ze4000/Ze4000PrinterModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>

namespace testsupport {

namespace {

std::vector<std::string> Split(std::string_view s, char by) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == by)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

std::optional<int> Number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty() || s.size() > 9) return std::nullopt;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  int v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// Every part a number: false for a malformed list.
bool Numbers(const std::vector<std::string>& parts, std::size_t from, std::size_t count, std::vector<int>* out) {
  if (parts.size() != from + count) return false;
  for (std::size_t i = from; i < parts.size(); ++i) {
    const std::optional<int> n = Number(parts[i]);
    if (!n) return false;
    out->push_back(*n);
  }
  return true;
}

int Dots(int units) { return int((std::int64_t(units) * Ze4000PrinterModel::kDotsPer100Units + 50) / 100); }

std::string Two(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// One clock element ("D:2") of a local time.
std::optional<std::string> Element(std::string_view e, const std::tm& t, bool time) {
  if (time) {
    if (e == "H:2") return Two(t.tm_hour);
    if (e == "M:2") return Two(t.tm_min);
    return std::nullopt;
  }
  if (e == "D:2") return Two(t.tm_mday);
  if (e == "D:1") return std::to_string(t.tm_mday);
  if (e == "M:2") return Two(t.tm_mon + 1);
  if (e == "M:1") return std::to_string(t.tm_mon + 1);
  if (e == "A:2") return Two((t.tm_year + 1900) % 100);
  if (e == "A:4") return std::to_string(t.tm_year + 1900);
  if (e == "A:1") return std::to_string((t.tm_year + 1900) % 10);
  if (e == "J:3") {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", t.tm_yday + 1);
    return b;
  }
  return std::nullopt;
}

}  // namespace

void Ze4000PrinterModel::Refuse(const std::string& why) { refusals.push_back(why); }

void Ze4000PrinterModel::Reply(bool angle, const std::vector<std::string>& values, bool withCount,
                               const std::string& separator) {
  std::string r(1, angle ? '<' : '{');
  if (withCount) r += std::to_string(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) r += (i == 0 ? (withCount ? "," : "") : separator) + values[i];
  r += angle ? '>' : '}';
  replies += r;
}

std::size_t Ze4000PrinterModel::FreeMemory() const {
  std::size_t used = 0;
  // a stored format's lines, a graphic's PCX bytes and a font's file take the memory
  for (const auto& [name, f] : formats) used += 64 * (f.fields.size() + 1);
  for (const auto& [name, g] : graphics) used += g.pcx.size();
  for (const Font& font : fonts) used += font.file.size();
  return used >= memoryBytes ? 0 : memoryBytes - used;
}

bool Ze4000PrinterModel::ServiceCommand(const std::string& name, const std::vector<std::string>& parts, bool angle) {
  auto trimmed = [](std::string v) {
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    return v;
  };
  static const char* const kGroups[] = {"PS", "PT", "PG", "PF", "PO", "P7", "AT"};
  const bool group = name.size() == 3 && std::find(std::begin(kGroups), std::end(kGroups), name.substr(0, 2)) != std::end(kGroups);
  if (group && name[2] == 'O' && parts.size() == 1) {
    const std::string g = name.substr(0, 2);
    if (g == "PF" && !groups.count(g)) {
      // the clock: day, month, two-digit year, hour, minute, second
      const std::time_t now = std::chrono::system_clock::to_time_t(clock);
      std::tm t{};
      localtime_r(&now, &t);
      Reply(angle, {Two(t.tm_mday), Two(t.tm_mon + 1), Two(t.tm_year % 100), Two(t.tm_hour), Two(t.tm_min), Two(t.tm_sec)});
      return true;
    }
    const auto kept = groups.find(g);
    const auto fallback = defaults.find(g);
    if (ze4000Setup && (g == "PS" || g == "AT")) {
      // the setup read and the adjust read of a ZE4000 carry no count
      const auto& values = kept != groups.end() ? kept->second : fallback != defaults.end() ? fallback->second : std::vector<std::string>{};
      std::string r = g == "PS" ? "{PS" : "{";
      for (std::size_t i = 0; i < values.size(); ++i) r += (i ? "," : "") + values[i];
      replies += r + "}";
      return true;
    }
    Reply(angle, kept != groups.end() ? kept->second : fallback != defaults.end() ? fallback->second : std::vector<std::string>{});
    return true;
  }
  if (group && name[2] == '*' && parts.size() == 1) {
    groups.erase(name.substr(0, 2));
    return true;
  }
  if (group && name[2] == 'I' && name != "PFI") {
    const std::optional<int> count = parts.size() >= 2 ? Number(parts[1]) : std::nullopt;
    // a print settings write of a job is kept with the settings as well
    const bool print = name == "PGI";
    if (print && (!count || parts.size() != std::size_t(*count) + 2)) return false;
    if (!count || parts.size() != std::size_t(*count) + 2) {
      Refuse("malformed " + name + ": count and values differ");
      return true;
    }
    std::vector<std::string> values;
    for (std::size_t i = 2; i < parts.size(); ++i) values.push_back(trimmed(parts[i]));
    groups[name.substr(0, 2)] = values;
    return !print;
  }
  if (name == "VI" && parts.size() == 3) {
    if (angle) {
      const std::optional<int> slot = Number(parts[1]);
      if (!slot || *slot < 1 || *slot > int(variableSlots.size())) {
        Refuse("<VI of no slot: " + parts[1]);
        return true;
      }
      variableSlots[std::size_t(*slot - 1)] = parts[2];
      return true;
    }
    std::erase_if(variables, [&](const auto& v) { return v.first == parts[1]; });
    variables.emplace_back(parts[1], parts[2]);
    return true;
  }
  if (name == "VD" && parts.size() == 2 && !angle) {
    std::erase_if(variables, [&](const auto& v) { return v.first == parts[1]; });
    return true;
  }
  if (name == "VL" && parts.size() == 1 && !angle) {
    std::vector<std::string> names;
    for (const auto& v : variables) names.push_back(v.first);
    Reply(false, names);
    return true;
  }
  if (name == "VO" && parts.size() == 2) {
    // the value alone, without a count
    std::string value;
    if (angle) {
      const std::optional<int> slot = Number(parts[1]);
      if (slot && *slot >= 1 && *slot <= int(variableSlots.size())) value = variableSlots[std::size_t(*slot - 1)];
    } else {
      for (const auto& v : variables)
        if (v.first == parts[1]) value = v.second;
    }
    Reply(angle, {value}, false);
    return true;
  }
  if ((name == "FL" && !angle) || (name == "LL" && angle)) {
    if (parts.size() != 1) return false;
    std::vector<std::string> names;
    for (const auto& [formatName, f] : formats) names.push_back(formatName);
    // the brace family parts the names by carriage returns
    Reply(angle, names, true, angle ? "," : "\r");
    return true;
  }
  if (name == "M?" && parts.size() == 1) {
    Reply(angle, {std::to_string(FreeMemory())}, false);
    return true;
  }
  if (((name == "M" && !angle) || (name == "MQ" && angle)) && parts.size() == 2 && Number(parts[1])) {
    formats.clear();
    return true;
  }
  if (name == "ME" && parts.size() == 2 && Number(parts[1])) {
    formats.clear();
    graphics.clear();
    fonts.clear();
    variables.clear();
    variableSlots = {};
    groups.clear();
    return true;
  }
  if (angle && name == "YL" && parts.size() == 1) {
    std::vector<std::string> pairs;
    for (const Font& f : fonts) {
      pairs.push_back(f.name);
      pairs.push_back(f.shortName);
    }
    // the count is the number of fonts, each a name and its short name
    std::string r = "<" + std::to_string(fonts.size());
    for (const std::string& p : pairs) r += "," + p;
    replies += r + ">";
    return true;
  }
  if (angle && name == "YD" && parts.size() == 1) {
    fonts.clear();
    return true;
  }
  if (angle && name == "Y?" && parts.size() == 1) {
    Reply(true, {std::to_string(FreeMemory())}, false);
    return true;
  }
  return false;
}

void Ze4000PrinterModel::Feed(std::string_view bytes) {
  pending_.append(bytes);
  while (!pending_.empty() && Step()) {
  }
}

void Ze4000PrinterModel::Finish() {
  if (!pending_.empty()) Refuse("stream cut short: " + pending_.substr(0, 40));
  pending_.clear();
}

// One command from the front of the stream; false when it waits for more bytes.
bool Ze4000PrinterModel::Step() {
  const char c = pending_[0];
  if (c == '\r' || c == '\n') {
    pending_.erase(0, 1);
    return true;
  }
  if (c == '\x05') {
    replies += rawStatus;
    pending_.erase(0, 1);
    return true;
  }
  if (c == '#') {
    ++stops;
    running = false;
    pending_.erase(0, 1);
    return true;
  }
  if (c == 'C') {
    if (pending_.size() < 3) return false;
    const std::string command = pending_.substr(0, 3);
    pending_.erase(0, 3);
    if (command == "C00") {
      ++stops;
      running = false;
    } else if (command == "C20") {
      ++starts;
      running = true;
    } else if (command == "C10") {
      if (!identification.empty()) Reply(angleIdentification, identification);
    } else if (command == "C11") {
      if (!status.empty()) Reply(angleIdentification, status);
    } else {
      Refuse("unknown command " + command);
    }
    return true;
  }
  if (c == '{') return BraceCommand();
  if (c == '<') return AngleCommand();
  // nothing the printer knows: the line is skipped
  const std::size_t end = pending_.find_first_of("\r{<");
  Refuse("unknown command " + pending_.substr(0, std::min<std::size_t>(end, 40)));
  pending_.erase(0, end == std::string::npos ? pending_.size() : std::max<std::size_t>(end, 1));
  return true;
}

bool Ze4000PrinterModel::BraceCommand() {
  const std::size_t nameEnd = pending_.find_first_of(",}", 1);
  if (nameEnd == std::string::npos) return false;
  const std::string name = pending_.substr(1, nameEnd - 1);
  if (name == "GI") {
    // {GI,name,size, then size bytes of PCX, then }
    const std::size_t a = pending_.find(',', nameEnd + 1);
    if (a == std::string::npos) return false;
    const std::size_t b = pending_.find(',', a + 1);
    if (b == std::string::npos) return false;
    const std::string graphic = pending_.substr(nameEnd + 1, a - nameEnd - 1);
    const std::optional<int> size = Number(pending_.substr(a + 1, b - a - 1));
    if (!size || *size < 128) {
      Refuse("malformed {GI size");
      pending_.erase(0, b + 1);
      return true;
    }
    if (pending_.size() < b + 1 + std::size_t(*size) + 1) return false;
    const std::string pcx = pending_.substr(b + 1, std::size_t(*size));
    const bool closed = pending_[b + 1 + std::size_t(*size)] == '}';
    pending_.erase(0, b + 1 + std::size_t(*size) + (closed ? 1 : 0));
    if (!closed) {
      Refuse("{GI of " + graphic + " not ended where its size says");
      return true;
    }
    LoadGraphic(graphic, pcx);
    return true;
  }
  if (name == "FI") {
    // the header line, then field lines up to a "}" that begins a line
    const std::size_t headerEnd = pending_.find('\r');
    if (headerEnd == std::string::npos) return false;
    std::size_t close = std::string::npos;
    for (std::size_t at = headerEnd; at != std::string::npos; at = pending_.find('\r', at + 1)) {
      std::size_t line = at + 1;
      if (line < pending_.size() && pending_[line] == '\n') ++line;
      if (line >= pending_.size()) break;
      if (pending_[line] == '}') {
        close = line;
        break;
      }
    }
    if (close == std::string::npos) return false;
    const std::string header = pending_.substr(nameEnd + 1, headerEnd - nameEnd - 1);
    const std::string body = pending_.substr(headerEnd + 1, close - headerEnd - 1);
    pending_.erase(0, close + 1);
    const std::vector<std::string> parts = Split(header, ';');
    const std::vector<std::string> first = Split(parts[0], ',');
    Ze4000StoredFormat f;
    if (first.empty() || first[0].empty()) {
      Refuse("{FI without a name");
      return true;
    }
    const std::string formatName = first[0];
    std::vector<int> numbers;
    if (parts.size() >= 2 && Numbers(Split(parts[1], ','), 0, Split(parts[1], ',').size(), &numbers) &&
        numbers.size() >= 5) {
      f.header = numbers;
      f.heightUnits = numbers[1] * 10;
      f.widthUnits = numbers[2] * 10;
    } else if (first.size() > 5) {
      // the long header of the side-step models: every value after the name
      std::vector<int> all;
      for (std::size_t i = 2; i < first.size(); ++i)
        if (const std::optional<int> n = Number(first[i])) all.push_back(*n);
      if (all.size() + 2 != first.size()) {
        Refuse("malformed {FI header: " + header);
        return true;
      }
      f.header = all;
      f.heightUnits = all[0] * 10;
      f.widthUnits = all[1] * 10;
    } else {
      Refuse("malformed {FI header: " + header);
      return true;
    }
    if (FormatBody(body, &f, false)) formats[formatName] = std::move(f);
    angleLastFormat_ = false;
    return true;
  }
  const std::size_t end = pending_.find('}');
  if (end == std::string::npos) return false;
  const std::string inside = pending_.substr(1, end - 1);
  pending_.erase(0, end + 1);
  const std::vector<std::string> parts = Split(inside, ',');
  std::vector<int> numbers;
  if (ServiceCommand(name, parts, false)) return true;
  if (name == "FD" && parts.size() == 2) {
    formats.erase(parts[1]);
  } else if (name == "GD" && parts.size() == 2) {
    graphics.erase(parts[1]);
  } else if ((name == "PGI" || name == "PFI") && parts.size() > 2 && Numbers(parts, 1, parts.size() - 1, &numbers)) {
    settings.push_back("{" + inside + "}");
    if (name == "PFI" && numbers.size() == 7 && numbers[0] == 6) {
      // the clock set: day, month, year (two or three digits), hour, minute, second
      std::tm t{};
      t.tm_mday = numbers[1];
      t.tm_mon = numbers[2] - 1;
      t.tm_year = 100 + numbers[3] % 100;
      t.tm_hour = numbers[4];
      t.tm_min = numbers[5];
      t.tm_sec = numbers[6];
      t.tm_isdst = -1;
      clock = std::chrono::system_clock::from_time_t(std::mktime(&t));
    }
  } else if (name == "I" && parts.size() == 4 && parts[2].empty()) {
    const std::optional<int> q = Number(parts[3]);
    if (!q || *q < 1) Refuse("malformed {I: " + inside);
    else Print(parts[1], *q);
  } else {
    Refuse("unknown or malformed command {" + inside + "}");
  }
  return true;
}

bool Ze4000PrinterModel::AngleCommand() {
  const std::size_t nameEnd = pending_.find_first_of(",>", 1);
  if (nameEnd == std::string::npos) return false;
  const std::string name = pending_.substr(1, nameEnd - 1);
  if (name == "YI") {
    // <YI,name,short,size, then size bytes of the font file, then >
    std::size_t comma = nameEnd;
    for (int k = 0; k < 3 && comma != std::string::npos; ++k) comma = pending_.find(',', comma + 1);
    if (comma == std::string::npos) return false;
    const std::vector<std::string> parts = Split(pending_.substr(nameEnd + 1, comma - nameEnd - 1), ',');
    const std::optional<int> size = parts.size() == 3 ? Number(parts[2]) : std::nullopt;
    if (!size || *size < 0 || parts[0].empty() || parts[1].empty()) {
      Refuse("malformed <YI: " + pending_.substr(0, comma));
      pending_.erase(0, comma + 1);
      return true;
    }
    if (pending_.size() < comma + 1 + std::size_t(*size) + 1) return false;
    const bool closed = pending_[comma + 1 + std::size_t(*size)] == '>';
    Font font{parts[0], parts[1], pending_.substr(comma + 1, std::size_t(*size))};
    pending_.erase(0, comma + 1 + std::size_t(*size) + (closed ? 1 : 0));
    if (!closed) {
      Refuse("<YI of " + font.name + " not ended where its size says");
    } else if (std::size_t(*size) > FreeMemory()) {
      Refuse("<YI of " + font.name + " larger than the free memory");
    } else {
      std::erase_if(fonts, [&](const Font& f) { return f.shortName == font.shortName; });
      fonts.push_back(std::move(font));
    }
    return true;
  }
  if (name == "LI") {
    const std::size_t a = pending_.find(',', nameEnd + 1);
    if (a == std::string::npos) return false;
    const std::size_t b = pending_.find(',', a + 1);
    if (b == std::string::npos) return false;
    const std::string formatName = pending_.substr(nameEnd + 1, a - nameEnd - 1);
    const std::optional<int> size = Number(pending_.substr(a + 1, b - a - 1));
    if (!size || *size < 0) {
      Refuse("malformed <LI size");
      pending_.erase(0, b + 1);
      return true;
    }
    if (pending_.size() < b + 1 + std::size_t(*size) + 1) return false;
    const std::string body = pending_.substr(b + 1, std::size_t(*size));
    const bool closed = pending_[b + 1 + std::size_t(*size)] == '>';
    if (!closed) {
      // the payload ends before its count: what follows is no command the printer reads
      Refuse("<LI payload of " + formatName + " shorter than announced");
      const std::size_t end = pending_.find('>', b + 1);
      pending_.erase(0, end == std::string::npos ? pending_.size() : end + 1);
      return true;
    }
    pending_.erase(0, b + 1 + std::size_t(*size) + 1);
    if (*size == 0) return true;  // the stored format is kept as it is
    Ze4000StoredFormat f;
    f.angle = true;
    // the header: "n,,c1,c2;7,h,w,0,0,r,0,0;" CR
    const std::size_t headerEnd = body.find('\r');
    if (headerEnd == std::string::npos) {
      Refuse("<LI of " + formatName + " without a header");
      return true;
    }
    const std::vector<std::string> parts = Split(body.substr(0, headerEnd), ';');
    std::vector<int> numbers;
    const std::vector<std::string> fonts = Split(parts[0], ',');
    const std::optional<int> fontCount = Number(fonts[0]);
    if (parts.size() != 3 || !fontCount || fonts.size() != std::size_t(*fontCount) + 2 ||
        !Numbers(Split(parts[1], ','), 0, 8, &numbers) || !parts[2].empty()) {
      Refuse("malformed <LI header: " + body.substr(0, headerEnd));
      return true;
    }
    for (std::size_t i = 2; i < fonts.size(); ++i) f.fontCodes.push_back(Number(fonts[i]).value_or(-1));
    f.header = numbers;
    f.heightUnits = numbers[1];
    f.widthUnits = numbers[2];
    if (FormatBody(std::string_view(body).substr(headerEnd + 1), &f, true)) formats[formatName] = std::move(f);
    angleLastFormat_ = true;
    return true;
  }
  const std::size_t end = pending_.find('>');
  if (end == std::string::npos) return false;
  const std::string inside = pending_.substr(1, end - 1);
  pending_.erase(0, end + 1);
  const std::vector<std::string> parts = Split(inside, ',');
  std::vector<int> numbers;
  if (ServiceCommand(name, parts, true)) return true;
  if (name == "LD" && parts.size() == 2) {
    formats.erase(parts[1]);
  } else if (name == "PGI" && parts.size() > 2 && Numbers(parts, 1, parts.size() - 1, &numbers)) {
    settings.push_back("<" + inside + ">");
  } else if (name == "I" && parts.size() == 3) {
    const std::optional<int> q = Number(parts[2]);
    if (!q || *q < 1) Refuse("malformed <I: " + inside);
    else Print(parts[1], *q);
  } else {
    Refuse("unknown or malformed command <" + inside + ">");
  }
  return true;
}

bool Ze4000PrinterModel::FormatBody(std::string_view body, Ze4000StoredFormat* f, bool angle) {
  std::size_t at = 0;
  bool ok = true;
  while (at < body.size()) {
    if (body[at] == '\r' || body[at] == '\n') {
      ++at;
      continue;
    }
    if (angle && body[at] == 'G') {
      // an inline picture: G,x,y,1,size, then size bytes, then CR
      std::size_t comma = at;
      for (int k = 0; k < 5 && comma != std::string_view::npos; ++k) comma = body.find(',', comma + 1);
      if (comma == std::string_view::npos) {
        Refuse("malformed inline graphic");
        return false;
      }
      const std::vector<std::string> parts = Split(body.substr(at, comma - at), ',');
      std::vector<int> numbers;
      if (!Numbers(parts, 1, 4, &numbers) || numbers[3] < 128 || comma + 1 + std::size_t(numbers[3]) > body.size()) {
        Refuse("malformed inline graphic");
        return false;
      }
      const std::string name = "G" + std::to_string(f->inlineGraphics.size() + 1);
      if (!LoadGraphic(name, body.substr(comma + 1, std::size_t(numbers[3])))) ok = false;
      f->inlineGraphics.push_back(name);
      Ze4000FieldLine line;
      line.kind = 'G';
      line.numbers = {numbers[0], numbers[1], numbers[2]};
      line.name = name;
      f->fields.push_back(line);
      at = comma + 1 + std::size_t(numbers[3]);
      continue;
    }
    const std::size_t end = body.find('\r', at);
    const std::string_view line = body.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? body.size() : end + 1;
    if (!FormatLine(line, f, angle)) ok = false;
  }
  return ok;
}

bool Ze4000PrinterModel::FormatLine(std::string_view text, Ze4000StoredFormat* f, bool angle) {
  const std::string line(text);
  const std::size_t semicolon = line.find(';');
  const std::string head = line.substr(0, semicolon);
  const std::string data = semicolon == std::string::npos ? std::string() : line.substr(semicolon + 1);
  const std::vector<std::string> parts = Split(head, ',');
  const char kind = parts[0].size() == 1 ? parts[0][0] : 0;
  Ze4000FieldLine field;
  field.kind = kind;
  field.data = data;
  auto malformed = [&] {
    Refuse("malformed line " + line);
    return false;
  };
  switch (kind) {
    case 'T':
      if (semicolon == std::string::npos || !Numbers(parts, 1, angle ? 7 : 8, &field.numbers)) return malformed();
      f->fields.push_back(field);
      return true;
    case 'B': {
      // x, y, direction, 0, readable, 0, type, narrow, ratio, height
      if (semicolon == std::string::npos || parts.size() != 11) return malformed();
      std::vector<std::string> numeric(parts.begin(), parts.begin() + 9);
      numeric.push_back(parts[10]);
      if (!Numbers(numeric, 1, 9, &field.numbers)) return malformed();
      field.ratio = parts[9];
      if (field.ratio.size() != 3 || field.ratio[1] != '.') return malformed();
      f->fields.push_back(field);
      return true;
    }
    case 'L':
      if (!Numbers(parts, 1, 7, &field.numbers) || (field.numbers[2] != 1 && field.numbers[2] != 2) ||
          field.numbers[3] > 100)
        return malformed();
      f->fields.push_back(field);
      return true;
    case 'G':
      if (angle || parts.size() != 5 || !Numbers({parts[0], parts[1], parts[2], parts[3]}, 1, 3, &field.numbers))
        return malformed();
      field.name = parts[4];
      f->fields.push_back(field);
      return true;
    case 'D':
    case 'W': {
      const std::optional<int> n = parts.size() > 2 ? Number(parts[1]) : std::nullopt;
      if (!n) return malformed();
      (kind == 'D' ? f->dates : f->times)[*n] = line.substr(2);
      return true;
    }
    case 'C': {
      std::vector<int> numbers;
      if (!Numbers(parts, 1, 6, &numbers)) return malformed();
      f->counters[numbers[0]] = parts;
      return true;
    }
    case 'N':
    case 'A': {
      const std::optional<int> n = parts.size() > 2 ? Number(parts[1]) : std::nullopt;
      if (!n || (kind == 'N' && parts.size() != 6) || (kind == 'A' && parts.size() != 4)) return malformed();
      f->masks[*n] = parts;
      f->maskKinds[*n] = kind;
      return true;
    }
    default:
      Refuse("unknown format line " + line);
      return false;
  }
}

bool Ze4000PrinterModel::LoadGraphic(const std::string& name, std::string_view pcx) {
  Ze4000Graphic g;
  if (!DecodeZe4000Pcx(pcx, &g, true)) {
    Refuse("graphic " + name + " does not decode");
    return false;
  }
  graphics[name] = std::move(g);
  return true;
}

std::string Ze4000PrinterModel::Fill(const Ze4000StoredFormat& f, const std::string& data, int label) {
  std::string out;
  const std::time_t now = std::chrono::system_clock::to_time_t(clock);
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t open = data.find("[|", at);
    if (open == std::string::npos) {
      out += data.substr(at);
      break;
    }
    out += data.substr(at, open - at);
    const std::size_t close = data.find("|]", open + 2);
    if (close == std::string::npos) {
      Refuse("placeholder not closed: " + data);
      return out;
    }
    const std::vector<std::string> p = Split(data.substr(open + 2, close - open - 2), ',');
    at = close + 2;
    const char letter = p[0].size() == 1 ? char(std::tolower(static_cast<unsigned char>(p[0][0]))) : 0;
    const std::optional<int> n = p.size() > 1 ? Number(p[1]) : std::nullopt;
    if (!n) {
      Refuse("malformed placeholder in " + data);
      continue;
    }
    if (letter == 'd' || letter == 'w') {
      const auto& defs = letter == 'd' ? f.dates : f.times;
      const auto def = defs.find(*n);
      if (def == defs.end()) {
        Refuse("placeholder without its definition in " + data);
        continue;
      }
      // "n,day,month,year,time,0,sep;elements" or "n,0,0,year,time,0,element" (dates),
      // "n,0,sep;elements" or "n,0,element" (times)
      const std::size_t semi = def->second.find(';');
      std::vector<std::string> values = Split(def->second.substr(0, semi), ',');
      std::string separator;
      std::vector<std::string> elements;
      int day = 0, month = 0, year = 0;
      if (semi != std::string::npos) {
        separator = values.back();
        elements = Split(def->second.substr(semi + 1), ',');
        if (letter == 'd' && values.size() == 7)
          day = Number(values[1]).value_or(0), month = Number(values[2]).value_or(0), year = Number(values[3]).value_or(0);
      } else {
        elements = {values.back()};
        if (letter == 'd' && values.size() == 7) year = Number(values[3]).value_or(0);
      }
      std::tm t{};
      localtime_r(&now, &t);
      t.tm_mday += day;
      t.tm_mon += month;
      t.tm_year += year;
      std::mktime(&t);
      for (std::size_t k = 0; k < elements.size(); ++k) {
        const std::optional<std::string> e = Element(elements[k], t, letter == 'w');
        if (!e) {
          Refuse("unknown clock element " + elements[k]);
          continue;
        }
        out += (k ? separator : "") + *e;
      }
    } else if (letter == 'i') {
      const auto c = f.counters.find(*n);
      if (c == f.counters.end()) {
        Refuse("counter placeholder without its definition");
        continue;
      }
      // C,n,1,value,step,...,digits: the value counts on with each label
      const int digits = Number(c->second[6]).value_or(1);
      const long value = Number(c->second[3]).value_or(0) + long(label);
      char b[32];
      std::snprintf(b, sizeof b, "%0*ld", digits, value);
      out += b;
    } else if (letter == 'a' || letter == 'n') {
      const auto m = f.masks.find(*n);
      if (m == f.masks.end()) {
        Refuse("mask placeholder without its definition");
        continue;
      }
      out += m->second[2] + m->second[3];
    } else if (letter == 'v') {
      // printer variables are filled from the printer's own store: none here
    } else {
      Refuse("unknown placeholder in " + data);
    }
  }
  return out;
}

void Ze4000PrinterModel::Print(const std::string& name, int quantity) {
  const auto found = formats.find(name);
  if (found == formats.end()) {
    Refuse("print of format " + name + " that the printer does not hold");
    return;
  }
  const Ze4000StoredFormat& f = found->second;
  Ze4000PrintedLabel label;
  label.format = name;
  label.quantity = quantity;
  label.heightDots = Dots(f.heightUnits);
  label.widthDots = Dots(f.widthUnits);
  for (const Ze4000FieldLine& line : f.fields) {
    Ze4000PrintedField p;
    p.kind = line.kind;
    const std::vector<int>& n = line.numbers;
    p.x = Dots(n[0]);
    p.y = Dots(n[1]);
    p.direction = n[2];
    if (line.kind == 'T') {
      p.font = n[3];
      p.points = f.angle ? n[4] : n[5];
      p.widthPercent = f.angle ? n[5] : n[6];
      p.data = Fill(f, line.data, int(printed.size()));
    } else if (line.kind == 'B') {
      p.readable = n[4] != 0;
      p.barcodeType = n[6];
      p.narrow = n[7];
      p.height = n[8];
      p.data = Fill(f, line.data, int(printed.size()));
    } else if (line.kind == 'L') {
      p.thickness = Dots(n[3]);
      p.length = Dots(n[4]);
    } else if (line.kind == 'G') {
      if (!graphics.count(line.name)) Refuse("format " + name + " places graphic " + line.name + " it does not hold");
      p.data = line.name;
    }
    label.fields.push_back(p);
  }
  printed.push_back(std::move(label));
}

}  // namespace testsupport
