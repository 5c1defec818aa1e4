// Puts the pages of the content fields (line, rectangle, circle, picture, rich text,
// multi-line text) into the field editor registry, in place of the stand-in pages.
#pragma once

namespace designer {

class CMainFrame;
class DialogHost;

// `frame`: the main window whose picture file choice the picture page uses; null keeps
// the plain file dialog.
void RegisterContentPages(const DialogHost& host, CMainFrame* frame = nullptr);

}  // namespace designer
