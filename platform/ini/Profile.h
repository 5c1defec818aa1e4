// Ini files with the semantics of the Windows profile functions: section and key names
// match without regard to case, one pair of enclosing quotes is stripped from a value,
// a missing file, section or key gives the default, and sizes count characters with the
// terminator. Unlike the original, a failed write is reported (false).
//
// The 8-bit functions work on the file's bytes (ANSI code page). The wide functions read
// a file with a UTF-16LE byte-order mark as UTF-16, one with a UTF-8 mark as UTF-8, and
// any other in the ANSI code page, and write it back in the same form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Value of a key; with key null, the section's key names; with section null, the section
// names (each list: texts ended by a zero, then one more zero). Returns the characters
// copied without the last terminator; a value cut to the buffer returns size - 1, a cut
// list size - 2.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* buf,
                                       std::uint32_t size, const char* file);
std::uint32_t GetPrivateProfileStringW(const char16_t* section, const char16_t* key, const char16_t* def, char16_t* buf,
                                       std::uint32_t size, const char16_t* file);
// Leading decimal (or 0x hexadecimal) integer of the value, else the default.
int GetPrivateProfileIntA(const char* section, const char* key, int def, const char* file);
int GetPrivateProfileIntW(const char16_t* section, const char16_t* key, int def, const char16_t* file);
// All "key=value" lines of a section as a list.
std::uint32_t GetPrivateProfileSectionA(const char* section, char* buf, std::uint32_t size, const char* file);
std::uint32_t GetPrivateProfileSectionW(const char16_t* section, char16_t* buf, std::uint32_t size,
                                        const char16_t* file);
std::uint32_t GetPrivateProfileSectionNamesA(char* buf, std::uint32_t size, const char* file);
std::uint32_t GetPrivateProfileSectionNamesW(char16_t* buf, std::uint32_t size, const char16_t* file);
// Sets a key (creating file and section as needed); value null deletes the key, key null
// deletes the whole section.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
bool WritePrivateProfileStringW(const char16_t* section, const char16_t* key, const char16_t* value,
                                const char16_t* file);
// Replaces a section's lines with a list of "key=value" texts (null deletes the section).
bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* file);
bool WritePrivateProfileSectionW(const char16_t* section, const char16_t* lines, const char16_t* file);

// Several keys of one file written as one replace of the file, so that a group of
// settings that belong together reaches the file whole or not at all. Entries a single
// write would refuse (line breaks, delimiters in names) are left out: `accepted` tells
// which were taken. False when the file could not be written (then nothing was).
struct ProfileEntryA {
  std::string section, key, value;
};
bool WritePrivateProfileStringsA(const std::vector<ProfileEntryA>& entries, const char* file,
                                 std::vector<bool>* accepted = nullptr);
struct ProfileEntryW {
  std::u16string section, key, value;
};
bool WritePrivateProfileStringsW(const std::vector<ProfileEntryW>& entries, const char16_t* file,
                                 std::vector<bool>* accepted = nullptr);

// The same rules for new code, on strings.
namespace ini {
std::string Get(const std::string& file, const std::string& section, const std::string& key,
                const std::string& def = {});
std::u16string GetW(const std::u16string& file, const std::u16string& section, const std::u16string& key,
                    const std::u16string& def = {});
int GetInt(const std::string& file, const std::string& section, const std::string& key, int def);
std::vector<std::string> Sections(const std::string& file);
std::vector<std::string> Keys(const std::string& file, const std::string& section);
bool Set(const std::string& file, const std::string& section, const std::string& key, const std::string& value);
bool SetW(const std::u16string& file, const std::u16string& section, const std::u16string& key,
          const std::u16string& value);
bool DeleteKey(const std::string& file, const std::string& section, const std::string& key);
bool DeleteSection(const std::string& file, const std::string& section);
}  // namespace ini

}  // namespace plat
