// The 8-bit texts of the driver interface. A wide text goes to a driver in the ANSI code
// page, the printer's code page or UTF-8; a character the target cannot carry is refused
// rather than sent as something else.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace drvhost {

// The text in the code page (0: ANSI, 65001: UTF-8), cut to at most `maxBytes` bytes
// without splitting a character; none when a character cannot be carried.
std::optional<std::string> ToDriverText(std::u16string_view text, unsigned codePage, std::size_t maxBytes);
// Latin-1 bytes: none when a character lies above U+00FF.
std::optional<std::string> ToLowBytes(std::u16string_view text, std::size_t maxBytes);
// Each character as UTF-8, except U+00AA (the FNC1 mark), which becomes the single byte
// 0xAA; a character whose bytes do not fit the space left (`size` counts the terminator)
// is dropped. Always terminated.
void ConvertFromUnicodeToUTF8CheckForFNC1EAN128character(char* out, std::u16string_view text, int size);

// The 8-bit text back into a wide buffer of `size` characters (terminator included).
void FromDriverText(char16_t* out, int size, std::string_view bytes, unsigned codePage);

// The wide text at a pointer, at most `max` characters.
inline constexpr std::size_t kWideTextMax = 100000;
std::u16string_view WideAt(const char16_t* text, std::size_t max = kWideTextMax);

}  // namespace drvhost
