// The TrueType name-table reader over any bytes: it must read or refuse, never fault.
#include <cstddef>
#include <cstdint>

#include "PrinterDrivers/shared/TrueTypeNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto names = ReadTrueTypeFaceNames(std::span<const std::uint8_t>(data, size));
  if (names && (names->family.empty() || names->family.size() > kFontFamilyChars)) __builtin_trap();
  return 0;
}
