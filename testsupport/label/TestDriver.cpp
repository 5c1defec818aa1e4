#include "testsupport/label/TestDriver.h"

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

}  // namespace testsupport
