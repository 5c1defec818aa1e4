#include "PrinterDrivers/drvautonics/RingModels.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr RingModel kModels[] = {
#include "PrinterDrivers/drvautonics/RingModelRows.inc"
};

constexpr bool InNameOrder() {
  for (std::size_t i = 1; i < std::size(kModels); ++i)
    if (std::string_view(kModels[i - 1].name) >= std::string_view(kModels[i].name)) return false;
  return true;
}
static_assert(InNameOrder(), "the model rows stay in the byte order of their names");
static_assert(std::size(kModels) == 117);

constexpr const char* kOptionWords[] = {
    "v240", "v300", "mm",   "bw", "temp", "of",    "nrle", "nk",  "nhpc",  "nsw",   "ncc",    "nbs",    "-a",
    "-b",   "nc",   "nr",   "co", "s",    "nodel", "dm0",  "dm1", "dm2",   "dm3",   "dm-1",   "dp0",    "dp1",
    "dp2",  "dp3",  "dp-1", "j",  "pc",   "b103",  "-n",   "NV",  "hdn05", "hdn10", "hup100", "hup200", "smf"};
static_assert(std::size(kOptionWords) == 39);

}  // namespace

std::span<const RingModel> RingModels() { return kModels; }

const RingModel* FindRingModel(std::string_view name) {
  for (const RingModel& m : kModels)
    if (name == m.name) return &m;
  return nullptr;
}

// Option words arrive upper-cased; "BC-12LA-128mm" is found all the same.
const RingModel* FindRingModelNoCase(std::string_view name) {
  const auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  for (const RingModel& m : kModels) {
    const std::string_view n(m.name);
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), same)) return &m;
  }
  return nullptr;
}

const RingModel& RingDefaultModel() { return *FindRingModel("4012PL"); }

std::span<const char* const> RingOptionWords() { return kOptionWords; }

bool RingMultiHeadClass(int c) { return c == 4 || c == 5 || c == 20 || c == 21; }
