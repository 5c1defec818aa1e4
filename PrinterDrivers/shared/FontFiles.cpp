#include "PrinterDrivers/shared/FontFiles.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "PrinterDrivers/shared/TrueTypeNames.h"
#include "platform/gdi/FontList.h"

struct FontFileList {
  std::uint32_t check = kFontListCheck;
  std::vector<FontFileEntry> entries;
};

namespace {

const FontFileList* Valid(const FontFileList* list) {
  return list && list->check == kFontListCheck ? list : nullptr;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool ReadFontFileEntry(const std::string& path, FontFileEntry* entry) {
  FileDescriptor file(path);
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // the list keeps 32-bit sizes
  if (info.st_size <= 0 || std::uint64_t(info.st_size) > 0xFFFFFFFFu) return false;
  const auto size = std::uint32_t(info.st_size);
  const auto names = ReadTrueTypeFaceNames([&](std::uint32_t offset, void* out, std::uint32_t length) {
    if (offset > size || length > size - offset) return false;
    return ::pread(file.get(), out, length, off_t(offset)) == ssize_t(length);
  });
  if (!names) return false;
  entry->family = names->family;
  entry->path = path;
  const auto slash = path.find_last_of('/');
  entry->fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  entry->size = size;
  entry->bold = names->bold;
  entry->italic = names->italic;
  return true;
}

FontFileList* CreateFontFileListFrom(const std::vector<std::string>& paths) {
  auto* list = new (std::nothrow) FontFileList;
  if (!list) return nullptr;
  for (const std::string& path : paths) {
    if (int(list->entries.size()) >= kMaxFontFiles) break;
    FontFileEntry entry;
    if (ReadFontFileEntry(path, &entry)) list->entries.push_back(std::move(entry));
  }
  return list;
}

FontFileList* CreateFontFileList() { return CreateFontFileListFrom(plat::gdi::TrueTypeFontFiles()); }

int FreeFontFileList(FontFileList* list) {
  if (!Valid(list)) return 0;
  list->check = 0;
  delete list;
  return 1;
}

int FontFileCount(const FontFileList* list) { return Valid(list) ? int(list->entries.size()) : 0; }

int GetFontFileEntry(const FontFileList* list, int index, FontFileEntry* entry) {
  if (!Valid(list) || index < 0 || index >= int(list->entries.size())) {
    if (entry) *entry = FontFileEntry{};
    return 0;
  }
  if (entry) *entry = list->entries[std::size_t(index)];
  return 1;
}

int FontFamilyCount(const FontFileList* list, const char* family) {
  if (!Valid(list) || !family) return 0;
  int n = 0;
  for (const FontFileEntry& e : list->entries) n += e.family == family ? 1 : 0;
  return n;
}

int FindFontFileEntry(const FontFileList* list, const char* family, int bold, int italic, std::string* fileName,
                      std::uint32_t* size) {
  if (!Valid(list) || !family) return 0;
  for (const FontFileEntry& e : list->entries)
    if (e.family == family && e.bold == (bold != 0) && e.italic == (italic != 0)) {
      if (fileName) *fileName = e.fileName;
      if (size) *size = e.size;
      return 1;
    }
  return 0;
}

int FindFontFileByName(const FontFileList* list, const char* fileName, FontFileEntry* entry) {
  if (!Valid(list) || !fileName) return 0;
  for (const FontFileEntry& e : list->entries)
    if (::strcasecmp(e.fileName.c_str(), fileName) == 0) {
      if (entry) *entry = e;
      return 1;
    }
  return 0;
}
