#include "engine/core/sql/Sql3Pbkdf2.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/sql/Sql3KeyCache.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace sql3 {

namespace {

using State = std::array<std::uint32_t, 5>;
using Block = std::array<std::uint32_t, 16>;  // message words, already in host order

constexpr State kInitial = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
constexpr int kBlockBytes = 64;
constexpr int kDigestBytes = 20;

inline std::uint32_t Rol(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void CompressPortable(State& s, const Block& block) {
  std::uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = block[t];
  for (int t = 16; t < 80; ++t) w[t] = Rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4];
  for (int t = 0; t < 80; ++t) {
    std::uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const std::uint32_t next = Rol(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = Rol(b, 30);
    b = a;
    a = next;
  }
  s[0] += a;
  s[1] += b;
  s[2] += c;
  s[3] += d;
  s[4] += e;
}

#if defined(__x86_64__)
// The processor's SHA instructions: four rounds each, the message schedule in registers.
// Lanes hold words highest first, as the instructions take them.
#define OVN_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

template <int G>
OVN_SHA_TARGET inline void ShaGroup(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i (&m)[4]) {
  __m128i& now = G % 2 == 0 ? e0 : e1;
  __m128i& other = G % 2 == 0 ? e1 : e0;
  if constexpr (G == 0)
    now = _mm_add_epi32(now, m[0]);
  else
    now = _mm_sha1nexte_epu32(now, m[G % 4]);
  other = abcd;
  if constexpr (G >= 3 && G <= 18) m[(G + 1) % 4] = _mm_sha1msg2_epu32(m[(G + 1) % 4], m[G % 4]);
  abcd = _mm_sha1rnds4_epu32(abcd, now, G / 5);
  if constexpr (G >= 1 && G <= 16) m[(G + 3) % 4] = _mm_sha1msg1_epu32(m[(G + 3) % 4], m[G % 4]);
  if constexpr (G >= 2 && G <= 17) m[(G + 2) % 4] = _mm_xor_si128(m[(G + 2) % 4], m[G % 4]);
}

template <int... G>
OVN_SHA_TARGET inline void ShaGroups(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i (&m)[4],
                                     std::integer_sequence<int, G...>) {
  (ShaGroup<G>(abcd, e0, e1, m), ...);
}

OVN_SHA_TARGET void CompressSha(State& s, const Block& block) {
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data())), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(s[4]), 0, 0, 0);
  const __m128i abcdSaved = abcd, eSaved = e0;
  __m128i e1;
  __m128i m[4];
  for (int i = 0; i < 4; ++i)
    m[i] = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + 4 * i)), 0x1B);
  ShaGroups(abcd, e0, e1, m, std::make_integer_sequence<int, 20>());
  e0 = _mm_sha1nexte_epu32(e0, eSaved);
  abcd = _mm_add_epi32(abcd, abcdSaved);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(s.data()), _mm_shuffle_epi32(abcd, 0x1B));
  s[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

bool HasShaInstructions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool sse = (c & bit_SSE4_1) && (c & bit_SSSE3);
  if (!sse || !__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return (b & bit_SHA) != 0;
}
#endif

using CompressFunction = void (*)(State&, const Block&);

CompressFunction Compress() {
#if defined(__x86_64__)
  static const CompressFunction chosen = HasShaInstructions() ? &CompressSha : &CompressPortable;
  return chosen;
#else
  return &CompressPortable;
#endif
}

// SHA-1 over bytes, from any state that has taken whole blocks.
class Sha1 {
 public:
  explicit Sha1(CompressFunction compress, const State& start = kInitial, std::uint64_t taken = 0)
      : compress_(compress), state_(start), bytes_(taken) {}
  void Update(const unsigned char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      buffer_[fill_++] = data[i];
      if (fill_ == kBlockBytes) Flush();
    }
    bytes_ += n;
  }
  State Final() {
    const std::uint64_t bits = bytes_ * 8;
    buffer_[fill_++] = 0x80;
    if (fill_ > kBlockBytes - 8) {
      while (fill_ < kBlockBytes) buffer_[fill_++] = 0;
      Flush();
    }
    while (fill_ < kBlockBytes - 8) buffer_[fill_++] = 0;
    for (int i = 7; i >= 0; --i) buffer_[fill_++] = static_cast<unsigned char>(bits >> (8 * i));
    Flush();
    return state_;
  }
  ~Sha1() { Wipe(buffer_.data(), buffer_.size()); }

 private:
  void Flush() {
    Block words;
    for (int t = 0; t < 16; ++t)
      words[t] = static_cast<std::uint32_t>(buffer_[4 * t]) << 24 | static_cast<std::uint32_t>(buffer_[4 * t + 1]) << 16 |
                 static_cast<std::uint32_t>(buffer_[4 * t + 2]) << 8 | buffer_[4 * t + 3];
    compress_(state_, words);
    Wipe(words.data(), sizeof words);
    fill_ = 0;
  }
  CompressFunction compress_;
  State state_;
  std::uint64_t bytes_;
  std::array<unsigned char, kBlockBytes> buffer_{};
  int fill_ = 0;
};

void StoreDigest(const State& s, unsigned char* out) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(s[i] >> (24 - 8 * j));
}

// The block that follows a whole key block in HMAC when the message is one digest: the
// digest, the end mark, and the length of key block and digest in bits.
void DigestBlock(const State& digest, Block& block) {
  for (int i = 0; i < 5; ++i) block[i] = digest[i];
  block[5] = 0x80000000u;
  for (int i = 6; i < 15; ++i) block[i] = 0;
  block[15] = (kBlockBytes + kDigestBytes) * 8;
}

}  // namespace

int Pbkdf2HmacSha1(const char* pass, int passLength, const unsigned char* salt, int saltLength, int rounds,
                   int keyLength, unsigned char* out) {
  if (passLength < 0 || saltLength < 0 || rounds < 1 || keyLength < 0 || !out || (passLength > 0 && !pass) ||
      (saltLength > 0 && !salt))
    return 0;
  const CompressFunction compress = Compress();
  // The HMAC key block: the passphrase, or its digest when longer than a block.
  std::array<unsigned char, kBlockBytes> key{};
  if (passLength > kBlockBytes) {
    Sha1 h(compress);
    h.Update(reinterpret_cast<const unsigned char*>(pass), static_cast<std::size_t>(passLength));
    StoreDigest(h.Final(), key.data());
  } else if (passLength > 0) {
    std::memcpy(key.data(), pass, static_cast<std::size_t>(passLength));
  }
  State inner = kInitial, outer = kInitial;
  Block pad;
  for (int t = 0; t < 16; ++t) {
    const std::uint32_t word = static_cast<std::uint32_t>(key[4 * t]) << 24 |
                               static_cast<std::uint32_t>(key[4 * t + 1]) << 16 |
                               static_cast<std::uint32_t>(key[4 * t + 2]) << 8 | key[4 * t + 3];
    pad[t] = word ^ 0x36363636u;
  }
  compress(inner, pad);
  for (int t = 0; t < 16; ++t) pad[t] ^= 0x36363636u ^ 0x5C5C5C5Cu;
  compress(outer, pad);

  Block block;
  State u, sum;
  unsigned char digest[kDigestBytes];
  for (std::uint32_t index = 1; keyLength > 0; ++index) {
    // U1 = HMAC(salt || index)
    Sha1 first(compress, inner, kBlockBytes);
    if (saltLength > 0) first.Update(salt, static_cast<std::size_t>(saltLength));
    const unsigned char count[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                    static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    first.Update(count, 4);
    DigestBlock(first.Final(), block);
    u = outer;
    compress(u, block);
    sum = u;
    // Un = HMAC(Un-1): one block through each prepared state
    for (int r = 1; r < rounds; ++r) {
      DigestBlock(u, block);
      u = inner;
      compress(u, block);
      DigestBlock(u, block);
      u = outer;
      compress(u, block);
      for (int i = 0; i < 5; ++i) sum[i] ^= u[i];
    }
    StoreDigest(sum, digest);
    const int take = keyLength < kDigestBytes ? keyLength : kDigestBytes;
    std::memcpy(out, digest, static_cast<std::size_t>(take));
    out += take;
    keyLength -= take;
  }
  Wipe(key.data(), key.size());
  Wipe(pad.data(), sizeof pad);
  Wipe(block.data(), sizeof block);
  Wipe(inner.data(), sizeof inner);
  Wipe(outer.data(), sizeof outer);
  Wipe(u.data(), sizeof u);
  Wipe(sum.data(), sizeof sum);
  Wipe(digest, sizeof digest);
  return 1;
}

bool Pbkdf2Agrees(Pbkdf2Function other) {
  if (!other) return false;
  static const unsigned char salt[kSaltBytes] = {0x6f, 0x76, 0x6e, 0x01, 0x92, 0x33, 0xa4, 0x05,
                                                 0xb6, 0x47, 0xc8, 0x29, 0xda, 0x7b, 0xec, 0x0d};
  const std::string longPass(kBlockBytes + 7, 'k');
  const std::pair<std::string, int> cases[] = {{"passphrase", 32}, {longPass, 48}, {"", 20}};
  for (const auto& [pass, length] : cases) {
    unsigned char ours[64] = {}, theirs[64] = {};
    if (Pbkdf2HmacSha1(pass.data(), static_cast<int>(pass.size()), salt, sizeof salt, 3, length, ours) != 1 ||
        other(pass.data(), static_cast<int>(pass.size()), salt, sizeof salt, 3, length, theirs) != 1 ||
        std::memcmp(ours, theirs, static_cast<std::size_t>(length)) != 0)
      return false;
  }
  return true;
}

}  // namespace sql3
