#include "testsupport/etipack/LabellerModel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace testsupport {
namespace {

constexpr char kEsc = 0x1B, kEnq = 0x05, kAck = 0x06, kStx = 0x02, kSyn = 0x16, kGs = 0x1D, kFs = 0x1C, kSub = 0x1A,
               kEtx = 0x03, kEtb = 0x17;

bool Digits(std::string_view t, std::size_t n) {
  if (t.size() != n) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string Reply(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return std::string(text) + "\r";
}

std::vector<int> Numbers(std::string_view list, bool* ok) {
  std::vector<int> out;
  *ok = true;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = list.find(',', at);
    const std::string_view n = list.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
    if (!Digits(n, n.size()) || n.empty() || n.size() > 6) {
      *ok = false;
      return out;
    }
    out.push_back(std::stoi(std::string(n)));
    if (comma == std::string_view::npos) return out;
    at = comma + 1;
  }
}

}  // namespace

bool LabellerLabel::Black(int x, int y, int headDots) const {
  const std::size_t at = std::size_t(y) * std::size_t(headDots / 8) + std::size_t(x / 8);
  return at < image.size() && (image[at] >> (7 - x % 8) & 1);
}

std::string LabellerLabel::Data(const LabellerField& f) const {
  std::string out = f.data;
  for (std::size_t at = out.find("{="); at != std::string::npos; at = out.find("{=", at)) {
    if (at + 3 >= out.size() || out[at + 3] != '}') break;
    const auto v = variables.find(out[at + 2]);
    const std::string value = v == variables.end() ? std::string() : v->second;
    out.replace(at, 4, value);
    at += value.size();
  }
  return out;
}

// Counters the labeller counts and the GS1 check digits it computes beside them.
namespace {

// ",start,+step,digits,..." as the counter's value on the copy'th label.
std::string CounterValue(const std::string& definition, int copy) {
  long long start = 0, step = 0;
  int digits = 0;
  if (std::sscanf(definition.c_str(), ",%lld,%lld,%d", &start, &step, &digits) != 3 || digits <= 0 || digits > 10)
    return {};
  long long modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  const long long value = ((start + step * copy) % modulus + modulus) % modulus;
  char text[16];
  std::snprintf(text, sizeof text, "%0*lld", digits, value);
  return text;
}

// The mod-10 check digit of the `count` digits before `at`; none when fewer stand there.
std::optional<char> CheckDigitBefore(const std::string& text, std::size_t at, int count) {
  int sum = 0, seen = 0;
  for (std::size_t i = at; i > 0 && seen < count; --i) {
    const char c = text[i - 1];
    if (c < '0' || c > '9') continue;
    sum += (c - '0') * (seen % 2 == 0 ? 3 : 1);
    ++seen;
  }
  if (seen < count) return std::nullopt;
  return char('0' + (10 - sum % 10) % 10);
}

}  // namespace

std::string LabellerLabel::Shown(const LabellerField& f, int copy) const {
  std::string out = Data(f);
  for (std::size_t at = out.find("{N"); at != std::string::npos; at = out.find("{N", at)) {
    const auto c = at + 3 < out.size() && out[at + 3] == '}' ? counters.find(out[at + 2] - '0') : counters.end();
    const std::string value = c == counters.end() ? std::string() : CounterValue(c->second, copy);
    if (value.empty()) break;
    out.replace(at, 4, value);
    at += value.size();
  }
  for (std::size_t at = out.find("{#"); at != std::string::npos; at = out.find("{#", at)) {
    const int count = at + 3 < out.size() && out[at + 3] == '}' ? (out[at + 2] == 'D' ? 17 : out[at + 2] == 'C' ? 13 : 0) : 0;
    const std::optional<char> check = count ? CheckDigitBefore(out, at, count) : std::nullopt;
    if (!check) break;
    out.replace(at, 4, 1, *check);
  }
  return out;
}

bool LabellerLabel::ShowsCounter(int number) const {
  const std::string marker = "{N" + std::to_string(number) + "}";
  return std::any_of(fields.begin(), fields.end(), [&](const LabellerField& f) { return f.data.find(marker) != std::string::npos; });
}

char LabellerModel::StatusByte() {
  if (subForever) return kSub;
  if (fsForever) return kFs;
  if (!enqAnswers.empty()) {
    const char c = enqAnswers.front();
    enqAnswers.pop_front();
    return c;
  }
  for (const std::string& r : alarms)
    if (r != "0000") return 0x19;  // EM
  switch (state) {
    case State::kPrinting:
      return kStx;
    case State::kPaused:
      return kGs;
    case State::kWaitingSignal:
      return kSyn;
    case State::kReady:
      break;
  }
  return kAck;
}

std::string LabellerModel::Command(const std::string& text) {
  lines.push_back(text);
  auto refuse = [&](const char* why) {
    refusals.push_back(std::string(why) + ": " + text);
    return std::string();
  };
  if (auto canned = cannedAnswers.find(text); canned != cannedAnswers.end()) return canned->second;
  if (text == "?NAME_FONT_TTF" || text.starts_with("F,")) return FontCommand(text);
  if (text == ">R4" || text == ">R25" || text == ">R3") return "READY\r";
  if (text == ">N000000") {
    ++jobResets;
    inFormat_ = false;
    kept_.reset();
    current_ = {};
    state = State::kReady;
    return {};
  }
  if (text.starts_with(">a")) {
    const std::string_view rest = std::string_view(text).substr(2);
    if (!Digits(rest, 6)) return refuse("malformed alarm reset");
    const int reg = rest[1] - '0';
    if (rest[0] != '0' || reg > 3) return refuse("no such register");
    for (int i = 0; i < 4; ++i)
      if (rest[std::size_t(2 + i)] == '1') alarms[reg][std::size_t(i)] = '0';
    return {};
  }
  if (text.starts_with("?q0") && text.size() == 4) {
    switch (text[3]) {
      case '0':
        return Reply("00%04d", lengthMm);
      case '2':
        return Reply("02%04d", headDots);
      case '3':
        return Reply("03%04d", pitchMicrometres);
      default:
        return refuse("unknown query");
    }
  }
  if (text.starts_with("?a0") && text.size() == 4 && text[3] >= '0' && text[3] <= '3')
    return "0" + std::string(1, text[3]) + alarms[text[3] - '0'] + "\r";
  if (text.starts_with("?")) {
    if (std::string a = Query(text); !a.empty()) return a;
  } else if (text.starts_with(">") && Set(text)) {
    return {};
  }
  if (text == "!R29" || text == "!R30") {
    ++(text == "!R29" ? jobInfoStarts : jobInfoEnds);
    return {};
  }
  // the job header and the format need the ready handshake first
  if (text.starts_with("!")) {
    if (text.size() != 8 || !Digits(std::string_view(text).substr(2), 6)) return refuse("malformed parameter");
    const char kind = text[1];
    if (std::string_view("nstZFM").find(kind) == std::string_view::npos) return refuse("unknown command");
    if (!readyGiven_) return refuse("before the ready handshake");
    if (kind == 'n') current_.header.clear();  // a new job's header
    current_.header[kind] = std::stoi(text.substr(2));
    return {};
  }
  if (inFormat_ && readyGiven_ && text.size() > 1 &&
      (text.front() == '\\' || text.starts_with("=7,") || text.starts_with("=8,") || text.starts_with("=9,") ||
       text.front() == '/'))
    return FormatLine(text);
  if (inFormat_ && readyGiven_ && text.size() > 1 && text.front() == '$') return Graphic(text);
  if (inFormat_ && readyGiven_ && text.size() > 2 && text[0] == '=' && text[1] >= 'A' && text[1] <= 'Z')
    return DataLine(text);
  if (text == "^10") {
    if (!readyGiven_) return refuse("before the ready handshake");
    if (!kept_) return refuse("no format kept");
    LabellerLabel next = *kept_;
    next.header = current_.header;
    next.count = 0;
    next.commands = {text};
    next.rfid.clear();
    next.dataOnly = true;
    current_ = next;
    inFormat_ = true;
    return {};
  }
  if (text == "^11") {
    if (!inFormat_ || !current_.dataOnly) return refuse("outside a data label");
    current_.commands.push_back(text);
    return {};
  }
  if (text == "^6" || text == "=13,0" || text == "/") {
    if (!readyGiven_) return refuse("before the ready handshake");
    if (text == "^6") {
      inFormat_ = true;
      current_.counters.clear();
      current_.dateOffsets.clear();
      current_.image.clear();
      current_.graphics.clear();
      current_.variables.clear();
      current_.dataOnly = false;
    } else if (!inFormat_)
      return refuse("outside a format");
    current_.commands.push_back(text);
    return {};
  }
  if (text.starts_with("wi") && inFormat_) {
    current_.jobInfo = text.substr(2);
    return {};
  }
  if (text.size() >= 3 && text.front() == '(' && text.back() == ')') {
    if (!inFormat_) return refuse("print outside a format");
    const std::string_view n = std::string_view(text).substr(1, text.size() - 2);
    bool digits = !n.empty();
    for (char c : n) digits = digits && c >= '0' && c <= '9';
    if (!digits) return refuse("malformed parameter");
    current_.count = std::stoi(std::string(n));
    current_.commands.push_back(text);
    return {};
  }
  return refuse("unknown command");
}

std::string LabellerModel::Query(const std::string& text) {
  LabellerSettings& k = settings;
  const std::string& e = k.registers;
  if (text == "?E") return std::string{e[0], e[1], e[2], e[3], e[4], e[5]} + "\r";
  if (text == "?E06" || text == "?E07") return text.substr(2) + "000" + e[std::size_t(text[3] - '0')] + "\r";
  if (text.size() == 4 && text.starts_with("?T0") && text[3] >= '0' && text[3] <= '7')
    return text.substr(2) + Reply("%04d", k.timers[text[3] - '0']);
  if (text.size() == 4 && text.starts_with("?I0") && text[3] >= '0' && text[3] <= '4')
    return text.substr(2) + "000" + k.inputs[text[3] - '0'] + "\r";
  if (text.size() == 4 && text.starts_with("?b0") && text[3] >= '0' && text[3] <= '3')
    return text.substr(2) + k.alarmEnables[text[3] - '0'] + "\r";
  if (text == "?M") return Reply("00%04d", k.labelsBetweenCut);
  if (text == "?e00") return std::string("00") + (k.monitor ? '1' : '0') + "000\r";
  if (text == "?t") return Reply("%06d", k.energy[0] * 1000 + k.energy[1]) + Reply("%06d", k.energy[2] * 1000 + k.energy[3]);
  if (text == "?v") {
    std::string all;
    for (const std::string& line : k.firmware) all += line + "\r";
    return all;
  }
  if (text == "?N") return Reply("%06d", k.toPrint);
  if (text == "?n") return Reply("%06d", k.printed);
  if (text.size() == 2 && k.values.contains(text[1])) return Reply("%06d", k.values[text[1]]);
  return {};
}

bool LabellerModel::Set(const std::string& text) {
  LabellerSettings& k = settings;
  const std::string_view v = std::string_view(text).substr(1);
  auto digitsAt = [&](std::size_t from) { return v.size() > from && Digits(v.substr(from), v.size() - from); };
  if (v.size() == 7 && v.starts_with("E00") && v.substr(4, 2) == "00" && digitsAt(1) && v[3] <= '7') {
    k.registers[std::size_t(v[3] - '0')] = v[6];
    return true;
  }
  if (v.size() >= 7 && v.starts_with("T0") && digitsAt(1) && v[2] <= '7') {
    k.timers[v[2] - '0'] = std::stoi(std::string(v.substr(3)));
    return true;
  }
  if (v.size() == 7 && v.starts_with("I00") && v.substr(4, 2) == "00" && v[3] >= '0' && v[3] <= '4' && v[6] >= '0' &&
      v[6] <= '3') {
    k.inputs[v[3] - '0'] = v[6];
    return true;
  }
  if (v.size() == 7 && v.starts_with("M00") && digitsAt(1)) {
    k.labelsBetweenCut = std::stoi(std::string(v.substr(3)));
    return true;
  }
  if (v.size() == 7 && (v[0] == 'N' || v[0] == 'n') && digitsAt(1)) {
    (v[0] == 'N' ? k.toPrint : k.printed) = std::stoi(std::string(v.substr(1)));
    return true;
  }
  if (v.size() == 7 && v.starts_with("b0") && v[2] >= '0' && v[2] <= '3' && digitsAt(3)) {
    k.alarmEnables[v[2] - '0'] = std::string(v.substr(3));
    return true;
  }
  if (v.size() == 7 && v[0] == 't' && v.substr(1, 2) == "00" && v[3] >= '0' && v[3] <= '3' && digitsAt(1)) {
    k.energy[v[3] - '0'] = std::stoi(std::string(v.substr(4)));
    return true;
  }
  if (v.size() == 7 && k.values.contains(v[0]) && v.substr(1, 2) == "00" && digitsAt(1)) {
    k.values[v[0]] = std::stoi(std::string(v.substr(3)));
    return true;
  }
  if (v.size() == 7 && v[0] == 'e' && digitsAt(1)) {
    k.monitor = v[3] == '1';
    return true;
  }
  if (v == "R10" || v == "R11") {
    k.clock = v == "R10";
    return true;
  }
  if (v == "R0" || v == "R1" || v == "R12" || v == "R13" || v == "R14" || v == "R5" || v == "R6" || v == "R20" ||
      v == "R21") {
    k.maintenance.push_back(text);
    return true;
  }
  return false;
}

void LabellerModel::Start(const std::string& text) {
  starts.push_back(text);
  if (text.size() == 8 && text.starts_with(">N") && Digits(std::string_view(text).substr(2), 6)) {
    settings.toPrint = std::stoi(text.substr(2));
    state = State::kPrinting;
  } else {
    refusals.push_back("malformed start: " + text);
  }
}

// A counter "\\n,start,+step,digits,argument,0,10,1", a date offset "=7,n", an RFID
// command "/RF,..." or a field record.
std::string LabellerModel::FormatLine(const std::string& text) {
  auto refuse = [&](const char* why) {
    refusals.push_back(std::string(why) + ": " + text);
    return std::string();
  };
  auto numbers = [](std::string_view list, std::vector<std::string>& out) {
    out.clear();
    std::size_t at = 0;
    for (;;) {
      const std::size_t comma = list.find(',', at);
      out.emplace_back(list.substr(at, comma == std::string_view::npos ? comma : comma - at));
      if (comma == std::string_view::npos) return;
      at = comma + 1;
    }
  };
  auto isNumber = [](std::string_view t, bool sign) {
    if (sign && !t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    return !t.empty() && Digits(t, t.size());
  };
  std::vector<std::string> parts;
  if (text.front() == '\\') {
    numbers(std::string_view(text).substr(1), parts);
    if (parts.size() != 8 || !Digits(parts[0], 1) || !isNumber(parts[1], false) || !isNumber(parts[2], true) ||
        (parts[2][0] != '+' && parts[2][0] != '-') || !isNumber(parts[3], false) || !isNumber(parts[4], true) ||
        parts[5] != "0" || parts[6] != "10" || parts[7] != "1")
      return refuse("malformed counter");
    if (int(parts[1].size()) != std::stoi(parts[3]) || parts[1].size() > 10) return refuse("counter digits");
    // a data label counts on the kept format's counters only
    if (current_.dataOnly && !current_.ShowsCounter(parts[0][0] - '0')) return refuse("counter not in the format");
    current_.counters[parts[0][0] - '0'] = text.substr(2);
    return {};
  }
  if (text[0] == '=') {
    if (!isNumber(std::string_view(text).substr(3), true)) return refuse("malformed date offset");
    current_.dateOffsets[text[1] - '0'] = std::stoi(text.substr(3));
    return {};
  }
  // the fields' flags, markers and counters, the same for every kind
  auto keep = [&](LabellerField& f, const std::string& data) {
    const int flags = f.numbers.back();
    const bool markers = data.find('{') != std::string::npos;
    if (markers != (flags == 9 || flags == 11)) return refuse("markers and flags disagree");
    for (std::size_t at = data.find("{N"); at != std::string::npos; at = data.find("{N", at + 2)) {
      if (at + 3 >= data.size() || data[at + 3] != '}' || !Digits(data.substr(at + 2, 1), 1))
        return refuse("malformed counter marker");
      if (!current_.counters.count(data[at + 2] - '0')) return refuse("counter not defined");
    }
    f.data = data;
    current_.fields.push_back(f);
    return std::string();
  };
  // A TrueType text: "/03,along,across,"face",height,width,angle,0,weight,italic,underline,0,
  // charset,spacing,flags;data", turned by its angle; the face may hold commas.
  if (text.starts_with("/03,")) {
    const std::size_t open = text.find(",\"", 4);
    const std::size_t close = open == std::string::npos ? open : text.find("\",", open + 2);
    const std::size_t end = close == std::string::npos ? close : text.find(';', close);
    if (end == std::string::npos) return refuse("malformed TrueType field");
    LabellerField f;
    f.kind = 3;
    f.face = text.substr(open + 2, close - open - 2);
    numbers(std::string_view(text).substr(4, open - 4), parts);
    std::vector<std::string> rest;
    numbers(std::string_view(text).substr(close + 2, end - close - 2), rest);
    parts.insert(parts.end(), rest.begin(), rest.end());
    if (parts.size() != 13 || f.face.empty()) return refuse("malformed TrueType field");
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (!isNumber(parts[i], i == 2)) return refuse("malformed TrueType field");
      f.numbers.push_back(std::stoi(parts[i]));
    }
    const std::vector<int>& n = f.numbers;
    if (n[2] >= 0 || n[3] < 0) return refuse("TrueType size");
    if (n[4] % 900 || n[4] > 2700) return refuse("TrueType angle");
    if (n[5] || n[9] || (n[6] != 400 && n[6] != 700) || n[7] > 1 || n[8] > 1) return refuse("TrueType style");
    if (n[1] >= headDots) return refuse("field beyond the head");
    return keep(f, text.substr(end + 1));
  }
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string::npos) return refuse("field without data");
  const std::string data = text.substr(semicolon + 1);
  if (text.starts_with("/RF,")) {
    numbers(std::string_view(text).substr(4, semicolon - 4), parts);
    if (parts.size() != 6) return refuse("malformed RFID");
    for (const std::string& p : parts)
      if (!isNumber(p, false)) return refuse("malformed RFID");
    current_.rfid.push_back(text.substr(4));
    return {};
  }
  if (text.size() < 3 || !Digits(std::string_view(text).substr(1, 2), 2) || text[1] > '3')
    return refuse("unknown field");
  LabellerField f;
  f.rotation = text[1] - '0';
  f.kind = text[2] - '0';
  numbers(std::string_view(text).substr(4, semicolon - 4), parts);
  const std::size_t expected = f.kind == 0 ? 6 : f.kind == 1 ? 6 : f.kind == 2 ? 8 : f.kind == 4 ? 10 : 0;
  if (!expected || text[3] != ',') return refuse("unknown field");
  if (parts.size() != expected) return refuse("malformed field");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool sizePart = (f.kind == 0 && i == 4) || (f.kind == 1 && i == 4);
    if (sizePart) {
      f.size = parts[i];
      if (f.kind == 0 && !Digits(f.size, 4)) return refuse("malformed size");
      if (f.kind == 1 && (f.size.size() < 2 || f.size[0] != 'M' || !isNumber(f.size.substr(1), false)))
        return refuse("malformed bar height");
      continue;
    }
    if (!isNumber(parts[i], false)) return refuse("malformed field");
    f.numbers.push_back(std::stoi(parts[i]));
  }
  return keep(f, data);
}

// "$1,top,left,bottom,right,thickness;", "$2,...,fill;", "$4,y,x,rx,ry,fill;" with x
// counted from the other edge of the head.
std::string LabellerModel::Graphic(const std::string& text) {
  auto refuse = [&](const char* why) {
    refusals.push_back(std::string(why) + ": " + text);
    return std::string();
  };
  if (text.size() < 4 || text[2] != ',' || text.back() != ';' || (text[1] != '1' && text[1] != '2' && text[1] != '4'))
    return refuse("unknown command");
  bool ok = false;
  LabellerGraphic g;
  g.kind = text[1] - '0';
  g.numbers = Numbers(std::string_view(text).substr(3, text.size() - 4), &ok);
  if (!ok || g.numbers.size() != 5) return refuse("malformed graphic");
  const std::vector<int>& n = g.numbers;
  if (g.kind != 4 && (n[0] > n[2] || n[1] < n[3])) return refuse("box turned over");
  if (g.kind != 1 && n[4] != 0 && n[4] != 2) return refuse("unknown fill");
  if (n[1] >= headDots || (g.kind == 4 && (n[1] - n[2] < 0 || n[1] + n[2] >= headDots)))
    return refuse("graphic beyond the head");
  if (g.kind != 4 && n[2] >= lengthMm * 1000 / pitchMicrometres) return refuse("graphic beyond the label memory");
  current_.graphics.push_back(g);
  current_.commands.push_back(text);
  if (g.kind == 2) {
    // a filled box goes into the image memory, black or white
    const std::size_t headBytes = std::size_t(headDots / 8);
    const int fromX = std::max(headDots - n[1] - 2, 0), toX = std::min(headDots - n[3] - 2, headDots - 1);
    if (current_.image.size() < std::size_t(n[2] + 1) * headBytes) current_.image.resize(std::size_t(n[2] + 1) * headBytes, 0);
    for (int y = n[0]; y <= n[2]; ++y)
      for (int x = fromX; x <= toX; ++x) {
        std::uint8_t& b = current_.image[std::size_t(y) * headBytes + std::size_t(x / 8)];
        const auto bit = std::uint8_t(0x80 >> (x % 8));
        b = n[4] == 2 ? std::uint8_t(b & ~bit) : std::uint8_t(b | bit);
      }
  }
  return {};
}

// "=<letter>,<data>": only for a variable a field of the format holds.
std::string LabellerModel::DataLine(const std::string& text) {
  if (text[2] != ',') {
    refusals.push_back("malformed data line: " + text);
    return {};
  }
  const std::string marker = "{=" + std::string(1, text[1]) + "}";
  bool defined = false;
  for (const LabellerField& f : current_.fields) defined = defined || f.data.find(marker) != std::string::npos;
  if (!defined) {
    refusals.push_back("variable not in the format: " + text);
    return {};
  }
  current_.variables[text[1]] = text.substr(3);
  return {};
}

void LabellerModel::StoreImage(std::uint32_t offset, const std::string& bytes) {
  const std::size_t headBytes = std::size_t(headDots / 8);
  const std::size_t rows = std::size_t(lengthMm) * 1000 / std::size_t(pitchMicrometres);
  if (!inFormat_) {
    refusals.push_back("image row outside a format");
    return;
  }
  if (offset % headBytes + bytes.size() > headBytes) {
    refusals.push_back("image row past the head's edge at " + std::to_string(offset));
    return;
  }
  if (offset + bytes.size() > headBytes * rows) {
    refusals.push_back("image row beyond the label memory at " + std::to_string(offset));
    return;
  }
  if (current_.image.size() < offset + bytes.size()) current_.image.resize(offset + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), current_.image.begin() + std::ptrdiff_t(offset));
  ++current_.imageRowsWritten;
}

// A plain row: "%06lu0%05u" (offset, count) and the bytes; a packed one: offset (32 bits)
// and count (16 bits) little-endian, then groups: 0x82-0xFF a run of (c & 0x7F) copies of
// the next byte, 0x01-0x7F that many bytes as they are.
void LabellerModel::ImageByte(char c, std::string&) {
  const auto b = static_cast<unsigned char>(c);
  switch (image_) {
    case Image::kPlainHead:
      imageHead_ += c;
      if (imageHead_.size() < 12) return;
      if (!Digits(std::string_view(imageHead_).substr(0, 6), 6) || imageHead_[6] != '0' ||
          !Digits(std::string_view(imageHead_).substr(7), 5)) {
        refusals.push_back("malformed image row head: " + imageHead_);
        image_ = Image::kNone;
        return;
      }
      imageOffset_ = std::uint32_t(std::stoul(imageHead_.substr(0, 6)));
      imageCount_ = std::size_t(std::stoul(imageHead_.substr(7)));
      image_ = imageCount_ ? Image::kPlainData : Image::kNone;
      return;
    case Image::kPlainData:
      imageBytes_ += c;
      if (imageBytes_.size() == imageCount_) {
        StoreImage(imageOffset_, imageBytes_);
        image_ = Image::kNone;
      }
      return;
    case Image::kPackedHead:
      imageHead_ += c;
      if (imageHead_.size() < 6) return;
      imageOffset_ = 0;
      for (int i = 3; i >= 0; --i) imageOffset_ = imageOffset_ << 8 | static_cast<unsigned char>(imageHead_[std::size_t(i)]);
      imageCount_ = std::size_t(static_cast<unsigned char>(imageHead_[4]) | static_cast<unsigned char>(imageHead_[5]) << 8);
      packedControl_ = -1;
      image_ = imageCount_ ? Image::kPackedData : Image::kNone;
      return;
    case Image::kPackedData: {
      if (packedControl_ < 0) {
        if (b == 0 || b == 0x80 || b == 0x81) {
          refusals.push_back("malformed packed group " + std::to_string(b));
          image_ = Image::kNone;
          return;
        }
        packedControl_ = b;
        return;
      }
      if (packedControl_ & 0x80) {
        imageBytes_.append(std::size_t(packedControl_ & 0x7F), c);
        packedControl_ = -1;
      } else {
        imageBytes_ += c;
        if (--packedControl_ == 0) packedControl_ = -1;
      }
      if (imageBytes_.size() > imageCount_) {
        refusals.push_back("packed row longer than its count");
        image_ = Image::kNone;
      } else if (imageBytes_.size() == imageCount_ && packedControl_ < 0) {
        StoreImage(imageOffset_, imageBytes_);
        image_ = Image::kNone;
      }
      return;
    }
    default:
      image_ = Image::kNone;
      return;
  }
}

std::string LabellerModel::Feed(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (downloadLeft_ > 0) {
      downloads.back().second += c;
      if (--downloadLeft_ == 0) {
        std::erase(fonts, downloads.back().first);
        fonts.push_back(downloads.back().first);
      }
      continue;
    }
    if (lfMayFollow_) {
      lfMayFollow_ = false;
      if (c == '\n') continue;
    }
    if (image_ != Image::kNone) {
      ImageByte(c, out);
      continue;
    }
    if (pending_.size() == 1 && (c == '%' || c == 'A')) {
      // a picture row: binary, no line end
      pending_.clear();
      imageHead_.clear();
      imageBytes_.clear();
      if (c == '%') {
        image_ = Image::kPlainHead;
        if (answers) out += kAck;  // ready for the row
      } else {
        image_ = Image::kPackedHead;
      }
      continue;
    }
    if (!pending_.empty()) {
      pending_ += c;
      if (c == '\r') {
        const bool starts = pending_[0] == kEtx;
        const std::string text = pending_.substr(1, pending_.size() - 2);
        pending_.clear();
        lfMayFollow_ = true;
        if (starts) {
          Start(text);
          continue;
        }
        const std::string reply = Command(text);
        if (answers) out += reply;
      }
      continue;
    }
    const bool afterEtx = etxAlone_;
    etxAlone_ = false;
    if (afterEtx && c == '>') {
      // ETX in place of ESC led a count frame that starts the run: not a stray ETX after all
      refusals.pop_back();
      pending_ = std::string{kEtx, c};
    } else if (c == kEsc) {
      pending_ = std::string(1, c);
    } else if (c == kEtb) {
      pauseAsked_ = true;
    } else if (c == kGs) {
      if (state == State::kPaused) state = State::kPrinting;
      ++resumes;
    } else if (c == kEnq && pauseAsked_) {
      ++enqs;
      pauseAsked_ = false;
      if (!answers) continue;
      if (state == State::kPrinting) {
        state = State::kPaused;
        out += kGs;
      } else {
        out += char(0x19);  // EM: refused
      }
    } else if (c == kEnq) {
      ++enqs;
      if (!answers) continue;
      const char status = StatusByte();
      if (status == kAck) readyGiven_ = true;
      out += status;
    } else if (c == kFs) {
      ++fsEchoes;
    } else if (c == kEtx) {
      if (!inFormat_ || current_.count == 0) {
        refusals.push_back("ETX without a print command");
        etxAlone_ = !inFormat_;
      } else {
        for (const LabellerField& f : current_.fields)
          for (std::size_t at = f.data.find("{="); at != std::string::npos; at = f.data.find("{=", at + 2))
            if (at + 2 < f.data.size() && !current_.variables.count(f.data[at + 2]))
              refusals.push_back("variable without data: " + f.data);
        printed.push_back(current_);
        kept_ = current_;
      }
      LabellerLabel next;
      // the job header stays with the job
      next.header = current_.header;
      current_ = next;
      inFormat_ = false;
      readyGiven_ = false;
    } else {
      refusals.push_back("stray byte " + std::to_string(int(static_cast<unsigned char>(c))));
    }
  }
  return out;
}

}  // namespace testsupport
