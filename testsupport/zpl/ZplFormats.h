// The printed formats of a ZPL stream: each "^XA" to "^XZ" that carries a print quantity;
// the set-up formats between them are left out.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> ZplFormats(const std::string& stream) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while ((at = stream.find("^XA", at)) != std::string::npos) {
    const std::size_t end = stream.find("^XZ", at);
    if (end == std::string::npos) break;
    const std::string format = stream.substr(at, end + 3 - at);
    if (format.find("^PQ") != std::string::npos) out.push_back(format);
    at = end + 3;
  }
  return out;
}

}  // namespace testsupport
