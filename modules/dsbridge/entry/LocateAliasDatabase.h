// The dialog in which the user locates the legacy alias database when a caller gives no
// working folder.
#pragma once
#include <string>

namespace dsbridge {

// 1 with the chosen file, 0 when the user cancelled, -1 when the process has no user
// interface to ask in (no widget application): a library call never blocks a headless
// caller on a dialog.
int LocateAliasDatabase(const std::u16string& title, std::u16string& file);

}  // namespace dsbridge
