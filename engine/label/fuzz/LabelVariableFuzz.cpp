// Feeds arbitrary bytes, as UTF-8, to every kind of label variable as its JSON settings
// (they arrive from label files and the global variables file), then shows and writes it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/label/content/LabelVariable.h"
#include "platform/text/Codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string json =
      plat::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 65536)));
  for (int type = 1; type <= 5; ++type) {
    std::unique_ptr<CLabelVariable_Common> v(CLabelVariable_Common::Create(type, nullptr));
    v->SetDataFromJsonString(json.c_str());
    v->Value();
    // what was read writes back to a text that reads into the same settings
    const std::u16string written = v->Json();
    std::unique_ptr<CLabelVariable_Common> back(CLabelVariable_Common::Create(type, nullptr));
    back->SetDataFromJsonString(written.c_str());
    if (back->IsDataDifferent(v.get()) || back->GetGlobal() != v->GetGlobal()) __builtin_trap();
  }
  return 0;
}
