// Function patterns, codeword placement, masking and format information.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrSymbol.h"

namespace qr {
namespace {

constexpr int kMaxSize = 177;  // version 40

void Penalties13(const Matrix& m, int& n1, int& n3);

class Grid {
 public:
  explicit Grid(Matrix& m) : m_(m) {}
  void Set(int r, int c, bool dark, bool function = true) {
    const std::size_t i = std::size_t(r) * m_.size + c;
    m_.dark[i] = dark;
    if (function) m_.function[i] = 1;
  }
  bool IsFunction(int r, int c) const { return m_.function[std::size_t(r) * m_.size + c]; }
  int Size() const { return m_.size; }

 private:
  Matrix& m_;
};

void Finder(Grid& g, int top, int left) {
  for (int r = -1; r <= 7; ++r)
    for (int c = -1; c <= 7; ++c) {
      const int rr = top + r, cc = left + c;
      if (rr < 0 || cc < 0 || rr >= g.Size() || cc >= g.Size()) continue;
      const int d = std::max(std::abs(r - 3), std::abs(c - 3));
      g.Set(rr, cc, d != 2 && d != 4);  // d 4 is the light separator
    }
}

void Alignment(Grid& g, int row, int col) {
  for (int r = -2; r <= 2; ++r)
    for (int c = -2; c <= 2; ++c) g.Set(row + r, col + c, std::max(std::abs(r), std::abs(c)) != 1);
}

unsigned Bch(unsigned data, unsigned generator, int dataBits, int checkBits) {
  unsigned v = data << checkBits;
  for (int i = dataBits + checkBits - 1; i >= checkBits; --i)
    if (v & (1u << i)) v ^= generator << (i - checkBits);
  return (data << checkBits) | v;
}

// Finders, timing lines, the reserved format areas and the dark module of Models 1 and 2.
void Frame(Grid& g) {
  const int n = g.Size();
  Finder(g, 0, 0);
  Finder(g, 0, n - 7);
  Finder(g, n - 7, 0);
  for (int i = 8; i < n - 8; ++i) {
    g.Set(6, i, i % 2 == 0);
    g.Set(i, 6, i % 2 == 0);
  }
  // Format areas, reserved now and written last; the dark module beside them.
  for (int i = 0; i <= 8; ++i) {
    if (!g.IsFunction(8, i)) g.Set(8, i, false);
    if (!g.IsFunction(i, 8)) g.Set(i, 8, false);
  }
  for (int i = 0; i < 8; ++i) {
    g.Set(8, n - 1 - i, false);
    g.Set(n - 1 - i, 8, false);
  }
  g.Set(n - 8, 8, true);
}

void Model2Patterns(Grid& g, int version) {
  const int n = g.Size();
  Frame(g);
  const std::uint8_t* centres = Model2Alignment(version);
  int count = 0;
  while (count < 8 && centres[count]) ++count;
  for (int a = 0; a < count; ++a)
    for (int b = 0; b < count; ++b) {
      if ((a == 0 && b == 0) || (a == 0 && b == count - 1) || (a == count - 1 && b == 0)) continue;
      Alignment(g, centres[a], centres[b]);
    }
  if (version >= 7) {
    const unsigned info = Bch(unsigned(version), 0x1F25, 6, 12);
    for (int i = 0; i < 18; ++i) {
      const bool bit = (info >> i) & 1;
      g.Set(n - 11 + i % 3, i / 3, bit);
      g.Set(i / 3, n - 11 + i % 3, bit);
    }
  }
}

// Model 1 codewords fill blocks of modules, each given by its bottom-right module: two wide
// and four high up the right edge and up the left side between the finders, four wide and
// two high up the middle. Bit 7 of a codeword lies at that corner, the following bits go
// leftward, then a row up.
struct CodewordBlock {
  int row, col;
  bool tall;
  int Row(int bit) const { return row - (tall ? bit / 2 : bit / 4); }
  int Col(int bit) const { return col - (tall ? bit % 2 : bit % 4); }
};

// The Model 1 patterns: the frame, the extension patterns on the right and bottom edges (dark
// along the edge, light inside) and the corner, which stands for the stream's four leading 0
// bits. Returns the codeword blocks in placement order.
std::vector<CodewordBlock> Model1Patterns(Grid& g, int version) {
  const int n = g.Size();
  Frame(g);
  std::vector<CodewordBlock> blocks;
  const auto extension = [&g, n](const CodewordBlock& b) {
    for (int bit = 0; bit < 8; ++bit) g.Set(b.Row(bit), b.Col(bit), b.tall ? b.Col(bit) == n - 1 : b.Row(bit) == n - 1);
  };
  // Up the right edge: two column pairs of version + 2 blocks each.
  for (int pair = 0; pair < 2; ++pair)
    for (int k = 0; k < version + 2; ++k) {
      const CodewordBlock b{n - 1 - 4 * k, n - 1 - 2 * pair, true};
      if (pair == 0 && k % 2 == 0 && k > 0 && k < version + 1)
        extension(b);
      else
        blocks.push_back(b);
    }
  // Up the middle in groups of four columns, stepping over the timing row; the first group
  // stops below the top-right finder, odd groups but the last begin with an extension pattern.
  for (int group = 0; group <= version; ++group) {
    const int col = n - 5 - 4 * group;
    for (int bottom = n - 1; bottom >= 1; bottom -= 2) {
      if (bottom == 6) bottom = 5;
      if (group == 0 && bottom < 9) break;
      const CodewordBlock b{bottom, col, false};
      if (bottom == n - 1 && group % 2 == 1 && group != version)
        extension(b);
      else
        blocks.push_back(b);
    }
  }
  // Up the left side between the finders, stepping over the timing column.
  for (int col : {8, 5, 3, 1})
    for (int k = 0; k < version; ++k) blocks.push_back({n - 9 - 4 * k, col, true});
  // The corner: the first codeword's leading four bits.
  for (int bit = 0; bit < 4; ++bit) g.Set(blocks[0].Row(bit), blocks[0].Col(bit), bit == 0);
  return blocks;
}

void PlaceModel1(Matrix& m, const std::vector<CodewordBlock>& blocks, const std::vector<std::uint8_t>& cw) {
  Grid g(m);
  for (std::size_t i = 0; i < blocks.size() && i < cw.size(); ++i)
    for (int bit = i == 0 ? 4 : 0; bit < 8; ++bit)
      g.Set(blocks[i].Row(bit), blocks[i].Col(bit), (cw[i] >> (7 - bit)) & 1, false);
}

void MicroPatterns(Grid& g) {
  const int n = g.Size();
  Finder(g, 0, 0);
  for (int i = 8; i < n; ++i) {
    g.Set(0, i, i % 2 == 0);
    g.Set(i, 0, i % 2 == 0);
  }
  for (int i = 1; i <= 8; ++i) {
    g.Set(8, i, false);
    g.Set(i, 8, false);
  }
}

void Place(Matrix& m, const std::vector<std::uint8_t>& cw, std::size_t bitCount, bool micro) {
  Grid g(m);
  const int n = m.size;
  std::size_t i = 0;
  bool upward = true;
  for (int right = n - 1; right >= 1; right -= 2) {
    if (!micro && right == 6) right = 5;
    for (int k = 0; k < n; ++k) {
      const int r = upward ? n - 1 - k : k;
      for (int j = 0; j < 2; ++j) {
        const int c = right - j;
        if (g.IsFunction(r, c)) continue;
        const bool bit = i < bitCount && ((cw[i / 8] >> (7 - i % 8)) & 1);
        g.Set(r, c, bit, false);
        ++i;
      }
    }
    upward = !upward;
  }
}

constexpr bool MaskBit(int p, int r, int c) {
  switch (p) {
    case 0:
      return (r + c) % 2 == 0;
    case 1:
      return r % 2 == 0;
    case 2:
      return c % 3 == 0;
    case 3:
      return (r + c) % 3 == 0;
    case 4:
      return (r / 2 + c / 3) % 2 == 0;
    case 5:
      return (r * c) % 2 + (r * c) % 3 == 0;
    case 6:
      return ((r * c) % 2 + (r * c) % 3) % 2 == 0;
    default:
      return ((r + c) % 2 + (r * c) % 3) % 2 == 0;
  }
}

// Every pattern repeats after twelve rows and six columns: its first twelve rows, as wide as
// the largest symbol, are worked out at compile time, and masking a row is then one loop
// the compiler vectorises.
constexpr int kPeriod = 12;
// Eight columns to spare past the largest symbol: rows are masked a word at a time.
using MaskRows = std::array<std::array<std::array<std::uint8_t, kMaxSize + 8>, kPeriod>, 8>;

constexpr MaskRows MakeMaskRows() {
  MaskRows rows{};
  for (int p = 0; p < 8; ++p)
    for (int r = 0; r < kPeriod; ++r)
      for (int c = 0; c < kMaxSize + 8; ++c) rows[p][r][c] = MaskBit(p, r, c);
  return rows;
}

constexpr MaskRows kMaskRows = MakeMaskRows();

// `from` with a mask pattern over its data modules (function modules stay) into `to`, which
// may be `from`.
void MaskInto(const Matrix& m, int pattern, const std::uint8_t* from, std::uint8_t* to) {
  const int n = m.size;
  const std::uint8_t* function = m.function.data();
  const auto& rows = kMaskRows[std::size_t(pattern & 7)];
  for (int r = 0; r < n; ++r) {
    const std::uint8_t* bits = rows[std::size_t(r % kPeriod)].data();
    const std::size_t row = std::size_t(r) * n;
    for (int c = 0; c < n; ++c) to[row + c] = from[row + c] ^ (bits[c] & (function[row + c] ^ 1));
  }
}

// The same into another buffer, `to` apart from `from`, eight modules at a time: a row's
// last word runs on into the next row, which is written again after, and only the last row
// stops at its end.
void MaskIntoOther(const Matrix& m, int pattern, const std::uint8_t* from, std::uint8_t* to) {
  const int n = m.size;
  const std::uint8_t* function = m.function.data();
  const auto& rows = kMaskRows[std::size_t(pattern & 7)];
  for (int r = 0; r + 1 < n; ++r) {
    const std::uint8_t* bits = rows[std::size_t(r % kPeriod)].data();
    const std::size_t row = std::size_t(r) * n;
    for (int c = 0; c < n; c += 8) {
      std::uint64_t f, b, fn;
      std::memcpy(&f, from + row + c, 8);
      std::memcpy(&b, bits + c, 8);
      std::memcpy(&fn, function + row + c, 8);
      const std::uint64_t v = f ^ (b & (fn ^ 0x0101010101010101u));
      std::memcpy(to + row + c, &v, 8);
    }
  }
  const int r = n - 1;
  const std::uint8_t* bits = rows[std::size_t(r % kPeriod)].data();
  const std::size_t row = std::size_t(r) * n;
  for (int c = 0; c < n; ++c) to[row + c] = from[row + c] ^ (bits[c] & (function[row + c] ^ 1));
}

void ApplyMask(Matrix& m, int pattern) { MaskInto(m, pattern, m.dark.data(), m.dark.data()); }

// xorMask: 0x5412 for Model 2, 0x2825 for Model 1.
void Model2Format(Matrix& m, int level, int mask, bool zero, unsigned xorMask) {
  static constexpr unsigned kLevelBits[4] = {1, 0, 3, 2};
  const unsigned info = zero ? 0 : Bch(kLevelBits[level] << 3 | unsigned(mask), 0x537, 5, 10) ^ xorMask;
  Grid g(m);
  const int n = m.size;
  for (int i = 0; i < 15; ++i) {
    const bool bit = (info >> i) & 1;
    // Around the top-left finder: bits 0-7 down column 8, bits 8-14 leftward along row 8.
    if (i < 6)
      g.Set(i, 8, bit);
    else if (i < 8)
      g.Set(i + 1, 8, bit);
    else if (i == 8)
      g.Set(8, 7, bit);
    else
      g.Set(8, 14 - i, bit);
    // The copy: bits 0-7 along row 8 from the right edge, bits 8-14 down column 8.
    if (i < 8)
      g.Set(8, n - 1 - i, bit);
    else
      g.Set(n - 15 + i, 8, bit);
  }
  g.Set(n - 8, 8, true);
}

void MicroFormat(Matrix& m, int version, int level, int mask, bool zero) {
  const unsigned data = unsigned(MicroSymbolNumber(version, level)) << 2 | unsigned(mask & 3);
  const unsigned info = zero ? 0 : Bch(data, 0x537, 5, 10) ^ 0x4445;
  Grid g(m);
  for (int i = 1; i <= 8; ++i) g.Set(8, i, (info >> (15 - i)) & 1);
  for (int i = 1; i <= 7; ++i) g.Set(i, 8, (info >> (i - 1)) & 1);
}

std::size_t DataBitsPlaced(Model model, int version, std::size_t codewords) {
  // M1 and M3 end their data with a 4-bit codeword.
  const bool halfLast = model == Model::Micro && (version == 1 || version == 3);
  return codewords * 8 - (halfLast ? 4 : 0);
}

int Model2Score1(const Matrix& m) { return 20888 - 3 * PenaltyN2(m); }

// Each mask is tried on a working copy made from the unmasked matrix; the format modules
// are function modules, which every try writes anew. Each try is kept for the second
// round, which scores the best three again.
int ChooseModel2Mask(const Matrix& base, int level, unsigned formatXor) {
  Matrix m = base;
  const std::size_t cells = m.dark.size();
  std::vector<std::uint8_t> tried(8 * cells);
  int best[3] = {-1, -1, -1};
  int scores[3] = {0, 0, 0};
  for (int mask = 0; mask < 8; ++mask) {
    MaskIntoOther(base, mask, base.dark.data(), m.dark.data());
    Model2Format(m, level, mask, false, formatXor);
    std::memcpy(tried.data() + std::size_t(mask) * cells, m.dark.data(), cells);
    const int s = Model2Score1(m);
    for (int k = 0; k < 3; ++k)
      if (best[k] < 0 || s > scores[k]) {
        for (int j = 2; j > k; --j) {
          best[j] = best[j - 1];
          scores[j] = scores[j - 1];
        }
        best[k] = mask;
        scores[k] = s;
        break;
      }
  }
  int winner = best[0], winnerScore = 0;
  for (int k = 0; k < 3; ++k) {
    std::memcpy(m.dark.data(), tried.data() + std::size_t(best[k]) * cells, cells);
    int n1 = 0, n3 = 0;
    Penalties13(m, n1, n3);
    const int s = scores[k] - (n1 + 40 * n3 + 10 * PenaltyN4(m));
    if (k == 0 || s > winnerScore) {
      winner = best[k];
      winnerScore = s;
    }
  }
  return winner;
}

int ChooseMicroMask(const Matrix& base, int version, int level) {
  static constexpr int kPatterns[4] = {1, 4, 6, 7};
  int winner = 0, winnerScore = -1;
  for (int mask = 0; mask < 4; ++mask) {
    Matrix m = base;
    ApplyMask(m, kPatterns[mask]);
    MicroFormat(m, version, level, mask, false);
    int sum1 = 0, sum2 = 0;
    for (int i = 1; i < m.size; ++i) {
      sum1 += m.Dark(i, m.size - 1);
      sum2 += m.Dark(m.size - 1, i);
    }
    const int score = std::min(sum1, sum2) * 16 + std::max(sum1, sum2);
    if (score > winnerScore) {
      winner = mask;
      winnerScore = score;
    }
  }
  return winner;
}

}  // namespace

namespace {

// N1 and N3 of one line, from its runs of like modules.
// A line copied out of the matrix with room to read whole words past its end.
struct Line {
  std::uint8_t modules[kMaxSize + 8];
};

// Calls f with each position 1..n-1 where the colour changes, lowest first. Modules are 0
// or 1, so eight at a time compared with their left neighbours leave one bit per change;
// the bits past the line's end are masked off.
template <class F>
void ForEachChange(const Line& line, int n, F&& f) {
  static_assert(std::endian::native == std::endian::little, "modules are read as little-endian words");
  for (int i = 1; i < n; i += 8) {
    std::uint64_t here, left;
    std::memcpy(&here, line.modules + i, 8);
    std::memcpy(&left, line.modules + i - 1, 8);
    std::uint64_t d = here ^ left;
    if (n - i < 8) d &= (std::uint64_t(1) << (8 * (n - i))) - 1;
    for (; d; d &= d - 1) f(i + (std::countr_zero(d) >> 3));
  }
}

void LinePenalties(const Line& modules, int n, int& n1, int& n3) {
  const std::uint8_t* line = modules.modules;
  // Runs alternate from a light run; the line's first and last light runs count as 127 (a
  // light first run adds 127 to its length, a dark one follows a run of 127, a light last
  // run is left out), and the first and last light runs count for N1 below with their true
  // lengths.
  int runs[kMaxSize + 4];
  int count = 0, lineN1 = 0;
  // Each run adds its N1 as it is found, without a branch on its length.
  const auto put = [&](int run) {
    runs[count++] = run;
    lineN1 += int(run >= 5 && run < 127) * (run - 2);
  };
  const bool lightFirst = !line[0];
  if (!lightFirst) put(127);
  int start = 0, firstChange = n;
  ForEachChange(modules, n, [&](int p) {
    put(p - start + (start == 0 && lightFirst ? 127 : 0));
    if (start == 0) firstChange = p;
    start = p;
  });
  if (line[n - 1]) put(n - start);
  put(127);
  if (lightFirst && firstChange >= 5) lineN1 += firstChange - 2;
  if (!line[n - 1]) {
    const int last = n - start;
    if (last >= 5 && last < n) lineN1 += last - 2;
  }
  n1 += lineN1;
  for (int k = 1; k + 4 < count; k += 2) {
    const int u = runs[k];
    if (runs[k + 1] != u || runs[k + 2] != 3 * u || runs[k + 3] != u || runs[k + 4] != u) continue;
    if (runs[k - 1] >= 4 * u || (k + 5 < count && runs[k + 5] >= 4 * u)) ++n3;
  }
}

void Penalties13(const Matrix& m, int& n1, int& n3) {
  const int n = m.size;
  n1 = n3 = 0;
  Line line{};
  for (int i = 0; i < n; ++i) {
    std::memcpy(line.modules, m.dark.data() + std::size_t(i) * n, std::size_t(n));
    LinePenalties(line, n, n1, n3);
    for (int r = 0; r < n; ++r) line.modules[r] = m.dark[std::size_t(r) * n + i];
    LinePenalties(line, n, n1, n3);
  }
}

}  // namespace

int PenaltyN1(const Matrix& m) {
  int n1 = 0, n3 = 0;
  Penalties13(m, n1, n3);
  return n1;
}

int PenaltyN2(const Matrix& m) {
  const int n = m.size;
  if (n < 2) return 0;
  const std::uint8_t* d = m.dark.data();
  // Modules are 0 or 1: a 2x2 block is of one colour where none of its modules differs from
  // its top-left one. The rows are walked as one run, which vectorises whole; the blocks that
  // would wrap from a row's last module to the next row's first are taken off after.
  const std::size_t last = std::size_t(n - 1) * std::size_t(n) - 1;  // top-left corners 0..last-1
  int differing = 0;
  for (std::size_t i = 0; i < last; ++i)
    differing += std::uint8_t((d[i] ^ d[i + 1]) | (d[i] ^ d[i + n]) | (d[i] ^ d[i + n + 1]));
  int count = int(last) - differing;
  for (int r = 0; r + 1 < n; ++r) {
    const std::size_t i = std::size_t(r) * n + std::size_t(n - 1);
    if (i >= last) break;
    count -= (d[i] ^ d[i + 1]) | (d[i] ^ d[i + n]) | (d[i] ^ d[i + n + 1]) ? 0 : 1;
  }
  return count;
}

int PenaltyN3(const Matrix& m) {
  int n1 = 0, n3 = 0;
  Penalties13(m, n1, n3);
  return n3;
}

int PenaltyN4(const Matrix& m) {
  int dark = 0;
  for (std::uint8_t v : m.dark) dark += v;
  const int total = m.size * m.size;
  const int percent = dark / (total / 100);
  return std::abs((percent - 50) / 5);
}

void BuildMatrix(const std::vector<Segment>& segs, Model model, int version, int level, int mask, Matrix& out) {
  const bool micro = model == Model::Micro;
  out.size = micro ? 9 + 2 * version : 17 + 4 * version;
  out.dark.assign(std::size_t(out.size) * out.size, 0);
  out.function.assign(out.dark.size(), 0);
  Grid g(out);
  std::vector<CodewordBlock> model1Blocks;
  if (micro)
    MicroPatterns(g);
  else if (model == Model::M1)
    model1Blocks = Model1Patterns(g, version);
  else
    Model2Patterns(g, version);
  const std::vector<std::uint8_t> data = DataCodewords(segs, model, version, level);
  std::vector<std::uint8_t> all = AddChecks(data, model, version, level);
  std::size_t bits = all.size() * 8;
  if (micro && (version == 1 || version == 3)) {
    // Shift the check codewords up against the 4-bit last data codeword.
    std::vector<std::uint8_t> packed(all.size(), 0);
    const std::size_t dataBits = DataBitsPlaced(model, version, data.size());
    std::size_t o = 0;
    for (std::size_t i = 0; i < all.size() * 8; ++i) {
      if (i >= dataBits && i < data.size() * 8) continue;
      if ((all[i / 8] >> (7 - i % 8)) & 1) packed[o / 8] |= std::uint8_t(0x80 >> (o % 8));
      ++o;
    }
    all = std::move(packed);
    bits -= 4;
  }
  if (model == Model::M1)
    PlaceModel1(out, model1Blocks, all);
  else
    Place(out, all, bits, micro);
  if (micro) {
    static constexpr int kPatterns[4] = {1, 4, 6, 7};
    const int m = mask < 0 ? ChooseMicroMask(out, version, level) : mask;
    if (m <= 3) ApplyMask(out, kPatterns[m]);
    MicroFormat(out, version, level, m, m == 8);
  } else {
    const unsigned formatXor = model == Model::M1 ? 0x2825 : 0x5412;
    const int m = mask < 0 ? ChooseModel2Mask(out, level, formatXor) : mask;
    if (m <= 7) ApplyMask(out, m);
    Model2Format(out, level, m & 7, m == 8, formatXor);
  }
}

}  // namespace qr
