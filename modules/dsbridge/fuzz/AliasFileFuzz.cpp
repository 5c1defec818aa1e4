// Any bytes as a folder's alias file ("dsbridge.ini") and its password file: every alias
// reads back as some definition, never a crash or a read past the data.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "modules/dsbridge/alias/AliasFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "aliasfuzz-XXXXXX").string();
  if (!::mkdtemp(name.data())) return 0;
  const std::filesystem::path folder = name;
  // the bytes after the first form feed are the password file
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\f');
  std::ofstream(folder / "dsbridge.ini", std::ios::binary) << bytes.substr(0, split);
  if (split != std::string_view::npos) std::ofstream(folder / "dsbridge.pwd", std::ios::binary) << bytes.substr(split + 1);
  std::error_code ec;
  std::filesystem::permissions(folder / "dsbridge.pwd",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  {
    const std::u16string wide(name.begin(), name.end());
    dsbridge::CAliasFile file(wide, u"DRIVER={none}");
    const int count = file.GetCount();
    for (int i = 0; i < count && i < 64; ++i) {
      dsbridge::AliasDefinition a;
      file.ReadByIndex(i, a);
    }
    for (const std::u16string& n : file.Names()) {
      dsbridge::AliasDefinition a;
      file.Read(n, a, true);
      file.IsUnique(n);
    }
  }
  std::filesystem::remove_all(folder, ec);
  return 0;
}
