// The MAD text and lock-data readers over any text: they read or refuse, never fault, and
// what they read keeps the data model's bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/cardencoder/LockData.h"
#include "PrinterDrivers/cardencoder/MadText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool directoryMode : {true, false}) {
    const auto records = cardenc::ParseMadText(text, {.directoryMode = directoryMode});
    if (!records) continue;
    if (records->size() > cardenc::kMaxMadRecords) __builtin_trap();
    for (const auto& r : *records) {
      if (r.keyLetter != 'A' && r.keyLetter != 'B') __builtin_trap();
      if (!r.keyA.empty() && !cardenc::IsHexOfLength(r.keyA, 12)) __builtin_trap();
      if (!r.keyB.empty() && !cardenc::IsHexOfLength(r.keyB, 12)) __builtin_trap();
      for (const auto& b : r.blocks)
        if (!b.empty() && !cardenc::IsHexOfLength(b, 32)) __builtin_trap();
    }
  }
  (void)cardenc::ExpandLockCodes("0123456789ABCDEF", text);
  (void)cardenc::ParseLockSystemData(text);
  return 0;
}
