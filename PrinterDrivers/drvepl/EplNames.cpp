#include "PrinterDrivers/drvepl/EplNames.h"

#include <strings.h>

#include <cstdio>

namespace {
constexpr std::size_t kShortLength = 8;
constexpr std::size_t kStem = 5;
constexpr int kSerials = 999;
}  // namespace

bool EplNameTable::InUse(const std::string& shortName) const {
  for (const Entry& e : entries_)
    if (e.shortName == shortName) return true;
  return false;
}

std::string EplNameTable::ShortName(const std::string& name) {
  if (name.size() <= kShortLength) return name;
  for (const Entry& e : entries_)
    if (e.longName.size() == name.size() && ::strcasecmp(e.longName.c_str(), name.c_str()) == 0) return e.shortName;
  // The table grows as far as the serials go: a cut name could be the same as another's and
  // print the wrong graphic.
  const std::string stem = name.substr(0, kStem);
  std::string made;
  do {
    serial_ = serial_ % kSerials + 1;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", serial_);
    made = stem + digits;
  } while (InUse(made) && entries_.size() < std::size_t(kSerials));
  entries_.push_back({name, made});
  return made;
}
