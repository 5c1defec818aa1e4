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

const std::vector<std::uint8_t>& ReedSolomon::Multiples(int count) {
  thread_local std::map<std::tuple<const GaloisField*, int, int>, std::vector<std::uint8_t>> cache;
  std::vector<std::uint8_t>& out = cache[{&field_, first_, count}];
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
  const std::size_t n = std::size_t(count);
  out.assign(std::size_t(field_.Size()) * n, 0);
  for (unsigned f = 1; f < unsigned(field_.Size()); ++f)
    for (std::size_t j = 0; j < n; ++j) out[f * n + j] = std::uint8_t(field_.Mul(g[j + 1], f));
  return out;
}

template <class T>
void ReedSolomon::Remainder(const T* data, std::size_t size, int count, std::uint8_t* checks) {
  if (count <= 0) return;
  const std::vector<std::uint8_t>& multiples = Multiples(count);
  const std::size_t n = std::size_t(count);  // below the field's size, at most 255
  const unsigned top = unsigned(field_.Size() - 1);
  // The remainder moves up one place and takes the generator's multiple in one pass over
  // bytes, from one buffer into the other (a loop the compiler turns into vector code).
  std::uint8_t a[256] = {}, b[256];
  std::uint8_t *rem = a, *next = b;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t* row = multiples.data() + ((unsigned(data[i]) ^ rem[0]) & top) * n;
    for (std::size_t j = 0; j + 1 < n; ++j) next[j] = rem[j + 1] ^ row[j];
    next[n - 1] = row[n - 1];
    std::swap(rem, next);
  }
  std::copy(rem, rem + n, checks);
}

std::vector<unsigned> ReedSolomon::Checks(const std::vector<unsigned>& data, int count) {
  if (count <= 0 || count >= field_.Size()) return std::vector<unsigned>(std::size_t(std::max(count, 0)), 0);
  std::uint8_t checks[256];
  Remainder(data.data(), data.size(), count, checks);
  return std::vector<unsigned>(checks, checks + count);
}

void ReedSolomon::Checks(const std::uint8_t* data, std::size_t size, int count, std::uint8_t* checks) {
  if (count <= 0) return;
  if (count >= field_.Size()) {
    std::fill_n(checks, count, std::uint8_t(0));
    return;
  }
  Remainder(data, size, count, checks);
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
