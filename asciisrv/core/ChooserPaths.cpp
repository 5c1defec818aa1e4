#include "asciisrv/core/ChooserPaths.h"

namespace asciisrv {

std::u16string FolderOfChosenFile(const std::u16string& path) {
  const std::size_t slash = path.rfind(u'/');
  if (slash == std::u16string::npos) return {};
  return slash == 0 ? u"/" : path.substr(0, slash);
}

TrayChange TrayChangeOf(int action) {
  switch (action) {
    case 0:
      return TrayChange::Add;
    case 1:
      return TrayChange::Tip;
    case 2:
      return TrayChange::Remove;
    default:
      return TrayChange::None;
  }
}

std::u16string TrayTip(const std::u16string& tip) { return tip.substr(0, 127); }

}  // namespace asciisrv
