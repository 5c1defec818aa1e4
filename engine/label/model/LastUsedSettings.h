// The settings a label keeps from the last field of a kind that was edited: a copy of the
// field's record, taken by the field's page and read back when the label makes its next
// field of that kind. Kept in memory only, never in the label file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

enum class LastUsedKind {
  kSingleLineText,
  kMultiLineText,
  kDatamatrix,
  kQrCode,
  kPdf417,
  kMaxiCode,
  kCodablock,
  kMagStripe,
  kRfid,
  kCount
};

class CLastUsedSettings {
 public:
  // The kept bytes of a kind (empty: none kept yet).
  std::vector<std::uint8_t>& Block(LastUsedKind kind) { return blocks_[std::size_t(kind)]; }
  const std::vector<std::uint8_t>& Block(LastUsedKind kind) const { return blocks_[std::size_t(kind)]; }
  bool Held(LastUsedKind kind) const { return !Block(kind).empty(); }

  // Keeps the parts one after the other as the kind's settings.
  template <class... Parts>
  void Keep(LastUsedKind kind, const Parts&... parts) {
    static_assert((std::is_trivially_copyable_v<Parts> && ...));
    std::vector<std::uint8_t>& block = Block(kind);
    block.clear();
    (Append(block, parts), ...);
  }

  // Fills the parts from the kind's settings; false (the parts untouched) unless settings
  // of exactly these parts are kept.
  template <class... Parts>
  bool Take(LastUsedKind kind, Parts&... parts) const {
    static_assert((std::is_trivially_copyable_v<Parts> && ...));
    const std::vector<std::uint8_t>& block = Block(kind);
    if (block.size() != (sizeof(Parts) + ... + 0)) return false;
    std::size_t at = 0;
    ((std::memcpy(&parts, block.data() + at, sizeof(Parts)), at += sizeof(Parts)), ...);
    return true;
  }

 private:
  template <class Part>
  static void Append(std::vector<std::uint8_t>& block, const Part& part) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&part);
    block.insert(block.end(), bytes, bytes + sizeof(Part));
  }

  std::array<std::vector<std::uint8_t>, std::size_t(LastUsedKind::kCount)> blocks_;
};
