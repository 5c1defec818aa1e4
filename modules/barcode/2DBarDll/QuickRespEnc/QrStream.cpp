// The bit stream and its check codewords.
#include <algorithm>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrSymbol.h"
#include "modules/barcode/common/ReedSolomon.h"

namespace qr {
namespace {

// Bits packed into bytes as they come, most significant first; unwritten bits are 0.
class BitWriter {
 public:
  void Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (size_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= std::uint8_t(0x80 >> (size_ % 8));
      ++size_;
    }
  }
  std::size_t Size() const { return size_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
};

int AlnumValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  static const char kRest[] = " $%*+-./:";
  for (int i = 0; kRest[i]; ++i)
    if (kRest[i] == c) return 36 + i;
  return 0;
}

unsigned ModeIndicator(Model model, Mode mode) {
  if (model == Model::Micro) return unsigned(mode);
  static constexpr unsigned kM2[4] = {1, 2, 4, 8};
  return kM2[mode];
}

void PutSegment(BitWriter& w, const Segment& s, Model model, int version) {
  const int modeBits = ModeBits(model, version);
  if (modeBits) w.Put(ModeIndicator(model, s.mode), modeBits);
  const std::string& b = s.bytes;
  const std::size_t count = s.mode == kKanji ? b.size() / 2 : b.size();
  w.Put(unsigned(count), CountBits(model, version, s.mode));
  const auto u = [&b](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  switch (s.mode) {
    case kNumeric:
      for (std::size_t i = 0; i < b.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, b.size() - i);
        unsigned v = 0;
        for (std::size_t j = 0; j < n; ++j) v = v * 10 + (u(i + j) - '0');
        w.Put(v, n == 3 ? 10 : n == 2 ? 7 : 4);
      }
      break;
    case kAlnum:
      for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        w.Put(unsigned(AlnumValue(u(i)) * 45 + AlnumValue(u(i + 1))), 11);
      if (b.size() % 2) w.Put(unsigned(AlnumValue(u(b.size() - 1))), 6);
      break;
    case kByte:
      for (std::size_t i = 0; i < b.size(); ++i) w.Put(u(i), 8);
      break;
    case kKanji:
      for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        const unsigned first = u(i), second = u(i + 1);
        const unsigned v = (first < 0xA0 ? first - 0x81 : first - 0xC1) * 192 + (second - 0x40);
        w.Put(v, 13);
      }
      break;
  }
}

int DataCodewordCount(Model model, int version, int level) {
  if (model == Model::Micro) return MicroDataCodewords(version, level);
  if (model == Model::M1) return Model1DataCodewords(version, level);
  return Model2DataCodewords(version, level);
}

}  // namespace

std::vector<std::uint8_t> DataCodewords(const std::vector<Segment>& segs, Model model, int version, int level) {
  BitWriter w;
  if (model == Model::M1) w.Put(0, 4);
  for (const Segment& s : segs) PutSegment(w, s, model, version);
  const std::size_t capacity = std::size_t(CapacityBits(model, version, level));
  const std::size_t terminator = model == Model::Micro ? std::size_t(2 * version + 1) : 4;
  w.Put(0, int(std::min(terminator, capacity - std::min(capacity, w.Size()))));
  const std::size_t aligned = std::min(capacity, (w.Size() + 7) / 8 * 8);
  w.Put(0, int(aligned - w.Size()));
  for (bool first = true; w.Size() + 8 <= capacity; first = !first) w.Put(first ? 236 : 17, 8);
  w.Put(0, int(capacity - w.Size()));  // the 4-bit last codeword of M1 and M3
  std::vector<std::uint8_t> cw(std::size_t(DataCodewordCount(model, version, level)), 0);
  const std::vector<std::uint8_t>& bytes = w.Bytes();
  std::copy_n(bytes.begin(), std::min(bytes.size(), cw.size()), cw.begin());
  return cw;
}

std::vector<std::uint8_t> AddChecks(const std::vector<std::uint8_t>& data, Model model, int version, int level) {
  int blocks = 1, total = 0;
  if (model == Model::Micro) {
    total = int(data.size()) + MicroCheckCodewords(version, level);
  } else if (model == Model::M1) {
    blocks = Model1Blocks(version, level);
    total = Model1TotalCodewords(version);
  } else {
    blocks = Model2Blocks(version, level);
    total = Model2TotalCodewords(version);
  }
  const std::size_t nb = std::size_t(blocks);
  const int checkTotal = model == Model::M1 ? Model1CheckCodewords(version, level) : total - int(data.size());
  const std::size_t checks = std::size_t(checkTotal) / nb;
  const std::size_t shortLen = data.size() / nb;
  const std::size_t longBlocks = data.size() % nb;
  ovnbar::ReedSolomon rs(ovnbar::Gf256Qr(), 0);
  std::vector<std::vector<unsigned>> dataBlocks(nb), checkBlocks(nb);
  std::size_t pos = 0;
  for (std::size_t b = 0; b < nb; ++b) {
    const std::size_t len = shortLen + (b >= nb - longBlocks ? 1 : 0);
    dataBlocks[b].assign(data.begin() + long(pos), data.begin() + long(pos + len));
    pos += len;
    checkBlocks[b] = rs.Checks(dataBlocks[b], int(checks));
  }
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(total));
  for (std::size_t i = 0; i <= shortLen; ++i)
    for (std::size_t b = 0; b < nb; ++b)
      if (i < dataBlocks[b].size()) out.push_back(std::uint8_t(dataBlocks[b][i]));
  for (std::size_t i = 0; i < checks; ++i)
    for (std::size_t b = 0; b < nb; ++b) out.push_back(std::uint8_t(checkBlocks[b][i]));
  out.resize(std::size_t(total), 0);  // Model 1 remainder codewords
  return out;
}

}  // namespace qr
