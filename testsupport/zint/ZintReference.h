// Symbols encoded by libzint, for comparing module grids with our encoders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ZintOptions {
  int symbology = 0;  // BARCODE_... of zint.h
  int inputMode = 0;  // DATA_MODE, GS1_MODE, ...
  int option1 = -1;
  int option2 = 0;
  int option3 = 0;
  std::string primary{};  // MaxiCode primary message
};

struct ZintSymbol {
  int rc = -1;  // zint's result; 0 or a warning below 5 is success
  std::string error;
  std::string text;                     // zint's human-readable text
  std::vector<std::vector<bool>> rows;  // rows of modules, true dark
  std::vector<float> rowHeights;
  bool Ok() const { return rc >= 0 && rc < 5; }
};

ZintSymbol EncodeWithZint(const ZintOptions& options, const std::string& data);

// A Code 128 symbol by libzint as a one-bit picture for CreateBitmap (rows padded to 16 bits,
// 1 white): 3 pixels a module, 60 rows high, a quiet zone of 10 modules each side. Empty
// when libzint refuses the data.
struct OneBitPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;
};
OneBitPicture Code128Picture(const std::string& data);

// Intelligent Mail by libzint as one letter per bar: A ascender, D descender, F full,
// T tracker; "error: ..." when libzint refuses the data.
std::string ImbBarLetters(const std::string& tracking, const std::string& routing);

}  // namespace testsupport
