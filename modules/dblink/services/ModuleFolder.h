// The folder of the module's own file: where its language files and help file are
// found when the caller names no module folder.
#pragma once
#include <string>

namespace dblink {

std::u16string DbLinkModuleFolder();

}  // namespace dblink
