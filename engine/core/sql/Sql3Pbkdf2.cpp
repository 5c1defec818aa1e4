/*
 * Computes PBKDF2-HMAC-SHA1 in plain C++ or with the x86 SHA instructions, whichever Compress
 * picks for the processor. Derive turns the passphrase into two prepared HMAC states, inner and
 * outer, makes the first value U1 of each 20-byte output block from salt and block number, and
 * leaves the remaining rounds to RunRounds. Output blocks do not depend on each other, so they are
 * run in pairs where the key is long enough. Both ways must give the same bytes, and Pbkdf2Agrees
 * compares the result with another implementation on a few inputs.
 */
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

using Sha1State = std::array<std::uint32_t, 5>;
using Block = std::array<std::uint32_t, 16>;  // message words, already in host order

constexpr Sha1State kInitial = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
constexpr int kBlockBytes = 64;
constexpr int kDigestBytes = 20;

// `n` must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the callers use
// 1, 5 and 30.
inline std::uint32_t Rol(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One SHA-1 compression, in place: the five working values are added to the old state at the end,
// so `s` is both the input and the result.
void CompressPortable(Sha1State& s, const Block& block) {
  std::uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = block[t];
  // Each word needs the one sixteen back, so they are filled in order: w[16] comes from w[13],
  // w[8], w[2] and w[0].
  for (int t = 16; t < 80; ++t) w[t] = Rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4];
  for (int t = 0; t < 80; ++t) {
    std::uint32_t f, k;
    if (t < 20) {
      // Bit by bit, `b` picks between `c` and `d`; the third stage below takes the majority of the
      // three instead.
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
// The rounds' steps always inline: called, each one would take its lane through memory
// (large units, as batched builds make, leave them out of line otherwise).
#define OVN_SHA_STEP OVN_SHA_TARGET inline __attribute__((always_inline))

// `m` is a ring of the last sixteen schedule words, four to a register. `e0` and `e1` take turns:
// one feeds the current four rounds while the other keeps the state the next four will take their
// E from.
struct ShaLane {
  __m128i abcd, e0, e1, m[4], abcdSaved, eSaved;
};

// Group G runs rounds 4G to 4G+3, for G from 0 to 19, and must run in that order because each
// group also prepares message words for later ones.
template <int G>
OVN_SHA_STEP void ShaGroup(ShaLane& l) {
  __m128i& now = G % 2 == 0 ? l.e0 : l.e1;
  __m128i& other = G % 2 == 0 ? l.e1 : l.e0;
  // The first group has the true E and only adds the words. Later ones get E from the `a` of four
  // rounds before, rotated, which sha1nexte does along with the addition.
  if constexpr (G == 0)
    now = _mm_add_epi32(now, l.m[0]);
  else
    now = _mm_sha1nexte_epu32(now, l.m[G % 4]);
  // Must be saved before the rounds below overwrite it: the next group derives its E from this
  // value.
  other = l.abcd;
  // New words take three steps spread over three groups. Words 16 to 19, used by group 4, go into
  // m[0]: msg1 in group 1, the xor in group 2 and msg2 in group 3. The last register needed is
  // group 19's, so the steps stop after groups 16, 17 and 18 in turn.
  if constexpr (G >= 3 && G <= 18) l.m[(G + 1) % 4] = _mm_sha1msg2_epu32(l.m[(G + 1) % 4], l.m[G % 4]);
  // G / 5 runs from 0 to 3 and selects the function and constant, one for each twenty rounds; the
  // instruction needs it as a compile-time constant.
  l.abcd = _mm_sha1rnds4_epu32(l.abcd, now, G / 5);
  if constexpr (G >= 1 && G <= 16) l.m[(G + 3) % 4] = _mm_sha1msg1_epu32(l.m[(G + 3) % 4], l.m[G % 4]);
  if constexpr (G >= 2 && G <= 17) l.m[(G + 2) % 4] = _mm_xor_si128(l.m[(G + 2) % 4], l.m[G % 4]);
}

OVN_SHA_STEP void ShaLoad(ShaLane& l, const Sha1State& s, const Block& block) {
  // 0x1B reverses the four words, so that `a` lands in the highest lane.
  l.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data())), 0x1B);
  l.e0 = _mm_set_epi32(static_cast<int>(s[4]), 0, 0, 0);
  l.abcdSaved = l.abcd;
  l.eSaved = l.e0;
  for (int i = 0; i < 4; ++i)
    l.m[i] = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + 4 * i)), 0x1B);
}

OVN_SHA_STEP void ShaStore(ShaLane& l, Sha1State& s) {
  // Group 19 is odd, so `e0` was left holding the state from before the last four rounds.
  // sha1nexte makes the final E from it and adds the saved one.
  l.e0 = _mm_sha1nexte_epu32(l.e0, l.eSaved);
  l.abcd = _mm_add_epi32(l.abcd, l.abcdSaved);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(s.data()), _mm_shuffle_epi32(l.abcd, 0x1B));
  s[4] = static_cast<std::uint32_t>(_mm_extract_epi32(l.e0, 3));
}

// The fold over the comma operator runs the groups strictly in order, unrolled at compile time.
template <int... G>
OVN_SHA_STEP void ShaRounds(ShaLane& l, std::integer_sequence<int, G...>) {
  (ShaGroup<G>(l), ...);
}

// Two lanes side by side: each instruction waits on its own lane's last one, so the
// other lane's fill the gaps.
template <int... G>
OVN_SHA_STEP void ShaRounds(ShaLane& a, ShaLane& b, std::integer_sequence<int, G...>) {
  ((ShaGroup<G>(a), ShaGroup<G>(b)), ...);
}

// Runs only where the processor has these instructions; Compress hands it out only after
// HasShaInstructions has said so.
OVN_SHA_TARGET void CompressSha(Sha1State& s, const Block& block) {
  ShaLane l;
  ShaLoad(l, s, block);
  ShaRounds(l, std::make_integer_sequence<int, 20>());
  ShaStore(l, s);
}

OVN_SHA_TARGET void CompressSha2(Sha1State& s1, const Block& b1, Sha1State& s2, const Block& b2) {
  ShaLane l1, l2;
  ShaLoad(l1, s1, b1);
  ShaLoad(l2, s2, b2);
  ShaRounds(l1, l2, std::make_integer_sequence<int, 20>());
  ShaStore(l1, s1);
  ShaStore(l2, s2);
}

// The rounds of PBKDF2 past the first, for two output blocks at once, kept in registers:
// an inner digest is the outer compression's message as it stands (its words, the end
// mark and the bit length of key block and digest), so no state goes through memory
// between the compressions. `u` holds U1 of each block on entry; the sums come back.
struct ShaDigest {
  __m128i abcd, e;  // e in the highest lane, the others zero
};

OVN_SHA_STEP ShaDigest ShaDigestOf(const Sha1State& s) {
  return {_mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data())), 0x1B),
          _mm_set_epi32(static_cast<int>(s[4]), 0, 0, 0)};
}

OVN_SHA_STEP void ShaStoreDigest(const ShaDigest& d, Sha1State& s) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(s.data()), _mm_shuffle_epi32(d.abcd, 0x1B));
  s[4] = static_cast<std::uint32_t>(_mm_extract_epi32(d.e, 3));
}

// A compression from a prepared HMAC state of a one-digest message.
OVN_SHA_STEP void ShaStartDigestBlock(ShaLane& l, const ShaDigest& start, const ShaDigest& message) {
  l.abcd = l.abcdSaved = start.abcd;
  l.e0 = l.eSaved = start.e;
  l.m[0] = message.abcd;
  // The fifth digest word sits in the highest lane and the end mark in the one below, as words 4
  // and 5 of the message. The OR relies on the other lanes of `message.e` being zero.
  l.m[1] = _mm_or_si128(message.e, _mm_set_epi32(0, static_cast<int>(0x80000000u), 0, 0));
  l.m[2] = _mm_setzero_si128();
  // The lowest lane is word 15, the low half of the bit length.
  l.m[3] = _mm_set_epi32(0, 0, 0, (kBlockBytes + kDigestBytes) * 8);
}

// Like ShaStore, but the result stays in registers. sha1nexte passes the lower lanes of `eSaved`
// through, and they are zero, so the digest can serve directly as the next message.
OVN_SHA_STEP ShaDigest ShaEnd(ShaLane& l) {
  return {_mm_add_epi32(l.abcd, l.abcdSaved), _mm_sha1nexte_epu32(l.e0, l.eSaved)};
}

OVN_SHA_TARGET void ShaRoundsTwo(const Sha1State& innerState, const Sha1State& outerState, int rounds, Sha1State& u1,
                                 Sha1State& sum1, Sha1State& u2, Sha1State& sum2) {
  const ShaDigest inner = ShaDigestOf(innerState), outer = ShaDigestOf(outerState);
  ShaDigest d1 = ShaDigestOf(u1), d2 = ShaDigestOf(u2);
  // The sums start at U1 and the loop adds U2 to Un, so one round means no pass at all and U1 is
  // the result.
  ShaDigest s1 = d1, s2 = d2;
  ShaLane l1, l2;
  for (int r = 1; r < rounds; ++r) {
    ShaStartDigestBlock(l1, inner, d1);
    ShaStartDigestBlock(l2, inner, d2);
    ShaRounds(l1, l2, std::make_integer_sequence<int, 20>());
    d1 = ShaEnd(l1);
    d2 = ShaEnd(l2);
    // The inner digests become the messages of the outer compressions, which complete the HMAC and
    // give the next U.
    ShaStartDigestBlock(l1, outer, d1);
    ShaStartDigestBlock(l2, outer, d2);
    ShaRounds(l1, l2, std::make_integer_sequence<int, 20>());
    d1 = ShaEnd(l1);
    d2 = ShaEnd(l2);
    s1 = {_mm_xor_si128(s1.abcd, d1.abcd), _mm_xor_si128(s1.e, d1.e)};
    s2 = {_mm_xor_si128(s2.abcd, d2.abcd), _mm_xor_si128(s2.e, d2.e)};
  }
  ShaStoreDigest(d1, u1);
  ShaStoreDigest(d2, u2);
  ShaStoreDigest(s1, sum1);
  ShaStoreDigest(s2, sum2);
}

bool HasShaInstructions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  // Worked out before the second query, which overwrites `c`.
  const bool sse = (c & bit_SSE4_1) && (c & bit_SSSE3);
  if (!sse || !__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return (b & bit_SHA) != 0;
}
#endif

using CompressFunction = void (*)(Sha1State&, const Block&);
using Compress2Function = void (*)(Sha1State&, const Block&, Sha1State&, const Block&);

void Compress2Portable(Sha1State& s1, const Block& b1, Sha1State& s2, const Block& b2) {
  CompressPortable(s1, b1);
  CompressPortable(s2, b2);
}

// The rounds of two output blocks past their first (see RunRounds), when done otherwise
// than by two compressions at a time.
using Rounds2Function = void (*)(const Sha1State& inner, const Sha1State& outer, int rounds, Sha1State& u1,
                                 Sha1State& sum1, Sha1State& u2, Sha1State& sum2);

// A null `rounds2` makes RunRounds go through `two` for each pair.
struct Compressors {
  CompressFunction one;
  Compress2Function two;
  Rounds2Function rounds2 = nullptr;
};

const Compressors& Compress() {
#if defined(__x86_64__)
  // Chosen at the first call and kept, so the processor is queried once; initialization of a local
  // static is thread-safe.
  static const Compressors chosen = HasShaInstructions()
                                        ? Compressors{&CompressSha, &CompressSha2, &ShaRoundsTwo}
                                        : Compressors{&CompressPortable, &Compress2Portable};
#else
  static const Compressors chosen{&CompressPortable, &Compress2Portable};
#endif
  return chosen;
}

// SHA-1 over bytes, from any state that has taken whole blocks.
class Sha1 {
 public:
  // `taken` is the number of bytes already in `start` and must be a multiple of 64. It counts
  // towards the final length: after the HMAC key block, 64 bytes are added to whatever Update
  // receives.
  explicit Sha1(CompressFunction compress, const Sha1State& start = kInitial, std::uint64_t taken = 0)
      : compress_(compress), state_(start), bytes_(taken) {}
  void Update(const unsigned char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      buffer_[fill_++] = data[i];
      // Flushing as soon as the block is full keeps `fill_` below 64 between calls, so Final has
      // room for its end mark.
      if (fill_ == kBlockBytes) Flush();
    }
    bytes_ += n;
  }
  Sha1State Final() {
    const std::uint64_t bits = bytes_ * 8;
    buffer_[fill_++] = 0x80;
    // The last 8 bytes are for the length. With 55 bytes waiting, the mark makes 56 and all fits;
    // with 56 it makes 57, so this block is filled up with zeros and the length goes into another.
    // Final leaves the state padded, so nothing may be added after it.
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
  Sha1State state_;
  std::uint64_t bytes_;
  std::array<unsigned char, kBlockBytes> buffer_{};
  int fill_ = 0;
};

// Writes each word highest byte first, the order SHA-1 defines, whatever the host's own order.
void StoreDigest(const Sha1State& s, unsigned char* out) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(s[i] >> (24 - 8 * j));
}

// The block that follows a whole key block in HMAC when the message is one digest: the
// digest, the end mark, and the length of key block and digest in bits.
void DigestBlock(const Sha1State& digest, Block& block) {
  for (int i = 0; i < 5; ++i) block[i] = digest[i];
  block[5] = 0x80000000u;
  for (int i = 6; i < 15; ++i) block[i] = 0;
  // (64 + 20) * 8 = 672 bits; the high half of the length, word 14, is one of the zeros set above.
  block[15] = (kBlockBytes + kDigestBytes) * 8;
}

// The rounds of one output block past its first, on prepared HMAC states: `u` holds U1
// on entry, `sum` gets U1 ^ ... ^ Un. Two blocks at a time where there are two.
struct Chain {
  // `u` serves two ends: it is the last digest, and the chaining state that the next compression
  // updates in place.
  Sha1State u, sum;
  Block block;
};

void RunRounds(const Compressors& compress, const Sha1State& inner, const Sha1State& outer, int rounds, Chain* a, Chain* b) {
  // The register version takes only pairs; a single block goes through the loop below even when
  // the processor has the instructions.
  if (b && compress.rounds2) {
    compress.rounds2(inner, outer, rounds, a->u, a->sum, b->u, b->sum);
    return;
  }
  a->sum = a->u;
  if (b) b->sum = b->u;
  for (int r = 1; r < rounds; ++r) {
    // The digest must be copied into the block before `u` is reset to the prepared state, which
    // overwrites it.
    DigestBlock(a->u, a->block);
    a->u = inner;
    if (b) {
      DigestBlock(b->u, b->block);
      b->u = inner;
      compress.two(a->u, a->block, b->u, b->block);
      DigestBlock(a->u, a->block);
      DigestBlock(b->u, b->block);
      a->u = outer;
      b->u = outer;
      compress.two(a->u, a->block, b->u, b->block);
      for (int i = 0; i < 5; ++i) b->sum[i] ^= b->u[i];
    } else {
      compress.one(a->u, a->block);
      DigestBlock(a->u, a->block);
      a->u = outer;
      compress.one(a->u, a->block);
    }
    for (int i = 0; i < 5; ++i) a->sum[i] ^= a->u[i];
  }
}

int Derive(const Compressors& compress, const char* pass, int passLength, const unsigned char* salt, int saltLength,
           int rounds, int keyLength, unsigned char* out) {
  // Refused before anything is written. A key length of 0 is accepted and returns 1 without
  // touching `out`.
  if (passLength < 0 || saltLength < 0 || rounds < 1 || keyLength < 0 || !out || (passLength > 0 && !pass) ||
      (saltLength > 0 && !salt))
    return 0;
  // The HMAC key block: the passphrase, or its digest when longer than a block.
  std::array<unsigned char, kBlockBytes> key{};
  // A passphrase of 64 bytes is used as it is; one of 65 is replaced by its 20-byte digest, and
  // the remaining 44 bytes stay zero.
  if (passLength > kBlockBytes) {
    Sha1 h(compress.one);
    h.Update(reinterpret_cast<const unsigned char*>(pass), static_cast<std::size_t>(passLength));
    StoreDigest(h.Final(), key.data());
  } else if (passLength > 0) {
    std::memcpy(key.data(), pass, static_cast<std::size_t>(passLength));
  }
  Sha1State inner = kInitial, outer = kInitial;
  Block pad;
  for (int t = 0; t < 16; ++t) {
    const std::uint32_t word = static_cast<std::uint32_t>(key[4 * t]) << 24 |
                               static_cast<std::uint32_t>(key[4 * t + 1]) << 16 |
                               static_cast<std::uint32_t>(key[4 * t + 2]) << 8 | key[4 * t + 3];
    pad[t] = word ^ 0x36363636u;
  }
  // Inner and outer pads are compressed once here and the states copied for every HMAC after that,
  // which spares two compressions per round.
  compress.one(inner, pad);
  // XOR with both constants cancels the inner pad and puts the outer one in its place, with no
  // need to build the words from the key again.
  for (int t = 0; t < 16; ++t) pad[t] ^= 0x36363636u ^ 0x5C5C5C5Cu;
  compress.one(outer, pad);

  Chain chains[2];
  unsigned char digest[kDigestBytes];
  // Block numbers start at 1 and go up by pairs. For 48 bytes the first pass makes blocks 1 and 2
  // (40 bytes), the second makes block 3 alone and uses 8 bytes of it. For 32 bytes one pass is
  // enough: 20 bytes, then 12.
  for (std::uint32_t index = 1; keyLength > 0; index += 2) {
    const int blocks = keyLength > kDigestBytes ? 2 : 1;
    for (int k = 0; k < blocks; ++k) {
      // U1 = HMAC(salt || block number)
      const std::uint32_t n = index + static_cast<std::uint32_t>(k);
      Sha1 first(compress.one, inner, kBlockBytes);
      if (saltLength > 0) first.Update(salt, static_cast<std::size_t>(saltLength));
      const unsigned char count[4] = {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                                      static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
      first.Update(count, 4);
      // The inner digest goes through the outer state, which completes the HMAC that is U1.
      DigestBlock(first.Final(), chains[k].block);
      chains[k].u = outer;
      compress.one(chains[k].u, chains[k].block);
    }
    RunRounds(compress, inner, outer, rounds, &chains[0], blocks == 2 ? &chains[1] : nullptr);
    for (int k = 0; k < blocks; ++k) {
      StoreDigest(chains[k].sum, digest);
      const int take = keyLength < kDigestBytes ? keyLength : kDigestBytes;
      std::memcpy(out, digest, static_cast<std::size_t>(take));
      out += take;
      keyLength -= take;
    }
  }
  // The prepared states are wiped along with the key: they are enough to compute the same HMACs
  // without the passphrase.
  Wipe(key.data(), key.size());
  Wipe(pad.data(), sizeof pad);
  Wipe(chains, sizeof chains);
  Wipe(inner.data(), sizeof inner);
  Wipe(outer.data(), sizeof outer);
  Wipe(digest, sizeof digest);
  return 1;
}

}  // namespace

int Pbkdf2HmacSha1(const char* pass, int passLength, const unsigned char* salt, int saltLength, int rounds,
                   int keyLength, unsigned char* out) {
  return Derive(Compress(), pass, passLength, salt, saltLength, rounds, keyLength, out);
}

int Pbkdf2HmacSha1Portable(const char* pass, int passLength, const unsigned char* salt, int saltLength, int rounds,
                           int keyLength, unsigned char* out) {
  // Never asks for the processor's instructions, so it gives the plain C++ result on any machine.
  static const Compressors portable{&CompressPortable, &Compress2Portable};
  return Derive(portable, pass, passLength, salt, saltLength, rounds, keyLength, out);
}

bool Pbkdf2Accelerated() { return Compress().one != &CompressPortable; }

bool Pbkdf2Agrees(Pbkdf2Function other) {
  if (!other) return false;
  static const unsigned char salt[kSaltBytes] = {0x6f, 0x76, 0x6e, 0x01, 0x92, 0x33, 0xa4, 0x05,
                                                 0xb6, 0x47, 0xc8, 0x29, 0xda, 0x7b, 0xec, 0x0d};
  const std::string longPass(kBlockBytes + 7, 'k');
  // The lengths cover the different paths: 32 bytes need a pair with its second block cut short,
  // 48 need a pair and a single block, and 20 are exactly one block. The 71-byte passphrase is
  // longer than a block and so is hashed first. Three rounds make the loop in RunRounds, or its
  // register version, run twice.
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
