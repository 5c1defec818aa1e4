// A one-bit BMP picture file for the tests, made by ImageMagick: 24 x 16 pixels, a black
// square at the top left and a stripe at the right.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/TempFolder.h"

namespace testsupport {

inline std::filesystem::path MonoPictureFile(const std::filesystem::path& folder) {
  std::string pbm = "P1\n24 16\n";
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) pbm += (x < 8 && y < 4) || (x >= 19 && x < 21) ? "1 " : "0 ";
    pbm += "\n";
  }
  const auto source = folder / "source.pbm";
  std::ofstream(source) << pbm;
  const auto out = folder / "mono.bmp";
  int status = -1;
  const std::string said = RunCommand("/usr/bin/convert " + ShellQuote(source.string()) + " -monochrome " +
                                          ShellQuote("BMP3:" + out.string()) + " 2>&1",
                                      &status);
  EXPECT_EQ(status, 0) << said;
  return out;
}

}  // namespace testsupport
