#include "PrinterDrivers/cardencoder/HexText.h"

namespace cardenc {

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool IsHexOfLength(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (!IsUpperHex(c)) return false;
  return true;
}

namespace {
int Nibble(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }
}  // namespace

std::optional<std::vector<std::uint8_t>> HexToBytes(std::string_view text) {
  if (text.size() % 2 || !IsHexOfLength(text, text.size())) return std::nullopt;
  std::vector<std::uint8_t> out(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = std::uint8_t(Nibble(text[2 * i]) << 4 | Nibble(text[2 * i + 1]));
  return out;
}

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

int ParseDecimalDigits(std::string_view text) {
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > 65535) value = 65535;  // the record fields are 16 bits
  }
  return value;
}

bool IsAllFKey(std::string_view text) {
  if (text.size() < 12) return false;
  for (std::size_t i = 0; i < 12; ++i)
    if (text[i] != 'F') return false;
  return true;
}

}  // namespace cardenc
