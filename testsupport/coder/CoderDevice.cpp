#include "testsupport/coder/CoderDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {

constexpr char kDeviceEsc = '\x1B';
constexpr std::size_t kDeviceFrameHeader = 8, kDevicePasswordBytes = 10;
constexpr int kDeviceExtendedFrom = 10, kDeviceModelTextFrom = 20;
const char* const kQueries[] = {"ZRC", "ZRP", "ZRS", "ZRE", "ZRT", "ZRM", "ZRB", "ZRI", "ZRG", "R23", "R29", "R32"};
constexpr std::size_t kDevicePasswordCommand = 2 + kDevicePasswordBytes;  // "ZB" and ten characters
constexpr std::size_t kDeviceClockCommand = 2 + 12;                       // "ZT" and six pairs of digits

// The set commands: the name, its digit count, the value it sets and the range it takes
// (from the coder's limits where it has them).
struct SetCommand {
  const char* name;
  std::size_t digits;
  int CoderDeviceState::*field;
  int CoderDeviceState::*low;
  int CoderDeviceState::*high;
  int lowest, highest;
};
const SetCommand kSetCommands[] = {
    {"D", 2, &CoderDeviceState::density, &CoderDeviceState::densityMin, &CoderDeviceState::densityMax, 0, 0},
    {"S", 3, &CoderDeviceState::speed, &CoderDeviceState::speedMin, &CoderDeviceState::speedMax, 0, 0},
    {"ZU", 1, &CoderDeviceState::language, nullptr, nullptr, 1, 7},
    {"ZW", 2, &CoderDeviceState::ribbonWarning, nullptr, nullptr, 0, 99},
    {"ZF", 1, &CoderDeviceState::orientation, nullptr, nullptr, 1, 4},
    {"ZN", 4, &CoderDeviceState::headSerial, nullptr, nullptr, 0, 9999},
    {"X08", 1, &CoderDeviceState::signalEdge, nullptr, nullptr, 0, 1},
    {"X14", 1, &CoderDeviceState::signalOff, nullptr, nullptr, 0, 1},
    {"P", 4, &CoderDeviceState::resistance, &CoderDeviceState::resistanceMin, &CoderDeviceState::resistanceMax, 0, 0},
    {"ZG", 4, &CoderDeviceState::printDelay, nullptr, nullptr, 0, 2000},
    {"ZP", 1, &CoderDeviceState::printSignal, nullptr, nullptr, 0, 1},
    {"ZE", 1, &CoderDeviceState::printEnable, nullptr, nullptr, 0, 1},
    {"ZC", 1, &CoderDeviceState::dateOrder, nullptr, nullptr, 0, 2},
    {"ZY", 1, &CoderDeviceState::monthType, nullptr, nullptr, 1, 4},
    {"ZD", 1, &CoderDeviceState::yearFormat, nullptr, nullptr, 0, 1},
    // the limits as the service sets them, in the user's numbers; the longer forms first
    {"ZIP", 4, &CoderDeviceState::setResistanceMin, nullptr, nullptr, 0, 9999},
    {"ZAP", 4, &CoderDeviceState::setResistanceMax, nullptr, nullptr, 0, 9999},
    {"ZID", 3, &CoderDeviceState::setDensityMin, nullptr, nullptr, 0, 999},
    {"ZAD", 3, &CoderDeviceState::setDensityMax, nullptr, nullptr, 0, 999},
    {"ZID", 2, &CoderDeviceState::setDensityMin, nullptr, nullptr, 0, 99},
    {"ZAD", 2, &CoderDeviceState::setDensityMax, nullptr, nullptr, 0, 99},
    {"ZIS", 3, &CoderDeviceState::setSpeedMin, nullptr, nullptr, 0, 999},
    {"ZAS", 3, &CoderDeviceState::setSpeedMax, nullptr, nullptr, 0, 999},
};

const SetCommand* SetCommandOf(std::string_view query) {
  for (const SetCommand& c : kSetCommands) {
    const std::size_t n = std::strlen(c.name);
    if (query.size() != n + c.digits || query.substr(0, n) != c.name) continue;
    if (std::all_of(query.begin() + std::ptrdiff_t(n), query.end(), [](char d) { return std::isdigit(static_cast<unsigned char>(d)); }))
      return &c;
  }
  return nullptr;
}

std::string DeviceDigits(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return std::string(text).substr(0, std::size_t(width));
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

bool ContinuousMotion(const CoderDeviceState& s) {
  const int t = s.printerType;
  return t >= 3 && t < kDeviceModelTextFrom && t % 2 == 1 && t != 9;
}
bool Extended(const CoderDeviceState& s) { return s.printerType >= kDeviceExtendedFrom; }
bool TypeKnown(const CoderDeviceState& s) {
  return s.answersType && s.printerType != 0 && s.printerType != 8 && s.printerType != 9;
}

std::string Frame(const std::string& payload) { return "~0" + DeviceDigits(int(payload.size()), 6) + payload; }

std::string Limits(const CoderDeviceState& s) {
  std::string r;
  if (s.longForm) {
    r = DeviceDigits(s.densityMin, 2) + DeviceDigits(s.densityMax, 2) + DeviceDigits(s.speedMin, 3) + DeviceDigits(s.speedMax, 3) +
        DeviceDigits(s.resistanceMin, 4) + DeviceDigits(s.resistanceMax, 4) + DeviceDigits(s.ribbonLength, 4) +
        DeviceDigits(s.ribbonWarning, 2) + DeviceDigits(s.dateOrder, 1) + DeviceDigits(s.monthType, 1) + DeviceDigits(s.language, 1) +
        DeviceDigits(s.yearFormat, 1) + DeviceDigits(s.fourDigitValue, 4);
  } else {
    r = DeviceDigits(s.densityMin, 3) + DeviceDigits(s.densityMax, 3) + DeviceDigits(s.speedMin, 3) + DeviceDigits(s.speedMax, 3) +
        DeviceDigits(s.shortValue1, 2) + DeviceDigits(s.shortValue2, 2) + DeviceDigits(s.ribbonLength, 4) + DeviceDigits(s.ribbonWarning, 2) +
        DeviceDigits(s.shortDigit, 1) + DeviceDigits(s.dateOrder, 1) + DeviceDigits(s.monthType, 1) + DeviceDigits(s.language, 1);
  }
  if (TypeKnown(s)) {
    if (!ContinuousMotion(s) || Extended(s))
      r += DeviceDigits(s.orientation, 1);
    else
      r += "0000" + DeviceDigits(s.orientation ? 1 : 0, 1) + "0";
  }
  return r;
}

std::string Status(const CoderDeviceState& s) {
  std::string r = Padded(s.formatName, 10) + Padded(s.version, 10) +
                  (s.continuous ? std::string("CONTI") : DeviceDigits(s.printTotal, 5)) + DeviceDigits(s.printNumber, 5) +
                  DeviceDigits(s.ribbonCount, s.longForm ? 4 : 5) + DeviceDigits(s.speed, 3);
  if (s.longForm) return r + DeviceDigits(s.density, 2) + DeviceDigits(s.resistance, 4) + DeviceDigits(s.errorCode, 2);
  return r + DeviceDigits(s.density, 3) + DeviceDigits(s.third, 2) + DeviceDigits(s.errorCode, 2) + DeviceDigits(s.orientation, 1);
}

std::string Swapped(const std::string& password) {
  std::string out;
  for (char c : Padded(password, kDevicePasswordBytes)) {
    const auto b = static_cast<unsigned char>(c);
    out += char(((b & 0x0F) << 4) | (b >> 4));
  }
  return out;
}

}  // namespace

std::string CoderDeviceAnswer(CoderDeviceState& s, std::string_view query, bool framed) {
  s.queries.emplace_back(query);
  const std::string ok = std::string(1, kDeviceEsc) + "ZOK";
  std::string reply;
  if (query == "ZRC") {
    if (!s.answersConfig) return {};
    reply = ok + DeviceDigits(s.speed, 3) +
            (s.longForm ? DeviceDigits(s.density, 2) + DeviceDigits(s.resistance, 4) : DeviceDigits(s.density, 3) + DeviceDigits(s.third, 2));
  } else if (query == "ZRP") {
    if (!s.answersType) return {};
    reply = ok + DeviceDigits(s.printerType, 2);
  } else if (query == "R29") {
    // read as a framed reply of its own length
    return Frame(ok + s.modelText);
  } else if (query == "R23") {
    reply = ok + DeviceDigits(s.switchValue, 1);
  } else if (query == "ZRE") {
    reply = ok + Limits(s);
  } else if (query == "ZRS") {
    reply = ok + Status(s);
  } else if (query == "ZRM") {
    reply = ok + DeviceDigits(s.maintenance, 6);
  } else if (query == "ZRT") {
    reply = ok + s.clock;
  } else if (query == "ZRB") {
    reply = ok + Swapped(s.password);
  } else if (query == "ZRI") {
    reply = ok;
    for (const CoderHistoryEntry& e : s.history)
      reply += DeviceDigits(e.resistance, 4) + Padded(e.date, 6) + DeviceDigits(e.serial, 4);
  } else if (query == "ZM") {
    s.maintenance = 0;
    return {};
  } else if (query == "ZQ") {
    s.printNumber = 0;
    return {};
  } else if (query.substr(0, 2) == "ZT" && (query.size() == kDeviceClockCommand || query.size() == kDeviceClockCommand + 1)) {
    // hour, minute, second, day, month, year, and the weekday when the coder tells its type
    const std::string d(query.substr(2));
    s.clock = d.substr(0, 2) + ":" + d.substr(2, 2) + ":" + d.substr(4, 2) + d.substr(6, 2) + "/" + d.substr(8, 2) + "/" +
              d.substr(10, 2);
    s.weekday = d.size() > 12 ? d[12] - '0' : 0;
    return {};
  } else if (query == "R32") {
    reply = ok + DeviceDigits(s.signalOff, 1);
  } else if (query == "ZRG") {
    reply = ok + DeviceDigits(s.printDelay, 4);
  } else if (query.size() == kDevicePasswordCommand && query.substr(0, 2) == "ZB") {
    std::string password(query.substr(2));
    while (!password.empty() && password.back() == ' ') password.pop_back();
    s.password = password;
    return {};
  } else if (query.substr(0, 2) == "ZL") {
    s.ribbonLength = std::stoi(std::string(query.substr(2)));
    return {};
  } else if (const SetCommand* set = SetCommandOf(query)) {
    // a value outside the coder's limits is refused and changes nothing
    const int value = std::stoi(std::string(query.substr(std::strlen(set->name))));
    const int low = set->low ? s.*(set->low) : set->lowest, high = set->high ? s.*(set->high) : set->highest;
    if (value < low || value > high)
      s.refused.emplace_back(query);
    else
      s.*(set->field) = value;
    return {};
  } else {
    s.refused.emplace_back(query);
    return {};
  }
  return framed || s.frameReplies ? Frame(reply) : reply;
}

std::vector<CoderQueryScanner::Found> CoderQueryScanner::Scan(std::string_view bytes) {
  pending.append(bytes);
  std::vector<Found> found;
  std::size_t keepFrom = pending.size(), answered = 0;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i] != kDeviceEsc) continue;
    const std::string_view rest = std::string_view(pending).substr(i + 1);
    std::string name;
    for (const char* q : kQueries)
      if (rest.substr(0, 3) == q) name = q;
    if (rest.size() >= 6 && rest.substr(0, 2) == "ZL" && std::isdigit(static_cast<unsigned char>(rest[2])) &&
        std::isdigit(static_cast<unsigned char>(rest[5])))
      name = std::string(rest.substr(0, 6));
    if (name.empty() && rest.size() >= kDevicePasswordCommand && rest.substr(0, 2) == "ZB")
      name = std::string(rest.substr(0, kDevicePasswordCommand));
    if (name.empty() && (rest.substr(0, 2) == "ZQ" || rest.substr(0, 2) == "ZM")) name = std::string(rest.substr(0, 2));
    if (name.empty() && rest.substr(0, 2) == "ZT") {
      std::size_t digits = 0;
      while (2 + digits < rest.size() && digits < 13 && std::isdigit(static_cast<unsigned char>(rest[2 + digits]))) ++digits;
      if (digits == 12 || digits == 13) name = std::string(rest.substr(0, 2 + digits));
    }
    for (const SetCommand& c : kSetCommands) {
      const std::size_t n = std::strlen(c.name) + c.digits;
      if (name.empty() && rest.size() >= n && SetCommandOf(rest.substr(0, n))) name = std::string(rest.substr(0, n));
    }
    if (name.empty()) {
      // a query cut short waits for the rest of its bytes
      if (rest.size() < 6) {
        keepFrom = std::max(i >= kDeviceFrameHeader ? i - kDeviceFrameHeader : 0, answered);
        break;
      }
      continue;
    }
    const bool framed = i >= kDeviceFrameHeader && pending[i - kDeviceFrameHeader] == '~' && pending[i - kDeviceFrameHeader + 1] == '0';
    found.push_back({name, framed});
    i += name.size();
    answered = i + 1;
  }
  pending.erase(0, keepFrom);
  return found;
}

}  // namespace testsupport
