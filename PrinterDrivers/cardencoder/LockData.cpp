#include "PrinterDrivers/cardencoder/LockData.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/cardencoder/MadText.h"

namespace cardenc {

namespace {
// A placeholder asks for no more than a lock text can hold.
constexpr std::size_t kMaxPartLength = 1000;
}  // namespace

std::string ExtractLockCodePart(std::string_view inside, std::string_view lockCode) {
  const auto first = inside.find(',');
  if (first == std::string_view::npos) return {};
  const auto second = inside.find(',', first + 1);
  if (second == std::string_view::npos) return {};
  const std::size_t position = std::size_t(ParseDecimalDigits(inside.substr(first + 1, second - first - 1)));
  const std::size_t length = std::size_t(ParseDecimalDigits(inside.substr(second + 1)));
  if (length == 0 || length > kMaxPartLength) return {};
  std::string part = position < lockCode.size() ? std::string(lockCode.substr(position, length)) : std::string();
  part.resize(length, '0');
  return part;
}

std::optional<std::string> ExpandLockCodes(std::string_view lockCode, std::string_view text) {
  std::string_view work = text;
  if (!lockCode.empty()) {
    constexpr std::string_view kMarker = "ENDLOCKDATA:";
    const auto at = text.size() > 1 ? text.find(kMarker, 1) : std::string_view::npos;
    if (at == std::string_view::npos) return std::nullopt;
    work = text.substr(at + kMarker.size());
  }
  if (!FindMadText(work)) return std::nullopt;
  constexpr std::string_view kOpen = "$LOCKCODE{";
  std::string out;
  for (;;) {
    const auto at = work.find(kOpen);
    if (at == std::string_view::npos) break;
    const auto close = work.find('}', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string part = ExtractLockCodePart(work.substr(at + kOpen.size(), close - at - kOpen.size()), lockCode);
    if (part.empty()) return std::nullopt;
    out.append(work.substr(0, at));
    out += part;
    work.remove_prefix(close + 1);
  }
  out.append(work);
  return out;
}

namespace {

std::optional<std::string> ValueOf(std::string_view text, std::string_view key) {
  const std::string wanted = std::string(key) + ":";
  const auto at = text.find(wanted);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view value = text.substr(at + wanted.size());
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  value = value.substr(0, std::min(value.find_first_of("\r\n"), std::size_t(299)));
  return std::string(value);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

LockSystemCheck ParseLockSystemData(std::string_view text) {
  LockSystemCheck check;
  LockSystemRecord& r = check.record;
  struct Field {
    const char* key;
    std::string* out;
    std::size_t width;
  };
  const Field fields[] = {{"IP", &r.ip, 202},           {"FACILITYCODE", &r.facilityCode, 50},
                          {"CLIENTNAME", &r.clientName, 50}, {"CARDTYPE", &r.cardType, 20},
                          {"KEYTYPE", &r.keyType, 50},   {"KEYGROUP", &r.keyGroup, 50},
                          {"KEYCOMMANDS", &r.keyCommands, 10}, {"CABIN", &r.cabin, 50},
                          {"ID", &r.id, 100},            {"FNAME", &r.firstName, 100},
                          {"LNAME", &r.lastName, 100},   {"STARTDATE", &r.startDate, 50},
                          {"ENDDATE", &r.endDate, 50},   {"ACCESSPOINTS", &r.accessPoints, 600}};
  const auto system = ValueOf(text, "LOCKSYSTEM");
  check.found = system.has_value();
  if (system) {
    r.isVision = EqualsNoCase(*system, "vision");
    r.isVisionLine = EqualsNoCase(*system, "visionline");
  }
  for (const auto& f : fields)
    if (auto v = ValueOf(text, f.key)) *f.out = v->substr(0, f.width - 1);
  if (auto port = ValueOf(text, "PORT"); port && !port->empty()) {
    r.port = std::strtol(port->c_str(), nullptr, 10);
    r.hasPort = true;
  }
  if (!check.found) {
    check.complete = true;
    return check;
  }
  std::string missing;
  const auto add = [&](const char* item) { missing += (missing.empty() ? "Missing " : ", ") + std::string(item); };
  if (r.cabin.empty()) add("Cabin");
  if (r.startDate.empty()) add("Start Date");
  if (r.endDate.empty()) add("End Date");
  if (r.keyType.empty()) add("Key Type");
  if (r.isVision && (r.facilityCode.empty() || r.keyGroup.empty())) add("Key Group");
  if (r.isVision && r.cardType.empty()) r.cardType = "2";
  check.message = missing;
  check.complete = missing.empty() && !r.ip.empty() && r.hasPort && !r.keyCommands.empty();
  return check;
}

}  // namespace cardenc
