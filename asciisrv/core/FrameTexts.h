// The main window's menus and tray without widgets: every command's menu text, tool tip and
// status prompt from the language texts, and what minimising and clicks on the tray icon do.
#pragma once
#include <cstdint>
#include <string>

#include "asciisrv/core/DialogServices.h"

namespace asciisrv {

enum class FrameCommand {
  New, Open, Save, Print, About, Exit, Help, DataFile, DataFields, Options, Label, ServeFolder, StopServing,
  FileMenu, SetupMenu, HelpMenu, TrayOpen, TrayAbout, TrayExit, ViewMenu, CaptionBar, LookMenu
};

struct CommandTexts {
  std::u16string menu, tip, prompt;
};
CommandTexts TextsOf(FrameCommand command, const TextSource& text);

// The looks the menu offers. The look number is kept and stored; the desktop draws the window.
inline constexpr int kMenuLooks[] = {215, 216, 217, 218, 219};
std::u16string LookName(int look, const TextSource& text);

// What minimising does, and when two presses on the tray icon bring the window back.
class TrayState {
 public:
  enum class Minimise { Normally, ToTray, AlreadyThere };
  Minimise OnMinimise(bool toTrayOption, bool trayExists);
  // A press of the left button at that tick: true when it is the second within 300 ms.
  bool OnPress(std::uint32_t tick);
  void Left() { inTray_ = false; }
  bool InTray() const { return inTray_; }

 private:
  bool inTray_ = false, pressed_ = false;
  std::uint32_t lastPress_ = 0;
};

}  // namespace asciisrv
