// The SKIDATA image reader over any words: it reads or refuses, never reads outside the
// image, and every entry's data lies inside it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PrinterDrivers/cardencoder/Skidata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint32_t> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
  cardenc::SkidataDirectory dir;
  if (cardenc::ParseSkidataImage(words.data(), int(words.size()), &dir)) {
    for (const auto* list : {&dir.mainEntries, &dir.secondEntries})
      for (const auto& e : *list)
        if (e.length < 0 || std::size_t(e.address) * 4 + std::size_t(e.length) > words.size() * 4) __builtin_trap();
  }
  (void)cardenc::SkidataText(words.data(), int(words.size()));
  return 0;
}
