#include "designer/fieldpages/font/FontSizeWord.h"

#include <string>

#include "designer/datadialogs/Lengths.h"

namespace designer::fontword {

std::optional<int> ReadUnitLength(std::u16string_view text, bool metric) {
  std::u16string dotted(text);
  for (char16_t& c : dotted)
    if (c == u',') c = u'.';
  return ReadLength(dotted, metric);
}

}  // namespace designer::fontword
