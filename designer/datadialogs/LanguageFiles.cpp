#include "designer/datadialogs/LanguageFiles.h"

#include "designer/shell/DesignerStartup.h"
#include "platform/file/FileIO.h"
#include "platform/memory/GlobalMem.h"

namespace designer {

std::vector<LanguageFile> LanguageFiles(DesignerStartup& state) {
  std::vector<LanguageFile> out;
  const std::u16string folder = plat::WideFromPath(state.programFolder);
  plat::HGLOBAL list = state.workspace.Language().GetLanguageList(u';', folder.c_str());
  if (!list) return out;
  const auto* text = static_cast<const char16_t*>(plat::GlobalLock(list));
  const std::u16string all = text ? text : u"";
  plat::GlobalUnlock(list);
  plat::GlobalFree(list);
  // "name;path" entries ended by "#"
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t hash = all.find(u'#', start);
    if (hash == std::u16string::npos) hash = all.size();
    const std::u16string entry = all.substr(start, hash - start);
    const std::size_t semicolon = entry.find(u';');
    if (!entry.empty())
      out.push_back(semicolon == std::u16string::npos ? LanguageFile{entry, {}}
                                                     : LanguageFile{entry.substr(0, semicolon), entry.substr(semicolon + 1)});
    start = hash + 1;
  }
  return out;
}

}  // namespace designer
