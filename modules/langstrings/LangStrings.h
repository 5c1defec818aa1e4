// The language text module: loads language files into text tables and hands out their
// texts by number or key name. Wide entry points (ordinals 1-5) read files as UTF-8, the
// 8-bit ones (6-11) in the ANSI code page. Sizes count characters without the terminator:
// a buffer holds one character more. Enumeration outputs hold OVN_MAX_PATH characters.
#pragma once
#include <cstdint>

#include "platform/module/Export.h"

extern "C" {

// One entry of an id table: a text number and the key the text stands under.
// Plain tables end with number -1; in a counted table the first entry's upper 16 bits
// hold the number of entries. The text number is always the lower 16 bits.
struct tagTEXTTABLE {
  std::int32_t number;
  const char* key;
};

// A loaded text table; owned by the caller from load to unload.
struct LANGTEXTTABLE;

OVN_EXPORT int LangStringsU_EnumLanguageFiles(char16_t* languageName, char16_t* filePath, const char16_t* programName,
                                              const char16_t* searchPattern, int first);
OVN_EXPORT LANGTEXTTABLE* LangStringsU_LoadLanguageFile(const char16_t* path, const tagTEXTTABLE* ids);
OVN_EXPORT int LangStringsU_LoadString(const LANGTEXTTABLE* table, int number, char16_t* buffer, int size);
OVN_EXPORT int LangStringsU_LoadStringS(const LANGTEXTTABLE* table, const char16_t* key, char16_t* buffer, int size);
OVN_EXPORT int LangStringsU_UnloadLanguageFile(LANGTEXTTABLE* table);

OVN_EXPORT int LangStrings_EnumLanguageFiles(char* languageName, char* filePath, const char* programName,
                                             const char* searchPattern, int first);
OVN_EXPORT int LangStrings_EnumLanguagesInSingleFile(char* languageName, const char* programName, const char* file,
                                                     int index);
OVN_EXPORT LANGTEXTTABLE* LangStrings_LoadLanguageFile(const char* path, const tagTEXTTABLE* ids);
OVN_EXPORT LANGTEXTTABLE* LangStrings_LoadMultiLanguageFile(const char* file, const char* programName,
                                                            const tagTEXTTABLE* ids, const char* language);
OVN_EXPORT int LangStrings_LoadString(const LANGTEXTTABLE* table, int number, char* buffer, int size);
OVN_EXPORT int LangStrings_UnloadLanguageFile(LANGTEXTTABLE* table);

}  // extern "C"
