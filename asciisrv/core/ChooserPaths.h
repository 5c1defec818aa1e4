// What the file choosers and the tray icon hand back, without their windows.
#pragma once
#include <string>

namespace asciisrv {

// The folder of a chosen file: the path cut before its last "/" ("/" itself for a file
// in the root). Letter case is kept, since names here differ by it.
std::u16string FolderOfChosenFile(const std::u16string& path);

// The tray icon's actions: add it, change its tip, remove it; any other does nothing.
enum class TrayChange { Add, Tip, Remove, None };
TrayChange TrayChangeOf(int action);
// The tip, cut to the 127 characters the icon holds.
std::u16string TrayTip(const std::u16string& tip);

}  // namespace asciisrv
