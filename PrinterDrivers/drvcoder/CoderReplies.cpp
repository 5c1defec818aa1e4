#include "PrinterDrivers/drvcoder/CoderReplies.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvcoder/CoderLink.h"
#include "PrinterDrivers/framework/ServerCodes.h"

namespace {

constexpr int kReplyEsc = 0x1B;
constexpr std::size_t kConfigBytes = 8, kTypeReplyBytes = 6, kSwitchReplyBytes = 5, kModelReplyBytes = 79;
constexpr std::size_t kModelTextFrom = 4, kPasswordBytes = 10, kHistoryEntries = 15;
constexpr unsigned kSwitchDelayMs = 300;
constexpr int kCenturyFrom = 50;
constexpr int kTypeExtendedFrom = 10, kTypeModelTextFrom = 20;

bool AllDigits(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// One reply's fields read in turn off the line; the first shortfall or stray byte fails it.
class Fields {
 public:
  explicit Fields(CoderLink& l) : l_(l) {}
  bool ok = true;
  std::string Take(std::size_t n) {
    std::string out;
    if (ok && !l_.ReadBytes(&out, n)) ok = false;
    return ok ? out : std::string();
  }
  int Number(std::size_t n) {
    const std::string t = Take(n);
    if (!ok) return 0;
    if (!AllDigits(t)) {
      ok = false;
      return 0;
    }
    return std::stoi(t);
  }
  void Skip(std::size_t n) { Take(n); }

 private:
  CoderLink& l_;
};

int FromDigits(std::string_view t, bool* ok) {
  if (!AllDigits(t)) {
    *ok = false;
    return 0;
  }
  return std::stoi(std::string(t));
}

bool Configuration(CoderLink& l, CoderReplyValues& v, const std::function<bool(std::string_view)>& query) {
  v.longForm = false;
  v.printerType = 0;
  std::string bytes;
  if (!l.ReadBytes(&bytes, kConfigBytes)) return false;
  const int ninth = l.ReadByte();
  bool ok = true;
  if (ninth >= 0) {
    bytes += char(ninth);
    v.longForm = true;
    v.speed = FromDigits(std::string_view(bytes).substr(0, 3), &ok);
    v.density = FromDigits(std::string_view(bytes).substr(3, 2), &ok);
    v.resistance = FromDigits(std::string_view(bytes).substr(5, 4), &ok);
  } else {
    v.speed = FromDigits(std::string_view(bytes).substr(0, 3), &ok);
    v.density = FromDigits(std::string_view(bytes).substr(3, 3), &ok);
    v.third = FromDigits(std::string_view(bytes).substr(6, 2), &ok);
  }
  if (!ok) return false;
  std::string type;
  // a coder that does not tell its type is a plain one
  if (!query("ZRP") || !l.ReadFixedReply(&type, kTypeReplyBytes)) return true;
  const int t = FromDigits(std::string_view(type).substr(4, 2), &ok);
  if (!ok) return false;
  v.continuousMotion = v.extendedStatus = false;
  if (t >= kTypeModelTextFrom) {
    std::string model;
    if (query("R29") && l.ReadFramedReply(&model, kModelReplyBytes) && model.size() > kModelTextFrom)
      v.modelText = model.substr(kModelTextFrom);
    v.extendedStatus = true;
  } else if (t == 0 || t == 8 || t == 9) {
    v.printerType = 0;
    return true;
  } else {
    // 1, 2, 4, 6 plain; 3, 5, 7 continuous; from 10 extended, the odd ones continuous
    v.extendedStatus = t >= kTypeExtendedFrom;
    v.continuousMotion = t % 2 == 1 && (v.extendedStatus || t >= 3);
  }
  v.printerType = t;
  return true;
}

void Limits(Fields& f, CoderLink& l, CoderReplyValues& v, const std::function<bool(std::string_view)>& query) {
  if (v.longForm) {
    v.densityMin = f.Number(2);
    v.densityMax = f.Number(2);
    v.speedMin = f.Number(3);
    v.speedMax = f.Number(3);
    v.resistanceMin = f.Number(4);
    v.resistanceMax = f.Number(4);
    v.ribbonLength = f.Number(4);
    v.ribbonWarning = f.Number(2);
    v.dateOrder = f.Number(1);
    v.monthType = f.Number(1);
    v.language = f.Number(1);
    v.yearFormat = f.Number(1);
    v.lowByteValue = f.Number(4) & 0xFF;
  } else {
    v.densityMin = f.Number(3);
    v.densityMax = f.Number(3);
    v.speedMin = f.Number(3);
    v.speedMax = f.Number(3);
    v.shortValue1 = f.Number(2);
    v.shortValue2 = f.Number(2);
    v.ribbonLength = f.Number(4);
    v.ribbonWarning = f.Number(2);
    v.shortDigit = f.Number(1);
    v.dateOrder = f.Number(1);
    v.monthType = f.Number(1);
    v.language = f.Number(1);
  }
  if (!f.ok || v.printerType == 0) return;
  if (!v.continuousMotion || v.extendedStatus) {
    v.orientation = f.Number(1);
  } else {
    const std::string six = f.Take(6);
    if (f.ok) v.orientation = six[4] == '1' ? 1 : 0;
  }
  if (!f.ok || !v.extendedStatus) return;
  if (!query("R23")) {
    f.ok = false;
    return;
  }
  l.LineDelay(kSwitchDelayMs);
  std::string five;
  if (!l.ReadFixedReply(&five, kSwitchReplyBytes)) {
    f.ok = false;
    return;
  }
  v.orientation = five[4] - '0';
}

void Status(Fields& f, CoderLink& l, CoderReplyValues& v) {
  v.formatName = f.Take(10);
  v.version = f.Take(10);
  const std::string total = f.Take(5);
  if (!f.ok) return;
  if (total == "CONTI") {
    v.printTotal = kCoderContinuousTotal;
  } else {
    bool ok = true;
    v.printTotal = FromDigits(total, &ok);
    f.ok = ok;
  }
  v.printNumber = f.Number(5);
  v.ribbonCount = f.Number(v.longForm ? 4 : 5);
  v.speed = f.Number(3);
  if (v.longForm) {
    v.density = f.Number(2);
    v.resistance = f.Number(4);
    v.errorCode = f.Number(2);
    return;
  }
  v.density = f.Number(3);
  v.third = f.Number(2);
  v.errorCode = f.Number(2);
  if (!f.ok) return;
  const int more = l.ReadByte();
  v.orientation = more >= '0' && more <= '9' ? more - '0' : 0;
}

void Clock(Fields& f, CoderReplyValues& v) {
  CoderClock c;
  c.hour = f.Number(2);
  f.Skip(1);
  c.minute = f.Number(2);
  f.Skip(1);
  c.second = f.Number(2);
  c.day = f.Number(2);
  f.Skip(1);
  c.month = f.Number(2);
  f.Skip(1);
  const int yy = f.Number(2);
  c.year = yy < kCenturyFrom ? 2000 + yy : 1900 + yy;
  if (f.ok) v.clock = c;
}

void History(CoderLink& l, CoderReplyValues& v, bool* ok) {
  v.history.clear();
  for (std::size_t n = 1; n <= kHistoryEntries; ++n) {
    std::string entry;
    // the list ends at the first entry that does not come
    if (!l.ReadBytes(&entry, 14)) return;
    const std::string_view e(entry);
    const int first = FromDigits(e.substr(0, 4), ok), second = FromDigits(e.substr(10, 4), ok);
    if (!*ok) return;
    char line[64];
    std::snprintf(line, sizeof line, "%02zu:  %04u   %s    %04u\r\n", n, unsigned(first), entry.substr(4, 6).c_str(),
                  unsigned(second));
    v.history += line;
  }
}

}  // namespace

bool CoderReplyValues::PasswordIsUpperCased(std::string_view upper) const {
  if (!passwordRead_) return false;
  std::size_t end = password_.size();
  while (end > 0 && password_[end - 1] == ' ') --end;
  if (upper.size() != end || end == 0) return false;
  for (std::size_t i = 0; i < end; ++i)
    if (std::toupper(static_cast<unsigned char>(password_[i])) != static_cast<unsigned char>(upper[i])) return false;
  return true;
}

void CoderReplyValues::ForgetPassword() {
  std::fill(password_.begin(), password_.end(), '\0');
  password_.clear();
  passwordRead_ = false;
}

std::string SwapCoderNibbles(std::string_view field) {
  std::string out;
  for (char c : field) {
    const auto b = static_cast<unsigned char>(c);
    out += char(((b & 0x0F) << 4) | (b >> 4));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool ReadCoderReply(CoderLink& l, int type, CoderReplyValues& v, const std::function<bool(std::string_view)>& query) {
  for (;;) {
    const int b = l.ReadByte();
    if (b < 0) return false;
    if (b == kReplyEsc) break;
  }
  std::string ok;
  if (!l.ReadBytes(&ok, 3) || ok != "ZOK") return false;
  Fields f(l);
  switch (type) {
    case kCoderReplyStart:
    case kCoderReplyStartQuiet:
      return Configuration(l, v, query);
    case kCoderReplyConfig:
      v.speed = f.Number(3);
      if (v.longForm) {
        v.density = f.Number(2);
        v.resistance = f.Number(4);
      } else {
        v.density = f.Number(3);
        v.third = f.Number(2);
      }
      return f.ok;
    case kCoderReplyLimits:
      Limits(f, l, v, query);
      return f.ok;
    case kCoderReplyStatus:
      Status(f, l, v);
      return f.ok;
    case kCoderReplyMaintenance:
      v.maintenance = f.Number(6);
      return f.ok;
    case kCoderReplyClock:
      Clock(f, v);
      return f.ok;
    case kCoderReplyPassword: {
      std::string field = f.Take(kPasswordBytes);
      if (!f.ok) return false;
      v.ForgetPassword();
      v.password_ = SwapCoderNibbles(field);
      std::fill(field.begin(), field.end(), '\0');
      v.passwordRead_ = true;
      return true;
    }
    case kCoderReplyHistory: {
      bool fine = true;
      History(l, v, &fine);
      return fine;
    }
    default:
      return true;
  }
}

int CoderSpeedToUser(int value, bool longForm) { return longForm ? value * 20 + 60 : value * 5 + 40; }
int CoderDensityToUser(int value, bool longForm) { return longForm ? value : (value + 3) * 50; }

int CoderEngineStatus(int code) {
  struct Row {
    int from, to, status;
  };
  static constexpr Row kRows[] = {{0, 0, 0}, {1, 1, 4}, {2, 2, 8}, {3, 3, 5}, {4, 7, 20},
                                  {8, 8, 21}, {9, 9, 20}, {10, 14, 22}, {18, 18, 20}};
  for (const Row& r : kRows)
    if (code >= r.from && code <= r.to) return r.status;
  return 1;
}

int CountConfiguredCoderPorts(const std::vector<std::string>& drivers, const std::function<int(char* block)>& ask,
                              std::vector<std::string>* listed) {
  constexpr std::size_t kMostDrivers = 5;
  std::vector<char> block(kPrinterPortsBytes, 0);
  std::size_t at = 0;
  for (std::size_t i = 0; i < drivers.size() && i < kMostDrivers; ++i) {
    const std::string& name = drivers[i];
    if (name.empty() || at + name.size() + 2 > block.size()) break;
    std::copy(name.begin(), name.end(), block.begin() + std::ptrdiff_t(at));
    at += name.size() + 1;
  }
  const int count = ask ? ask(block.data()) : 0;
  if (count < 1) return count;
  // the answer: the ports, each ended, an empty one last
  std::vector<std::string> ports;
  for (std::size_t p = 0; p < block.size() && block[p] && int(ports.size()) < count;) {
    const std::string port(block.data() + p, strnlen(block.data() + p, block.size() - p));
    ports.push_back(port);
    p += port.size() + 1;
  }
  if (listed) *listed = ports;
  if (count == 1) return 1;
  const bool allSame = !ports.empty() && std::all_of(ports.begin(), ports.end(), [&](const std::string& q) { return q == ports[0]; });
  return allSame ? 1 : count;
}
