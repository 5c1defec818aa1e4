// The property-text line reader and every value decoder over outside text.
#include <cstdint>
#include <string>

#include "engine/label/files/PropText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int code = 0;
  std::int32_t number = 0;
  std::u16string value;
  for (const char* p = text.c_str(); p;)
    p = proptext::GetNextPropertyLine(p, &code, &number, value, proptext::kCommonFieldTable);
  for (const char* p = text.c_str(); p;) p = proptext::GetNextCommonPropertyLine(p, &code, &number, value);
  for (int type = 0; type <= 25; ++type) {
    proptext::DecodeValue(type, text, &number, value);
    // What a text value reads back as is written and read again unchanged.
    if (type == proptext::kText) {
      std::string written;
      proptext::PropValue v;
      v.wide = value;
      proptext::MakeLabelPropParamtypeString(written, type, v);
      std::u16string again;
      proptext::DecodeValue(type, written, &number, again);
      if (again != value) __builtin_trap();
    }
  }
  // Outside text never reaches a block, whatever its reference says.
  if (proptext::TakeBlockReference(text, proptext::TextSource::kOutside, nullptr, nullptr)) __builtin_trap();
  return 0;
}
