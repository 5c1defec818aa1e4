#include "PrinterDrivers/cardencoder/ReaderTable.h"

#include <algorithm>

namespace cardenc {

bool MatchesReaderPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty() || name.size() < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

int LookupReaderKind(std::string_view name, const std::optional<ExtraReaderRow>& extra) {
  for (const auto& row : kReaderTable)
    if (MatchesReaderPattern(name, row.pattern)) return row.kind;
  if (extra && MatchesReaderPattern(name, extra->pattern)) return extra->kind;
  return 0;
}

namespace {
struct TypeRow {
  int type;
  const char* name;
};
constexpr TypeRow kCardTypes[] = {
    {1, "Mifare Standard 1K"}, {2, "Mifare Standard 4K"}, {3, "Mifare Ultralight"}, {4, "SLE55R_XXXX"},
    {6, "SR176"}, {7, "SRI_X4K"}, {8, "AT88RF020"}, {9, "AT88SC0204CRF"}, {10, "AT88SC0808CRF"},
    {11, "AT88SC1616CRF"}, {12, "AT88SC3216CRF"}, {13, "AT88SC6416CRF"}, {14, "SRF55V10P"}, {15, "SRF55V02P"},
    {16, "SRF55V10S"}, {17, "SRF55V02S"}, {18, "TAG_IT"}, {19, "LRI512"}, {20, "ICODESLI"}, {21, "TEMPSENS"},
    {22, "I_CODE1"}, {24, "ICLASS 2KS"}, {26, "ICLASS 16KS"}, {28, "ICLASS 8x2KS"}, {29, "ICLASS32KS_16_16"},
    {30, "ICLASS32KS_16_8x2"}, {31, "ICLASS32KS_8x2_16"}, {32, "ICLASS32KS_8x2_8x2"}, {33, "LRI64"},
    {54, "Mifare_Plus EV1 2K"}, {55, "Mifare_Plus EV1 4K"}, {58, "Mifare Ultralight C"},
    {61, "Mifare Ultralight EV1"},
};
constexpr std::uint8_t kPartThreeAtr[] = {0x3B, 0x8F, 0x80, 0x01, 0x80, 0x4F, 0x0C, 0xA0, 0x00, 0x00, 0x03, 0x06};
}  // namespace

std::string_view CardTypeName(int type) {
  for (const auto& row : kCardTypes)
    if (row.type == type) return row.name;
  return {};
}

CardIdentity IdentifyCardType(const std::vector<std::uint8_t>& atr, const std::vector<std::uint8_t>& uid) {
  CardIdentity id;
  if (atr.size() == 20 && std::equal(std::begin(kPartThreeAtr), std::end(kPartThreeAtr), atr.begin()) &&
      atr[15] == 0 && atr[16] == 0 && atr[17] == 0 && atr[18] == 0) {
    id.type = atr[13] << 8 | atr[14];
  } else if (atr.size() == 17 && atr[1] == 0x0F && atr[2] == 0xFF) {
    switch (atr[16]) {
      case 0x11: id.type = 1; break;
      case 0x21: id.type = 2; break;
      case 0x31: id.type = 3; break;
      case 0x93: id.type = 24; break;
      case 0xA3: id.type = 26; break;
      case 0xB3: id.type = 28; break;
      default: break;
    }
  }
  if (const auto name = CardTypeName(id.type); !name.empty()) {
    id.name = name;
    return id;
  }
  if (uid.size() == 8 && uid[7] == 0xE0 && uid[6] == 0x16 && uid[4] == 0x66) {
    switch (uid[5]) {
      case 0x24: return {128, "ISO15693 SKIDATA EM4233-23.5"};
      case 0x3C: return {129, "ISO15693 SKIDATA EM4237-23.5"};
      case 0xA4: return {128, "ISO15693 SKIDATA EM4233-97"};
      default: break;
    }
  }
  id.name = "Unknown Card";
  return id;
}

}  // namespace cardenc
