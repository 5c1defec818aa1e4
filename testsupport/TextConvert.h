// Short UTF-8 and UTF-16 conversions for tests, written once: test sources are compiled
// in batches, where file-local copies of these would clash.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport::text {

// UTF-8 to UTF-16; one overload per common argument type so that no call is ambiguous.
std::u16string W(std::string_view utf8);
inline std::u16string W(const char* utf8) { return W(std::string_view(utf8)); }
inline std::u16string W(const std::string& utf8) { return W(std::string_view(utf8)); }
std::u16string W(const std::filesystem::path& path);

// UTF-16 to UTF-8.
std::string N(std::u16string_view utf16);
inline std::string N(const char16_t* utf16) { return N(std::u16string_view(utf16)); }
inline std::string N(const std::u16string& utf16) { return N(std::u16string_view(utf16)); }

// The same under the names the database tests use.
inline std::u16string U16(const std::string& utf8) { return W(utf8); }
inline std::string U8(const std::u16string& utf16) { return N(utf16); }

}  // namespace testsupport::text
