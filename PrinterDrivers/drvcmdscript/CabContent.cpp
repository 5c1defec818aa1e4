#include "PrinterDrivers/drvcmdscript/CabContent.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/shared/FieldTexts.h"

namespace {

constexpr int kMaxItems = 40;

enum class OffsetKind { None, Days, Months, Years, NotConvertible };

struct Placeholder {
  int kind;
  const char* name;
  OffsetKind offset;
};

// The escape kinds the printer has a placeholder for; any other kind makes the content
// the engine's to expand.
constexpr Placeholder kPlaceholders[] = {
    {0, "YY", OffsetKind::Years},      {1, "MONTH02", OffsetKind::Months}, {2, "DAY02", OffsetKind::Days},
    {3, "H024", OffsetKind::None},     {4, "MIN", OffsetKind::None},       {5, "SEC", OffsetKind::None},
    {6, "DOFY", OffsetKind::Days},     {7, "YYYY", OffsetKind::Years},     {8, "mon", OffsetKind::Months},
    {10, "wday3", OffsetKind::Days},   {11, "wday2", OffsetKind::Days},    {12, "WEEK02", OffsetKind::None},
    {15, "month", OffsetKind::Months}, {16, "wday", OffsetKind::Days},     {18, "DAY", OffsetKind::Days},
    {19, "WEEK", OffsetKind::None},    {20, "MONTH", OffsetKind::Months},
};
constexpr int kSecondsKind = 17;

const Placeholder* PlaceholderOf(int kind) {
  for (const Placeholder& p : kPlaceholders)
    if (p.kind == kind) return &p;
  return nullptr;
}

int StartValue(std::string_view digits) {
  std::size_t i = digits.starts_with('-') ? 1 : 0;
  if (i == digits.size()) return 0;
  for (std::size_t k = i; k < digits.size(); ++k)
    if (digits[k] < '0' || digits[k] > '9') return 0;
  return int(std::strtol(std::string(digits).c_str(), nullptr, 10));
}

}  // namespace

bool CabDataSafe(std::string_view data) { return data.find_first_of(std::string_view(";\r\n\0[", 5)) == std::string_view::npos; }

std::string CabGs1Content(std::string_view data) {
  std::string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c == kEngineFnc1) {
      if (!out.empty()) out += kCabFnc1;
    } else if (c < 128) {
      out += char(c);
    }
  }
  return out;
}

std::string CabCounterContent(std::string_view data, std::string_view pattern, PrnWord firstWord, PrnWord secondWord) {
  const std::string d(data), p(pattern);
  MarkedRun run;
  if (!ExtractMarkedRun('^', &run, d.c_str(), p.c_str()) || run.first < 0 || run.last >= int(d.size()))
    return d;
  char placeholder[96];
  std::snprintf(placeholder, sizeof placeholder, "[SER:%d,%d,%d][D:%d,0]", StartValue(run.text), int(secondWord),
                int(firstWord), run.length);
  return d.substr(0, std::size_t(run.first)) + placeholder + d.substr(std::size_t(run.last) + 1);
}

bool CabHasEscapes(std::string_view content) { return content.find("<<") != std::string_view::npos; }

std::optional<std::string> CabDatePlaceholders(std::string_view content) {
  const std::string text(content);
  DriverEscapeItem items[kMaxItems];
  int dates = 0, offsetFlag = 0;
  const int count = ParseDriverEscapes(text.c_str(), items, kMaxItems, &dates, &offsetFlag);
  if (count <= 0) return std::nullopt;
  if (items[0].argument[0]) return std::nullopt;
  int days = 0, months = 0, years = 0, offsets = 0;
  for (int i = 0; i < count; ++i) {
    const DriverEscapeItem& item = items[i];
    if (item.kind < 0) continue;
    if (item.kind == kSecondsKind) return std::nullopt;
    const Placeholder* p = PlaceholderOf(item.kind);
    if (!p) return std::nullopt;
    if (item.offset == 0) continue;
    if (p->offset == OffsetKind::None || item.offset < 0 || ++offsets > 1) return std::nullopt;
    (p->offset == OffsetKind::Days ? days : p->offset == OffsetKind::Months ? months : years) = item.offset;
  }
  char suffix[48] = "";
  if (offsets) std::snprintf(suffix, sizeof suffix, ":+%02d,+%02d,+%02d", days, months, years);
  std::string out;
  for (int i = 0; i < count; ++i) {
    const DriverEscapeItem& item = items[i];
    if (item.kind < 0) {
      out += item.text;
      continue;
    }
    const Placeholder* p = PlaceholderOf(item.kind);
    out += "[";
    out += p->name;
    if (p->offset != OffsetKind::None) out += suffix;
    out += "]";
  }
  return out;
}
