// The ESC/POS stream as the npm package npos splits it (npos-split.js run by Node): its
// commands with their place in the stream, and the raster images it decodes.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct NposCommand {
  std::string name;  // "ESC", "GS", "STX" for a text run
  std::string fn;    // the function character(s): "L", "v0", "k"
  std::size_t offset = 0, length = 0;
};

struct NposSplitting {
  bool ok = false;
  std::string error;
  std::vector<NposCommand> commands;
  std::vector<std::vector<std::vector<bool>>> rasters;  // rows top-down, true printing
};

NposSplitting SplitWithNpos(const std::string& stream);

}  // namespace testsupport
