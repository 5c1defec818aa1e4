// The entry point of the logo editor plug-in LogoEditor.so. One call is one whole, modal
// editing run on the caller's thread: the editor's window with a loop of its own, returning
// when the window is gone. A second call while a run is open returns null at once.
//   owner      the host's window, or null; the editor's window stays above it
//   logo       the logo to edit, left to the caller; null starts a white logo
//   logoSize   {width, height} for a new logo, or null (the editor asks); in black-and-white
//              mode the width is rounded up to 32 in place
//   blackWhite non-zero: one bit a pixel
//   hostText   the host's texts for the menus and the save question, or null
//   shapes     `count` lines and rectangles drawn onto the logo at start
// The result is the logo after Save and Return (the caller owns it), null otherwise.
#pragma once
#include "logoeditor/EditorState.h"
#include "platform/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/module/Export.h"

class QWidget;

OVN_EXPORT HBITMAP OvLogoEditor(QWidget* owner, HBITMAP logo, int* logoSize, BOOL blackWhite,
                                logo::HostTextCallback hostText, const logo::PresetShape* shapes, int count);
