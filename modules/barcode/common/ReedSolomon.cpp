#include "modules/barcode/common/ReedSolomon.h"

namespace ovnbar {

GaloisField::GaloisField(int bits, unsigned poly) : size_(1 << bits), exp_(std::size_t(size_)), log_(std::size_t(size_), 0) {
  unsigned v = 1;
  for (int i = 0; i < size_ - 1; ++i) {
    exp_[std::size_t(i)] = v;
    log_[v] = i;
    v <<= 1;
    if (v & unsigned(size_)) v ^= poly;
  }
}

unsigned GaloisField::Mul(unsigned a, unsigned b) const {
  if (a == 0 || b == 0) return 0;
  return exp_[std::size_t((log_[a] + log_[b]) % (size_ - 1))];
}

const std::vector<unsigned>& ReedSolomon::Generator(int count) {
  if (genCount_ == count) return gen_;
  // g(x) = prod (x - a^(first+i)); coefficients highest degree first, leading 1 dropped.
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
  gen_.assign(g.begin() + 1, g.end());
  genCount_ = count;
  return gen_;
}

std::vector<unsigned> ReedSolomon::Checks(const std::vector<unsigned>& data, int count) {
  const std::vector<unsigned>& g = Generator(count);
  std::vector<unsigned> rem(std::size_t(count), 0);
  for (unsigned d : data) {
    const unsigned factor = d ^ rem[0];
    rem.erase(rem.begin());
    rem.push_back(0);
    for (int j = 0; j < count; ++j) rem[std::size_t(j)] ^= field_.Mul(g[std::size_t(j)], factor);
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
