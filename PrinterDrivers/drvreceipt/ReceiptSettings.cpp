#include "PrinterDrivers/drvreceipt/ReceiptSettings.h"

#include <cctype>
#include <string>

namespace {

struct ModelWord {
  const char* word;
  int model, type, paperWidth, maxLength;
  bool secondFonts;
};

constexpr int kLongLength = 26208;
constexpr ModelWord kModels[] = {
    {"cbm1000", 1, kReceiptTypeCbm, 576, 936, false},   {"tm90", 2, kReceiptTypeTm, 560, 936, false},
    {"spp-r200", 3, kReceiptTypeSpp, 384, kLongLength, true}, {"spp-r210", 4, kReceiptTypeSpp, 384, kLongLength, true},
    {"spp-r310", 5, kReceiptTypeSpp, 576, kLongLength, true}, {"spp-r410", 6, kReceiptTypeSpp, 832, kLongLength, true},
};

constexpr const char* kOptionWords[] = {"cbm1000", "tm90", "nlc", "ds", ""};

constexpr ReceiptFont kFirstTable[] = {
    {100, "A - 12x24", 12, 24},
    {101, "B - 9x24", 9, 24},
    {102, "A Double Width - 24x24", 24, 24},
    {103, "B Double Width - 18x24", 18, 24},
    {104, "A Double Height - 12x48", 12, 48},
    {105, "DUMMY", 0, 0},
    {106, "B Double Height - 9x48", 9, 48},
    {107, "A Double Width/Height - 24x48", 24, 48},
    {108, "B Double Width/Height - 18x48", 18, 48},
};
constexpr ReceiptFont kSecondTable[] = {
    {100, "A - 12x24", 12, 24},
    {101, "B - 9x17", 9, 17},
    {102, "A Double Width - 24x24", 24, 24},
    {103, "B Double Width - 18x17", 18, 17},
    {104, "A Double Height - 12x48", 12, 48},
    {105, "DUMMY", 0, 0},
    {106, "B Double Height - 9x34", 9, 34},
    {107, "A Double Width/Height - 24x48", 24, 48},
    {108, "B Double Width/Height - 18x34", 18, 34},
    {109, "C - 9x24", 9, 24},
};

std::string Lower(std::string word) {
  for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

}  // namespace

ReceiptSettings ParseReceiptParams(std::string_view text) {
  ReceiptSettings s;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string word = Lower(std::string(text.substr(i, end - i)));
    i = end;
    if (word.rfind("__", 0) == 0) word.erase(0, 2);
    if (word == "ds") s.doubleStrike = true;
    else if (word == "nlc") s.countLabels = false;
    for (const ModelWord& m : kModels)
      if (word == m.word) {
        s.model = m.model;
        s.type = m.type;
        s.paperWidth = m.paperWidth;
        s.maxLength = m.maxLength;
        s.secondFonts = m.secondFonts;
      }
  }
  return s;
}

const char* const* ReceiptOptionWords() { return kOptionWords; }

std::span<const ReceiptFont> ReceiptFonts(const ReceiptSettings& s) {
  if (s.secondFonts) return kSecondTable;
  return kFirstTable;
}

const ReceiptFont& ReceiptFontCell(const ReceiptSettings& s, int font) {
  for (const ReceiptFont& f : ReceiptFonts(s))
    if (f.number == font) return f;
  return ReceiptFonts(s).front();
}

bool ReceiptHasFont(const ReceiptSettings& s, int font) {
  for (const ReceiptFont& f : ReceiptFonts(s))
    if (f.number == font) return true;
  return false;
}
