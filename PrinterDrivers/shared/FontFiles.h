// The list of installed TrueType font files with the family, bold and italic each face's
// name table gives, for drivers that send fonts to their printers or ask which file holds a
// face. In place of a scan of the system's fonts folder, the files are those fontconfig
// lists as TrueType ("*.tt?").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t kFontListCheck = 0x55AA55AA;
inline constexpr int kMaxFontFiles = 2000;

struct FontFileEntry {
  std::string family;    // at most 149 characters
  std::string fileName;  // the name part of the path
  std::string path;
  std::uint32_t size = 0;  // bytes
  bool bold = false;
  bool italic = false;
};

struct FontFileList;

// A list of every installed TrueType file that reads (at most 2000); null when it cannot be
// made. Files that cannot be read take no entry.
FontFileList* CreateFontFileList();
// The same over the given files, in their order.
FontFileList* CreateFontFileListFrom(const std::vector<std::string>& paths);
// 1, or 0 for a handle that is not a list.
int FreeFontFileList(FontFileList* list);
// Each answers 0 (or nothing) for a handle that is not a list.
int FontFileCount(const FontFileList* list);
int GetFontFileEntry(const FontFileList* list, int index, FontFileEntry* entry);
int FontFamilyCount(const FontFileList* list, const char* family);
// The first entry whose family equals the name exactly and whose bold and italic match:
// 1 with its file name and size, else 0.
int FindFontFileEntry(const FontFileList* list, const char* family, int bold, int italic, std::string* fileName,
                      std::uint32_t* size);
// The first entry whose file name equals the name, case ignored: 1 with the entry, else 0.
int FindFontFileByName(const FontFileList* list, const char* fileName, FontFileEntry* entry);
// One file as the list reads it; false when it is skipped.
bool ReadFontFileEntry(const std::string& path, FontFileEntry* entry);
