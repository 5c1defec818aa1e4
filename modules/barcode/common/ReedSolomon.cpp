#include "modules/barcode/common/ReedSolomon.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace ovnbar {

GaloisField::GaloisField(int bits, unsigned poly)
    : size_(1 << bits), exp_(std::size_t(2 * (size_ - 1))), log_(std::size_t(size_), 0) {
  unsigned v = 1;
  for (int i = 0; i < size_ - 1; ++i) {
    exp_[std::size_t(i)] = exp_[std::size_t(i + size_ - 1)] = v;
    log_[v] = i;
    v <<= 1;
    if (v & unsigned(size_)) v ^= poly;
  }
}

unsigned GaloisField::Mul(unsigned a, unsigned b) const {
  if (a == 0 || b == 0) return 0;
  return exp_[std::size_t(log_[a] + log_[b])];
}

const std::vector<int>& ReedSolomon::GeneratorLogs(int count) {
  thread_local std::map<std::tuple<const GaloisField*, int, int>, std::vector<int>> cache;
  std::vector<int>& out = cache[{&field_, first_, count}];
  if (!out.empty() || count == 0) return out;
  // g(x) = prod (x - a^(first+i)); coefficients highest degree first.
  std::vector<unsigned> g{1};
  for (int i = 0; i < count; ++i) {
    const unsigned root = field_.Exp(first_ + i);
    std::vector<unsigned> next(g.size() + 1, 0);
    for (std::size_t j = 0; j < g.size(); ++j) {
      next[j] ^= g[j];
      next[j + 1] ^= field_.Mul(g[j], root);
    }
    g = std::move(next);
  }
  out.resize(std::size_t(count));
  // A generator coefficient of 0 would have no logarithm; it is kept as -1 and skipped.
  for (int j = 0; j < count; ++j) out[std::size_t(j)] = g[std::size_t(j) + 1] ? field_.Log(g[std::size_t(j) + 1]) : -1;
  return out;
}

std::vector<unsigned> ReedSolomon::Checks(const std::vector<unsigned>& data, int count) {
  const std::vector<int>& g = GeneratorLogs(count);
  const std::size_t n = std::size_t(count);
  std::vector<unsigned> rem(n, 0);
  if (n == 0) return rem;
  for (unsigned d : data) {
    const unsigned factor = d ^ rem[0];
    if (!factor) {
      std::copy(rem.begin() + 1, rem.end(), rem.begin());
      rem[n - 1] = 0;
      continue;
    }
    const int lf = field_.Log(factor);
    // The remainder moves up one place and takes the generator's multiple in one pass.
    for (std::size_t j = 0; j + 1 < n; ++j) rem[j] = rem[j + 1] ^ (g[j] >= 0 ? field_.Exp(g[j] + lf) : 0u);
    rem[n - 1] = g[n - 1] >= 0 ? field_.Exp(g[n - 1] + lf) : 0u;
  }
  return rem;
}

const GaloisField& Gf256Dm() {
  static const GaloisField f(8, 0x12D);
  return f;
}
const GaloisField& Gf256Qr() {
  static const GaloisField f(8, 0x11D);
  return f;
}
const GaloisField& Gf64() {
  static const GaloisField f(6, 0x43);
  return f;
}

}  // namespace ovnbar
