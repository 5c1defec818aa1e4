// Feeds arbitrary bytes to the language file parser in every mode, and builds and reads
// a text table from what it finds.
#include <cstdint>
#include <string_view>

#include "modules/langstrings/LangFileParser.h"
#include "modules/langstrings/TextTable.h"
#include "platform/text/Codepage.h"

namespace {
const tagTEXTTABLE kPlain[] = {{1, "IDS_A"}, {2, "IDS_B"}, {70000, "IDS_C"}, {-1, nullptr}};
const tagTEXTTABLE kCounted[] = {{(3 << 16) | 5, "IDS_A"}, {6, "[x]"}, {7, "IDS_B"}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  using namespace langstrings;
  const ParseOptions modes[] = {
      {plat::CP_UTF8, nullptr, {}},
      {plat::CP_ACP, kPlain, {}},
      {plat::CP_UTF8, kCounted, {}},
      {plat::CP_ACP, nullptr, u"[deu]"},
  };
  for (const auto& m : modes) {
    auto texts = ParseLanguageFile(file, m);
    if (texts.size() > kMaxTexts) __builtin_trap();
    LANGTEXTTABLE* t = BuildTable(texts, m.ids ? TableOrder::ByNumber : TableOrder::ByKey, 4096);
    if (!t != texts.empty()) __builtin_trap();
    FindByNumber(t, 1);
    FindByKey(t, u"IDS_B");
    DestroyTable(t);
  }
  return 0;
}
