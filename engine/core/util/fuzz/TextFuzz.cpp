// Readers that see label texts and remote commands: tokens, quotes, escapes, numbers.
#include <cstdint>
#include <string>

#include "engine/core/util/EngineText.h"
#include "platform/text/Numbers.h"
#include "platform/text/Tokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = bytes.c_str();  // up to the first zero, as a terminated text
  std::u16string wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) wide.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  wide = std::u16string(wide.c_str());

  std::string token;
  for (const char* p = text.c_str(); *p;) {
    const char* next = ovn::GetTokenExA(token, p, ',');
    p = next == p ? p + 1 : next;
  }
  for (const char* p = text.c_str(); *p;) {
    const char* next = ovn::GetWordA(token, p);
    p = next == p ? p + 1 : next;
  }
  std::string back;
  ovn::UnescapeQuotedA(back, ovn::QuoteEscapeA(bytes).c_str() + 1);
  if (back != bytes) __builtin_trap();

  std::u16string wtoken;
  for (const char16_t* p = wide.c_str(); p && *p;) {
    const char16_t* next = ovn::GetTokenExW(wtoken, p, u';');
    p = next == p ? p + 1 : next;
  }
  for (const char16_t* p = wide.c_str(); p && *p;) {
    const char16_t* next = ovn::CopyUntilCharW(wtoken, p, u'=');
    p = next > p ? next : p + 1;
  }
  ovn::IsQuotedText(wide.c_str());
  int n = 0;
  ovn::ParseIntA(text.c_str(), &n);
  ovn::ParseIntW(wide.c_str(), &n);
  ovn::ParseHexA(text.c_str(), &n);
  std::string rgb = text;
  ovn::ParseRgbText(rgb);
  std::u16string number = wide;
  ovn::StripLeadingZeros(number, u"#", u';', u'\'');
  return 0;
}
