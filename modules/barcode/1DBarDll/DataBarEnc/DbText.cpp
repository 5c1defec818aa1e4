// The human-readable line: the data itself, or its AI fields with identifiers in
// parentheses, optionally spaced in groups.
#include "modules/barcode/1DBarDll/DataBarEnc/DbAi.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace databar {

std::string HumanReadable(std::string_view data, std::uint32_t format) {
  data = data.substr(0, std::min<std::size_t>(data.size(), 199));
  if (format & 1) return std::string(data);
  const bool spaced = format & 2;
  const tagAIDEFINITION* table = OVBar_GetEan128AItab();
  std::string out;
  for (const AiField& f : SplitFields(data)) {
    int prefix = 0;
    for (const tagAIDEFINITION* r = table; r && r->ai && r->ai[0]; ++r)
      if (f.ai == r->ai) {
        prefix = r->prefixLength;
        break;
      }
    const std::size_t fixed = std::min(f.value.size(), std::size_t(std::max(0, prefix - int(f.ai.size()))));
    if (spaced && !out.empty()) out += "  ";
    out += "(" + f.ai + f.value.substr(0, fixed) + ")";
    std::string value = f.value.substr(fixed);
    if (spaced) {
      out += "  ";
      if (f.ai == "01" && value.size() == 14)
        value = value.substr(0, 1) + " " + value.substr(1, 7) + "  " + value.substr(8, 5) + "  " + value.substr(13);
    }
    out += value;
  }
  return out;
}

}  // namespace databar
