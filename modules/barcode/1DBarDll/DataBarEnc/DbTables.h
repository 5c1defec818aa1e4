// Tables of GS1 DataBar (ISO/IEC 24724).
#pragma once
#include <cstdint>

namespace databar {

// Omnidirectional family: groups 0-4 outside characters, 5-8 inside characters.
extern const std::uint16_t kGroupSum[9];
extern const std::uint16_t kGroupT[9];
extern const std::uint8_t kModulesOdd[9], kModulesEven[9], kWidestOdd[9], kWidestEven[9];
extern const std::uint8_t kFinder[9][5];
extern const std::uint8_t kChecksumWeight[32];

// Limited.
extern const std::uint32_t kLimitedGroupStart[7];
extern const std::uint16_t kLimitedTEven[7];
extern const std::uint8_t kLimitedModulesOdd[7], kLimitedModulesEven[7], kLimitedWidestOdd[7], kLimitedWidestEven[7];
extern const std::uint8_t kLimitedChecksumWeight[28];
extern const std::uint8_t kLimitedFinder[89][14];

// Expanded.
extern const std::uint16_t kExpGroupSum[5];
extern const std::uint16_t kExpTEven[5];
extern const std::uint8_t kExpModulesOdd[5], kExpModulesEven[5], kExpWidestOdd[5], kExpWidestEven[5];
extern const std::uint8_t kExpChecksumWeight[184];
extern const std::uint8_t kExpFinder[12][5];
extern const std::uint8_t kExpFinderSequence[10][11];
extern const std::uint8_t kExpWeightRows[10][21];

}  // namespace databar
