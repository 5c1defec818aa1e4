#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"
#include "setup/setuputil/SetupBodies.h"

namespace setuputil {

namespace {
// Where data for all users of the machine lives on this system.
constexpr const char* kSystemCommonData = "/var/lib";
}  // namespace

std::filesystem::path ModuleFolder() {
  return plat::ModuleFileContaining(reinterpret_cast<const void*>(&ModuleFolder)).parent_path();
}

std::u16string CommonAppDataIn(const std::filesystem::path& folder) {
  const std::string moved = plat::ini::Get((folder / "OvnRoot.ini").string(), "Orvane", "CommonAppData");
  return plat::Utf8ToUtf16(moved.empty() ? kSystemCommonData : moved);
}

std::u16string CommonAppData() { return CommonAppDataIn(ModuleFolder()); }

}  // namespace setuputil
