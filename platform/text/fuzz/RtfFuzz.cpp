// Any bytes given to the RTF reader: a document (maybe partial) or a refusal, never a
// crash, a hang or a read past the data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/Rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const plat::rtf::ReadResult r = plat::rtf::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)r.document.PlainText();
  return 0;
}
