#include "tools/etipackutil/core/LabellerCommands.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace etipack {
namespace {

// Like the C library's atol on an answer: leading blanks and a sign, digits up to the first other character.
long Number(std::string_view t) { return std::strtol(std::string(t).c_str(), nullptr, 10); }

std::string Printf(const char* format, long long a, long long b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

constexpr char kRegisterDigits[] = {'0', '1', '2', '3', '5', '6', '7'};

std::optional<std::string> RegisterCommand(int reg, int value) {
  if (value < 0 || value > 9) return std::nullopt;
  return Printf(">E00%lld00%lld", reg, value);
}

std::optional<std::string> CountCommand(char letter, long long value) {
  if (value < 0 || value > 999999) return std::nullopt;
  return std::string(">") + letter + Printf("%06lld", value);
}

}  // namespace

std::optional<std::string> ValueCommand(char letter, std::string_view subAddress, int value) {
  std::string sub(subAddress);
  if (sub.size() < 2) sub = "00";
  const int limit = sub.size() == 3 ? 999 : 9999;
  if (value < 0 || value > limit) return std::nullopt;
  std::string digits = Printf("%04lld", value);
  if (sub.size() == 3) digits.erase(0, 1);
  return std::string(">") + letter + sub + digits;
}

std::optional<std::string> TimerCommand(int timer, std::int64_t milliseconds) {
  if (timer < 0 || timer > 7 || milliseconds < 0 || milliseconds > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return Printf(">T0%lld%04lld", timer, milliseconds);
}

std::string AlarmEnableCommand(int group, const PrinterRecord& r) {
  std::string c = Printf(">b0%lld", group);
  for (int bit = 3; bit >= 0; --bit) c += r.alarmEnable[std::size_t(group * 4 + bit)] ? '1' : '0';
  return c;
}

std::string AlarmResetCommand(int group, int bit) {
  static constexpr int kBitValue[] = {1, 10, 100, 1000};
  return Printf(">a%02lld%04lld", group, kBitValue[bit & 3]);
}

std::optional<std::string> LabellerCommands::Ask(std::string_view query, unsigned timeoutMs) {
  if (!link_.SendCommand(query)) return std::nullopt;
  return link_.ReadAnswerLine(timeoutMs);
}

bool LabellerCommands::ReadModes(PrinterRecord& r, bool all) {
  const auto e = Ask("?E", link_.Timings().dataTimeout);
  if (!e) return false;
  if (e->size() != 6) return true;
  r.operationMode = (*e)[0] - '0';
  r.foilSaver = (*e)[1] - '0';
  if (all) {
    r.stopMode = (*e)[2] - '0';
    r.consent = (*e)[3] - '0';
    r.guillotine = (*e)[5] - '0';
  }
  return true;
}

bool LabellerCommands::ReadPrinterSettings(PrinterRecord& r) {
  const unsigned t = link_.Timings().dataTimeout;
  if (!ReadModes(r, true)) return false;
  for (int* field : {&r.batchMode, &r.applicatorMode}) {
    auto a = Ask(field == &r.batchMode ? "?E06" : "?E07", t);
    if (!a) return false;
    if (a->size() == 6) *field = (*a)[5] - '0';
  }
  for (int i = 0; i < 8; ++i) {
    auto a = Ask(Printf("?T0%lld", i), t);
    if (!a) return false;
    if (a->size() == 6) r.timer[std::size_t(i)] = std::int32_t(Number(a->substr(2)));
  }
  for (int i = 0; i < 5; ++i) {
    auto a = Ask(Printf("?I0%lld", i), t);
    if (!a) return false;
    if (a->size() == 6) r.triggerMode[std::size_t(i)] = (*a)[5] - '0';
  }
  auto m = Ask("?M", t);
  if (!m) return false;
  r.labelsBetweenCut = std::uint32_t(Number(m->size() > 2 ? m->substr(2) : std::string()));
  if (auto a = Ask("?e00", t); a && a->size() == 6) r.continuousMonitor = (*a)[2] == '1';
  return true;
}

bool LabellerCommands::ReadWorkingParameters(PrinterRecord& r) {
  const unsigned t = link_.Timings().dataTimeout;
  if (!ReadModes(r, false)) return false;
  auto m = Ask("?M", t);
  if (!m) return false;
  r.labelsBetweenCut = std::uint32_t(Number(m->size() > 2 ? m->substr(2) : std::string()));
  auto t1 = Ask("?t", t);
  if (!t1) return false;
  if (t1->size() == 6) {
    r.energy[0] = int(Number(*t1)) / 1000;
    r.energy[1] = int(Number(*t1)) % 1000;
  }
  auto t2 = link_.ReadAnswerLine(t);
  if (!t2) return false;
  if (t2->size() == 6) {
    r.energy[2] = int(Number(*t2)) / 1000;
    r.energy[3] = int(Number(*t2)) % 1000;
  }
  const std::pair<char, int*> values[] = {{'s', &r.speed},   {'Z', &r.printLength}, {'P', &r.paperLength},
                                          {'F', &r.continuousLength}, {'X', &r.xOffset}, {'Y', &r.yOffset},
                                          {'A', &r.gap}};
  for (const auto& [letter, field] : values) {
    auto a = Ask(std::string("?") + letter, t);
    if (!a || a->size() != 6) return false;
    *field = int(Number(*a));
  }
  return true;
}

bool LabellerCommands::ReadCountersAndAlarmMasks(PrinterRecord& r, bool withFirmware) {
  link_.DiscardWaiting(79);
  if (withFirmware) {
    auto first = Ask("?v", link_.Timings().dataTimeout);
    if (!first) return false;
    std::string firmware = *first;
    for (int i = 0; i < 2; ++i) {
      auto more = link_.ReadAnswerLine(link_.Timings().dataTimeout);
      if (!more) break;
      firmware += "-" + *more;
    }
    r.firmware = firmware;
  }
  const unsigned t = link_.Timings().statusDataTimeout;
  auto n = Ask("?N", t);
  if (!n) return false;
  if (n->size() == 6) r.toPrint = std::int32_t(Number(*n));
  auto p = Ask("?n", t);
  if (!p) return false;
  if (p->size() == 6) r.printed = std::uint32_t(Number(*p));
  for (int g = 0; g < 4; ++g) {
    auto b = Ask(Printf("?b0%lld", g), t);
    if (!b) return false;
    if (b->size() != 6) continue;
    for (int bit = 0; bit < 4; ++bit) r.alarmEnable[std::size_t(g * 4 + bit)] = (*b)[std::size_t(5 - bit)] == '1';
  }
  return true;
}

namespace {

// Sends every command in order; a value out of range stops before anything goes out.
SendResult SendAll(LabellerLink& link, const std::vector<std::optional<std::string>>& commands) {
  for (const auto& c : commands)
    if (!c) return SendResult::kOutOfRange;
  for (const auto& c : commands)
    if (!link.SendCommand(*c)) return SendResult::kLinkError;
  return SendResult::kSent;
}

}  // namespace

SendResult LabellerCommands::SendConfiguration(const PrinterRecord& r, bool builtInWindow) {
  std::vector<std::optional<std::string>> c = {RegisterCommand(0, r.operationMode), RegisterCommand(1, r.foilSaver)};
  if (builtInWindow) {
    const int values[] = {r.stopMode, r.consent, r.guillotine, r.batchMode, r.applicatorMode};
    for (std::size_t i = 0; i < std::size(values); ++i) c.push_back(RegisterCommand(kRegisterDigits[i + 2] - '0', values[i]));
    for (int i = 0; i < 8; ++i) c.push_back(TimerCommand(i, r.timer[std::size_t(i)]));
    for (int i = 0; i < 5; ++i) {
      const int mode = r.triggerMode[std::size_t(i)];
      c.push_back(mode >= 0 && mode <= 3 ? std::optional(Printf(">I00%lld00%lld", i, mode)) : std::nullopt);
    }
  }
  c.push_back(r.labelsBetweenCut <= 9999 ? std::optional(Printf(">M00%04lld", r.labelsBetweenCut)) : std::nullopt);
  if (builtInWindow && r.sendClockCommands) c.push_back(std::string(r.clockEnabled ? ">R10" : ">R11"));
  if (const SendResult s = SendAll(link_, c); s != SendResult::kSent) return s;
  if (!builtInWindow) return SendResult::kSent;
  auto e = Ask("?e00", link_.Timings().dataTimeout);
  if (link_.LinkError()) return SendResult::kLinkError;
  if (e && e->size() == 6) {
    (*e)[2] = r.continuousMonitor ? '1' : '0';
    if (!link_.SendCommand(">e" + *e)) return SendResult::kLinkError;
  }
  return SendResult::kSent;
}

SendResult LabellerCommands::SendWorkingParameters(const PrinterRecord& r, bool withMode) {
  std::vector<std::optional<std::string>> c;
  if (withMode) {
    c = {RegisterCommand(0, r.operationMode), RegisterCommand(1, r.foilSaver),
         r.labelsBetweenCut <= 9999 ? std::optional(Printf(">M00%04lld", r.labelsBetweenCut)) : std::nullopt};
  }
  static constexpr const char* kEnergySub[] = {"000", "001", "002", "003"};
  for (int i = 0; i < 4; ++i) {
    c.push_back(ValueCommand('t', kEnergySub[i], r.energy[std::size_t(i)]));
  }
  const std::pair<char, int> values[] = {{'s', r.speed},   {'F', r.continuousLength}, {'P', r.paperLength},
                                         {'Z', r.printLength}, {'X', r.xOffset},    {'Y', r.yOffset},
                                         {'A', r.gap}};
  for (const auto& [letter, value] : values) c.push_back(ValueCommand(letter, "00", value));
  return SendAll(link_, c);
}

SendResult LabellerCommands::SendCountersAndAlarmMasks(const PrinterRecord& r) {
  std::vector<std::optional<std::string>> c = {CountCommand('N', r.toPrint), CountCommand('n', r.printed)};
  for (int g = 0; g < 4; ++g) c.push_back(AlarmEnableCommand(g, r));
  return SendAll(link_, c);
}

}  // namespace etipack
