// Tables of the MaxiCode symbol (ISO/IEC 16023).
#pragma once
#include <cstdint>

namespace maxi {

constexpr int kRows = 33;
constexpr int kColumns = 30;

extern const std::uint16_t kModuleSequence[kRows * kColumns];
extern const std::uint8_t kCodeSet[256];
extern const std::uint8_t kSymbolValue[256];

}  // namespace maxi
