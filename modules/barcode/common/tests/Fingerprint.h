// A 64-bit fingerprint (FNV-1a) of module grids and pictures: a faster way of building a
// symbol must give the fingerprints the slower one gave, module for module and pixel for
// pixel. On a mismatch the test prints the new value; a symbol that is meant to change gets
// its new value only after the decoders and the libzint comparisons pass on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bartest {

class Fingerprint {
 public:
  Fingerprint& Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001B3ull;
    }
    return *this;
  }
  Fingerprint& Number(std::int64_t v) { return Bytes(&v, sizeof v); }
  std::uint64_t Value() const { return h_; }
  std::string Hex() const {
    char s[24];
    std::snprintf(s, sizeof s, "0x%016llX", static_cast<unsigned long long>(h_));
    return s;
  }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// `unit` repeated and cut to n characters: contents of every length from one sample text.
inline std::string Repeated(const std::string& unit, std::size_t n) {
  std::string s;
  while (s.size() < n) s += unit;
  s.resize(n);
  return s;
}

}  // namespace bartest
