// The bodies shared by the UTF-16 and the ANSI form of each entry point.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace setuputil {

int SetAccessRights(std::u16string_view pathOrPattern, std::u16string_view group);
std::u16string CommonAppData();
// The same with "OvnRoot.ini" looked for in `folder`.
std::u16string CommonAppDataIn(const std::filesystem::path& folder);
std::u16string DateTimeDigits(bool withSeconds);
int ReplaceInFile(std::u16string_view file, std::string_view search, std::string_view replacement);

// The folder of this module (the program folder), where "OvnRoot.ini" lies.
std::filesystem::path ModuleFolder();

}  // namespace setuputil
