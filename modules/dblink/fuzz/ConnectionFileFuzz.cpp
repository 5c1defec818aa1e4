// Connection files (SQLite ".dbset" files) over outside bytes: whatever the file holds, the
// store opens it or refuses it, every read ends, and a value written to a file it opened
// for writing reads back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/sql/Sql3Engine.h"
#include "modules/dblink/settings/ConnectionFileStore.h"
#include "platform/file/FileIO.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "dbsetfuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    static std::string made = name;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return std::filesystem::path(name);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / "Fuzz.dbset";
  std::error_code ec;
  std::filesystem::remove(Folder() / "Fuzz.dbset-journal", ec);
  if (!plat::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  static ConnectionFileStore store(CSql3Engine::DefaultLibraryPath(), plat::WideFromPath(Folder()), 1);
  for (int readOnly : {1, 0}) {
    if (!store.OpenConnectionFile(u"Fuzz", readOnly, 0)) continue;
    std::u16string value;
    for (const char16_t* key : {u"DSN", u"ConnectString", u"Kind", u""}) store.ReadConnectionFileValue(u"Main", 0, key, value);
    for (int column : store.ColumnNumbers()) store.ReadConnectionFileValue(u"Columns", column, u"Name", value);
    if (!readOnly) {
      const std::u16string written = u"v\u00e4l'ue\"; DROP TABLE Main;--";
      if (store.WriteConnectionFileValue(u"Main", 0, u"FuzzKey", written)) {
        std::u16string back;
        if (!store.ReadConnectionFileValue(u"Main", 0, u"FuzzKey", back) || back != written) __builtin_trap();
      }
    }
    store.CloseConnectionFile();
  }
  return 0;
}
