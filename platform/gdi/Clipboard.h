// The clipboard of the desktop session, for texts.
#pragma once
#include <string_view>

namespace plat::gdi {

// Puts the text on the clipboard as Unicode text. False without a display (no
// application object, or one on the offscreen platform): there is no clipboard to take it.
bool SetClipboardText(std::u16string_view text);

}  // namespace plat::gdi
