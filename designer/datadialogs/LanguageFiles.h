// The language files of the program folder as the language module lists them: each with
// its display name and its path (empty when the module gave none).
#pragma once
#include <string>
#include <vector>

namespace designer {

struct DesignerStartup;

struct LanguageFile {
  std::u16string name;
  std::u16string path;
};
std::vector<LanguageFile> LanguageFiles(DesignerStartup& state);

}  // namespace designer
