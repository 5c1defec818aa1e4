// The MaxiCode data text, its codewords and the module grid.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiTables.h"

namespace maxi {

enum Error { kOk = 0, kNoPixelMap = 1, kBadRotation = 2, kBadResolution = 3, kBadMode = 4, kNoData = 5, kTooLong = 6 };

struct Input {
  int position = 1;  // structured append
  int count = 1;
  int mode = 2;
  std::string postcode;
  int country = 1;
  int service = 1;
  std::string message;
};

// "%d %d %d %s %d %d" and the message between the first two double quotes; fields missing
// at the end keep their defaults.
Input ParseText(std::string_view text);

using Codewords = std::array<std::uint8_t, 144>;
// The 144 codewords, check codewords included; kOk, kBadMode or kTooLong.
int BuildCodewords(const Input& in, Codewords& cw);
// The message encoded in code sets A to E with numeric compaction (no padding).
bool EncodeMessage(std::string_view message, std::size_t room, std::string& out);

using Grid = std::array<std::uint8_t, kRows * kColumns>;  // 1 dark
void PlaceModules(const Codewords& cw, Grid& grid);

}  // namespace maxi
