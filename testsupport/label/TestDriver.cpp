#include "testsupport/label/TestDriver.h"

#include <algorithm>

namespace testsupport {

int TestDriver::PrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) {
  calls.emplace_back(subCode, parameter);
  if (subCode == subcode::Palette) {
    if (colors.empty()) return 0;
    *reinterpret_cast<const BYTE**>(parameter) = colors.data();
    return int(colors.size() / 3);
  }
  if (auto h = handlers.find(subCode); h != handlers.end()) return h->second(buffer, parameter);
  auto it = answers.find(subCode);
  return it == answers.end() ? 0 : it->second;
}

int TestDriver::PrinterEnumFonts(char16_t* buffer, int size, int index) {
  if (fonts.empty()) return firstPrinterFont;
  std::size_t at = 0;
  if (index != 0) {
    while (at < fonts.size() && fonts[at].first != index) ++at;
    if (at == fonts.size()) return 0;
    ++at;
  }
  if (at >= fonts.size()) return 0;
  if (buffer && size > 0) {
    const std::u16string& name = fonts[at].second;
    const std::size_t n = std::min<std::size_t>(name.size(), std::size_t(size) - 1);
    std::copy_n(name.begin(), n, buffer);
    buffer[n] = 0;
  }
  return fonts[at].first;
}

}  // namespace testsupport
