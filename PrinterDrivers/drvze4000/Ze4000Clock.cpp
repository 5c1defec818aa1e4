// Date and time placeholders of field data as the printer's own clock commands.
#include <algorithm>
#include <optional>

#include "PrinterDrivers/drvze4000/Ze4000Commands.h"
#include "PrinterDrivers/framework/DriverEscapes.h"

namespace {

enum class Group { None, Year, Month, Day, Date, Time };

struct Element {
  const char* text;  // the printer's element
  Group group;       // whose offset the item carries
  bool time;
};

// By escape kind 0-23; a null text: no element of its own.
constexpr Element kElements[24] = {
    {"A:2", Group::Year, false},  {"M:2", Group::Month, false}, {"D:2", Group::Day, false},
    {"H:2", Group::Time, true},   {"M:2", Group::Time, true},   {nullptr, Group::None, false},
    {"J:3", Group::Day, false},   {"A:4", Group::Year, false},  {"M:3", Group::Month, false},
    {nullptr, Group::None, false}, {"L:3", Group::Day, false},  {nullptr, Group::Day, false},
    {"W:2", Group::Date, false},  {"L:1", Group::Date, false},  {"A:1", Group::Year, false},
    {"M:4", Group::Month, false}, {"L:4", Group::Day, false},   {nullptr, Group::None, false},
    {"D:1", Group::Day, false},   {"W:1", Group::Date, false},  {"M:1", Group::Month, false},
    {"J:2", Group::Date, false},  {"J:1", Group::Date, false},  {nullptr, Group::None, false},
};

bool Refused(int kind) { return kind == 5 || kind == 9 || kind == 17 || kind == 23; }
bool NeedsNoNegative(int kind) {
  for (int k : {0, 1, 7, 8, 14, 15, 20})
    if (kind == k) return true;
  return false;
}

const Element* ElementOf(const DriverEscapeItem& item) {
  if (item.kind < 0 || item.kind > 23 || !kElements[item.kind].text) return nullptr;
  return &kElements[item.kind];
}

// The literal between each two neighbouring elements of one kind, when they may share one
// command: each none or one literal of at most one character, all alike.
std::optional<std::string> SharedSeparator(const DriverEscapeItem* items, const std::vector<int>& at) {
  std::optional<std::string> separator;
  for (std::size_t k = 1; k < at.size(); ++k) {
    const int from = at[k - 1] + 1, to = at[k];
    std::string between;
    if (to - from > 1) return std::nullopt;
    if (to - from == 1) {
      if (items[from].kind != -1 || std::string_view(items[from].text).size() > 1) return std::nullopt;
      between = items[from].text;
    }
    if (separator && *separator != between) return std::nullopt;
    separator = between;
  }
  return separator.value_or("");
}

}  // namespace

bool Ze4000CheckClockItems(const DriverEscapeItem* items, int count) {
  int othersWithValue = 0;
  for (int i = 0; i < count; ++i) {
    const DriverEscapeItem& item = items[i];
    if (item.kind < -1 || item.kind > 23 || Refused(item.kind)) return false;
    if (item.kind == -1) continue;
    if (NeedsNoNegative(item.kind)) {
      if (item.offset < 0) return false;
    } else if (item.offset != 0) {
      if (item.offset < 0 || ++othersWithValue > 1) return false;
    }
  }
  return true;
}

Ze4000ClockData Ze4000ClockCommands(Ze4000Dialect dialect, const DriverEscapeItem* items, int count, int* dateNumber,
                                    int* timeNumber, std::string_view lineEnd) {
  int yearOffset = 0, monthOffset = 0, dayOffset = 0;
  bool timeFlag = false;
  std::vector<int> dates, times;
  for (int i = 0; i < count; ++i) {
    const DriverEscapeItem& item = items[i];
    if (item.kind < 0 || item.kind > 23) continue;
    const Element& e = kElements[item.kind];
    if (item.offset != 0) {
      if (e.group == Group::Year) yearOffset = item.offset;
      if (e.group == Group::Month) monthOffset = item.offset;
      if (e.group == Group::Day) dayOffset = item.offset;
      if (e.group == Group::Time) timeFlag = true;
    }
    if (e.text) (e.time ? times : dates).push_back(i);
  }
  const std::optional<std::string> dateSeparator = SharedSeparator(items, dates);
  const std::optional<std::string> timeSeparator = SharedSeparator(items, times);
  const std::string end(lineEnd);
  Ze4000ClockData out;
  const bool brace = dialect == Ze4000Dialect::Brace;
  const char* datePlaceholder = brace ? "[|d,%d|]" : "[|D,%d|]";
  // placeholders by item, and the literals dropped between combined elements
  std::vector<std::string> placeholder(static_cast<std::size_t>(count));
  std::vector<bool> dropped(std::size_t(count), false);
  auto dropBetween = [&](const std::vector<int>& at) {
    for (std::size_t k = 1; k < at.size(); ++k)
      for (int i = at[k - 1] + 1; i < at[k]; ++i) dropped[std::size_t(i)] = true;
  };
  std::string timeCommands, dateCommands;
  if (!times.empty()) {
    if (timeSeparator) {
      const int n = (*timeNumber)++;
      std::string c = Ze4000Format("W,%d,0,%s;", n, timeSeparator->c_str());
      for (std::size_t k = 0; k < times.size(); ++k) c += (k ? "," : "") + std::string(ElementOf(items[times[k]])->text);
      out.commands.push_back(c + end);
      placeholder[std::size_t(times.front())] = Ze4000Format("[|w,%d|]", n);
      dropBetween(times);
    } else {
      for (int i : times) {
        const int n = (*timeNumber)++;
        out.commands.push_back(Ze4000Format("W,%d,0,%s", n, ElementOf(items[i])->text) + end);
        placeholder[std::size_t(i)] = Ze4000Format("[|w,%d|]", n);
      }
    }
  }
  if (!dates.empty()) {
    if (dateSeparator) {
      const int n = (*dateNumber)++;
      std::string c = Ze4000Format("D,%d,%d,%d,%d,%d,0,%s;", n, dayOffset, monthOffset, yearOffset, timeFlag ? 1 : 0,
                                   dateSeparator->c_str());
      for (std::size_t k = 0; k < dates.size(); ++k) c += (k ? "," : "") + std::string(ElementOf(items[dates[k]])->text);
      out.commands.push_back(c + end);
      placeholder[std::size_t(dates.front())] = Ze4000Format(datePlaceholder, n);
      dropBetween(dates);
    } else {
      for (int i : dates) {
        const int n = (*dateNumber)++;
        out.commands.push_back(
            Ze4000Format("D,%d,0,0,%d,%d,0,%s", n, yearOffset, timeFlag ? 1 : 0, ElementOf(items[i])->text) + end);
        placeholder[std::size_t(i)] = Ze4000Format(datePlaceholder, n);
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    if (items[i].kind == -1) {
      if (!dropped[std::size_t(i)]) out.data += items[i].text;
    } else {
      out.data += placeholder[std::size_t(i)];
    }
  }
  return out;
}
