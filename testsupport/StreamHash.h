// A fixed hash of a recorded stream, the same on every machine (64-bit FNV-1a): tests that
// pin a printer stream keep its hash rather than its bytes.
#pragma once
#include <cstdint>
#include <string_view>

namespace testsupport {

inline std::uint64_t StreamHash(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace testsupport
