#include "PrinterDrivers/drvbixolon/BixLanguage.h"

#include <cstring>

namespace {

constexpr const char* kEnglish = "eng";
// By type; the last type has no block, so its dialogs keep their own (English) words.
constexpr const char* kSections[kBixLanguageTypes] = {kEnglish, "fra", "deu", "esp", "ita", "kor", "jpn",
                                                      "dan",    "nld", "fin", "nor", "pol", "por", nullptr};
struct Pair {
  char letters[3];
  int type;
};
constexpr Pair kPairs[] = {{"FR", 1}, {"DE", 2}, {"SP", 3}, {"IT", 4},  {"KO", 5},  {"JA", 6},
                           {"DK", 7}, {"DU", 8}, {"FI", 9}, {"NO", 10}, {"PO", 11}, {"SW", 13}};
constexpr char kLowerCaseBit = 0x20;

}  // namespace

int BixLanguageType(std::uint32_t answer) {
  const char first = char(char(answer & 0xFF) & ~kLowerCaseBit);
  const char second = char(char((answer >> 8) & 0xFF) & ~kLowerCaseBit);
  const char pair[3] = {first, second, 0};
  for (const Pair& p : kPairs)
    if (std::strcmp(pair, p.letters) == 0) return p.type;
  return 0;
}

const char* BixLanguageSection(int type) {
  if (type < 0 || type >= kBixLanguageTypes || !kSections[type]) return kEnglish;
  return kSections[type];
}
