#include "testsupport/etipack/LabellerModel.h"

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

}  // namespace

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
  if (text == "^6" || text == "=13,0" || text == "/") {
    if (!readyGiven_) return refuse("before the ready handshake");
    if (text == "^6") {
      inFormat_ = true;
      current_.counters.clear();
      current_.dateOffsets.clear();
    } else if (!inFormat_)
      return refuse("outside a format");
    current_.commands.push_back(text);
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
    current_.counters[parts[0][0] - '0'] = text.substr(2);
    return {};
  }
  if (text[0] == '=') {
    if (!isNumber(std::string_view(text).substr(3), true)) return refuse("malformed date offset");
    current_.dateOffsets[text[1] - '0'] = std::stoi(text.substr(3));
    return {};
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
  return {};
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
        printed.push_back(current_);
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
