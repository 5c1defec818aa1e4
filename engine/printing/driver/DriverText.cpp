#include "engine/printing/driver/DriverText.h"

#include <algorithm>

#include "platform/text/Codepage.h"

namespace drvhost {

std::optional<std::string> ToDriverText(std::u16string_view text, unsigned codePage, std::size_t maxBytes) {
  // most texts: their bytes are their characters, one each, and always carried
  if (plat::PlainAsciiIn(text, codePage)) return std::string(text.begin(), text.begin() + std::min(text.size(), maxBytes));
  std::string out = plat::FromUtf16(text, codePage);
  // a character the code page lacks comes back as something else
  if (plat::ToUtf16(out, codePage) != text) return std::nullopt;
  if (out.size() <= maxBytes) return out;
  // cut at a character boundary: convert character by character up to the limit
  std::string cut;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
    std::string piece = plat::FromUtf16(text.substr(i, n), codePage);
    if (cut.size() + piece.size() > maxBytes) break;
    cut += piece;
    i += n;
  }
  return cut;
}

std::optional<std::string> ToLowBytes(std::u16string_view text, std::size_t maxBytes) {
  std::string out;
  for (char16_t c : text.substr(0, std::min(text.size(), maxBytes))) {
    if (c > 0xFF) return std::nullopt;
    out.push_back(char(c));
  }
  return out;
}

void ConvertFromUnicodeToUTF8CheckForFNC1EAN128character(char* out, std::u16string_view text, int size) {
  if (!out || size <= 0) return;
  int used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string bytes;
    if (text[i] == 0xAA) {
      bytes = "\xAA";
    } else {
      std::size_t n = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
      bytes = plat::Utf16ToUtf8(text.substr(i, n));
      i += n - 1;
    }
    if (used + int(bytes.size()) > size - 1) continue;
    std::copy(bytes.begin(), bytes.end(), out + used);
    used += int(bytes.size());
  }
  out[used] = 0;
}

void FromDriverText(char16_t* out, int size, std::string_view bytes, unsigned codePage) {
  if (!out || size <= 0) return;
  std::u16string wide = plat::ToUtf16(bytes.substr(0, bytes.find('\0')), codePage);
  std::size_t n = std::min(wide.size(), std::size_t(size - 1));
  std::copy(wide.begin(), wide.begin() + n, out);
  out[n] = 0;
}

std::u16string_view WideAt(const char16_t* text, std::size_t max) {
  if (!text) return {};
  std::size_t n = 0;
  while (n < max && text[n]) ++n;
  return {text, n};
}

}  // namespace drvhost
