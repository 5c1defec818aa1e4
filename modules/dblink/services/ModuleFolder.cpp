#include "modules/dblink/services/ModuleFolder.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/file/FileIO.h"

namespace dblink {

std::u16string DbLinkModuleFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&DbLinkModuleFolder), &info) || !info.dli_fname) return {};
  std::error_code ec;
  std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
  if (ec) file = info.dli_fname;
  return plat::WideFromPath(file.parent_path());
}

}  // namespace dblink
