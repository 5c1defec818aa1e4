// Reed-Solomon check codewords over GF(2^m), as the matrix symbologies use them: a field
// given by its prime polynomial, a generator with the consecutive roots a^first ..
// a^(first + n - 1).
#pragma once
#include <cstdint>
#include <vector>

namespace ovnbar {

class GaloisField {
 public:
  // bits: 6 or 8; poly: the prime polynomial with its top bit (0x12D, 0x11D, 0x43).
  GaloisField(int bits, unsigned poly);
  int Size() const { return size_; }
  // i >= 0; the table holds two periods so sums of two logarithms need no reduction.
  unsigned Exp(int i) const { return exp_[std::size_t(i < 2 * (size_ - 1) ? i : i % (size_ - 1))]; }
  int Log(unsigned v) const { return log_[v]; }
  unsigned Mul(unsigned a, unsigned b) const;

 private:
  int size_;
  std::vector<unsigned> exp_;
  std::vector<int> log_;
};

// Computes check codewords for data over a field. Generators, with their multiples by every
// element of the field, are built once per thread and check count, so no state is shared
// between threads.
class ReedSolomon {
 public:
  ReedSolomon(const GaloisField& field, int firstRoot) : field_(field), first_(firstRoot) {}
  std::vector<unsigned> Checks(const std::vector<unsigned>& data, int count);
  // The same for `size` data values into `count` values at `checks`, without allocating.
  void Checks(const std::uint8_t* data, std::size_t size, int count, std::uint8_t* checks);

 private:
  // The generator's coefficients, highest degree first and leading 1 dropped, times each
  // element of the field: row f holds the `count` coefficients times f.
  const std::vector<std::uint8_t>& Multiples(int count);
  template <class T>
  void Remainder(const T* data, std::size_t size, int count, std::uint8_t* checks);
  const GaloisField& field_;
  int first_;
};

// The fields in use; built once, read-only afterwards.
const GaloisField& Gf256Dm();  // 0x12D (Data Matrix)
const GaloisField& Gf256Qr();  // 0x11D (QR Code)
const GaloisField& Gf64();     // 0x43 (MaxiCode)

}  // namespace ovnbar
