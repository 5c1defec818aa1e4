// Loading and lookup entry points.
#include "modules/langstrings/LangStrings.h"

#include <algorithm>
#include <cstring>

#include "modules/langstrings/LangFileParser.h"
#include "modules/langstrings/ProgramCheck.h"
#include "modules/langstrings/TextTable.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/module/EntryGuard.h"
#include "platform/text/Codepage.h"

using namespace langstrings;

namespace {

constexpr const char* kModule = "LangStrings";
constexpr std::size_t kLanguageFileHeap = 262144;
constexpr std::size_t kMultiLanguageHeap = 65536;

LANGTEXTTABLE* Load(const std::filesystem::path& path, const tagTEXTTABLE* ids, unsigned codePage) {
  auto bytes = plat::ReadFileBytes(path);
  if (!bytes) return nullptr;
  auto texts = ParseLanguageFile(*bytes, {codePage, ids, {}});
  return BuildTable(texts, ids ? TableOrder::ByNumber : TableOrder::ByKey, kLanguageFileHeap);
}

// Copies at most `size` characters and the terminator; the buffer holds size + 1.
template <class C>
int CopyOut(std::basic_string_view<C> text, C* buffer, int size) {
  if (!buffer) return 0;
  buffer[0] = C(0);
  if (size <= 0) return 0;
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = C(0);
  return static_cast<int>(n);
}

}  // namespace

OVN_EXPORT LANGTEXTTABLE* LangStringsU_LoadLanguageFile(const char16_t* path, const tagTEXTTABLE* ids) {
  return plat::GuardEntry(kModule, __func__, static_cast<LANGTEXTTABLE*>(nullptr), [&]() -> LANGTEXTTABLE* {
    if (!path) return nullptr;
    return Load(plat::PathFromWide(path), ids, plat::CP_UTF8);
  });
}

OVN_EXPORT LANGTEXTTABLE* LangStrings_LoadLanguageFile(const char* path, const tagTEXTTABLE* ids) {
  return plat::GuardEntry(kModule, __func__, static_cast<LANGTEXTTABLE*>(nullptr), [&]() -> LANGTEXTTABLE* {
    if (!path) return nullptr;
    return Load(plat::AnsiToUtf8(path), ids, plat::CP_ACP);
  });
}

OVN_EXPORT int LangStringsU_LoadString(const LANGTEXTTABLE* table, int number, char16_t* buffer, int size) {
  return plat::GuardEntry(kModule, __func__, 0, [&] {
    if (buffer) buffer[0] = 0;
    const char16_t* t = FindByNumber(table, number);
    return t ? CopyOut<char16_t>(t, buffer, size) : 0;
  });
}

OVN_EXPORT int LangStringsU_LoadStringS(const LANGTEXTTABLE* table, const char16_t* key, char16_t* buffer, int size) {
  return plat::GuardEntry(kModule, __func__, 0, [&] {
    if (buffer) buffer[0] = 0;
    const char16_t* t = FindByKey(table, key);
    return t ? CopyOut<char16_t>(t, buffer, size) : 0;
  });
}

OVN_EXPORT int LangStrings_LoadString(const LANGTEXTTABLE* table, int number, char* buffer, int size) {
  return plat::GuardEntry(kModule, __func__, 0, [&] {
    if (buffer) buffer[0] = 0;
    const char16_t* t = FindByNumber(table, number);
    if (!t) return 0;
    // Through a wide buffer of 300 characters, as the 8-bit callers have always had it.
    std::u16string_view wide(t);
    wide = wide.substr(0, 299);
    return CopyOut<char>(plat::FromUtf16(wide, plat::CP_ACP), buffer, size);
  });
}

OVN_EXPORT int LangStringsU_UnloadLanguageFile(LANGTEXTTABLE* table) {
  return plat::GuardEntry(kModule, __func__, 0, [&] { return DestroyTable(table) ? 1 : 0; });
}

OVN_EXPORT int LangStrings_UnloadLanguageFile(LANGTEXTTABLE* table) {
  return plat::GuardEntry(kModule, __func__, 0, [&] { return DestroyTable(table) ? 1 : 0; });
}

OVN_EXPORT int LangStrings_EnumLanguagesInSingleFile(char* languageName, const char* programName, const char* file,
                                                     int index) {
  return plat::GuardEntry(kModule, __func__, 0, [&] {
    if (!programName || !file || index < 0) return 0;
    std::string path = plat::AnsiToUtf8(file);
    if (!ProgramMatches(path, "Program", programName, 99)) return 0;
    char keys[4097];
    std::uint32_t n = plat::GetPrivateProfileStringA("Languages", nullptr, "", keys, sizeof keys, path.c_str());
    const char* key = keys;
    for (int i = 0; i < index && key < keys + n; ++i) key += std::strlen(key) + 1;
    if (key >= keys + n || !*key) return 0;
    char value[100];
    plat::GetPrivateProfileStringA("Languages", key, "", value, sizeof value, path.c_str());
    if (languageName) languageName[0] = 0;
    if (!value[0]) return 0;
    if (languageName) std::strcpy(languageName, value);  // at most 99 characters and the terminator
    return index + 1;
  });
}

OVN_EXPORT LANGTEXTTABLE* LangStrings_LoadMultiLanguageFile(const char* file, const char* programName,
                                                            const tagTEXTTABLE* ids, const char* language) {
  return plat::GuardEntry(kModule, __func__, static_cast<LANGTEXTTABLE*>(nullptr), [&]() -> LANGTEXTTABLE* {
    if (!file || !programName || !language) return nullptr;
    std::string path = plat::AnsiToUtf8(file);
    if (!ProgramMatches(path, "Program", programName, 99)) return nullptr;
    char section[400];
    plat::GetPrivateProfileStringA("Languages", language, "", section, sizeof section, path.c_str());
    if (!section[0]) return nullptr;
    auto bytes = plat::ReadFileBytes(path);
    if (!bytes) return nullptr;
    std::u16string header = u"[" + plat::ToUtf16(section, plat::CP_ACP) + u"]";
    for (auto& c : header)
      if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    auto texts = ParseLanguageFile(*bytes, {plat::CP_ACP, ids, header});
    return BuildTable(texts, TableOrder::FileOrder, kMultiLanguageHeap);
  });
}

OVN_ORDINAL_TABLE({1, (void*)&LangStringsU_EnumLanguageFiles}, {2, (void*)&LangStringsU_LoadLanguageFile},
                  {3, (void*)&LangStringsU_LoadString}, {4, (void*)&LangStringsU_LoadStringS},
                  {5, (void*)&LangStringsU_UnloadLanguageFile}, {6, (void*)&LangStrings_EnumLanguageFiles},
                  {7, (void*)&LangStrings_EnumLanguagesInSingleFile}, {8, (void*)&LangStrings_LoadLanguageFile},
                  {9, (void*)&LangStrings_LoadMultiLanguageFile}, {10, (void*)&LangStrings_LoadString},
                  {11, (void*)&LangStrings_UnloadLanguageFile})
