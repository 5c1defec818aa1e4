// Property text blocks as tests change them: lines set by key, and a picture's bits.
#pragma once
#include <cstdio>
#include <map>
#include <string>

namespace testsupport {

// A field's block with some lines set (replaced where the block has them, added before its
// closing brace where not).
inline std::string WithPropLines(const std::string& block, const std::map<std::string, std::string>& lines) {
  std::map<std::string, std::string> missing = lines;
  std::string out;
  for (std::size_t at = 0; at < block.size();) {
    std::size_t end = block.find("\r\n", at);
    if (end == std::string::npos) end = block.size();
    std::string line = block.substr(at, end - at);
    at = end + 2;
    const std::size_t start = line.find_first_not_of(' '), eq = line.find('=');
    if (start != std::string::npos && line.compare(start, 1, "}") == 0) {
      for (const auto& [key, value] : missing) out += "  " + key + "=" + value + "\r\n";
      missing.clear();
    } else if (eq != std::string::npos) {
      const std::string key = line.substr(start, eq - start);
      if (auto it = lines.find(key); it != lines.end()) {
        line = line.substr(0, start) + key + "=" + it->second;
        missing.erase(key);
      }
    }
    out += line + "\r\n";
  }
  return out;
}

// 16 x 16 pixels, one bit each (a frame with a cross), as the hex digits of a picture's
// BITS line.
inline std::string MonoPictureHex() {
  std::string hex;
  for (int y = 0; y < 16; ++y) {
    unsigned row = 0;
    for (int x = 0; x < 16; ++x)
      if (x == 0 || y == 0 || x == 15 || y == 15 || x == y || x == 15 - y) row |= 0x8000u >> x;
    char two[8];
    std::snprintf(two, sizeof two, "%02x%02x", (row >> 8) & 0xFF, row & 0xFF);
    hex += two;
  }
  return hex;
}

}  // namespace testsupport
