// The designer's messages as dialogs without an owner.
// With the environment variable OVN_AUTO_ANSWER naming a file, nothing is shown: each
// message is appended to that file as one line and answered with its first button, the
// password question is cancelled and no splash shows; tests of real starts read the file.
#pragma once
#include <QRect>

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "designer/shell/DesignerLanguage.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/TaskMessage.h"

class QWidget;
class QString;

namespace designer {

// A button of one's own: the number it answers and its text.
struct CustomButton {
  int id;
  std::u16string text;
};

// The designer's message box: main text, caption, icon (65533 information, 65534 error,
// 65535 warning), an owner, a further text, and a button set by the message-box codes (1 OK
// and Cancel, 3 or 35 Yes, No and Cancel, 4 Yes and No, any other OK) or buttons of one's
// own. Answers 1 OK, 2 Cancel, 6 Yes, 7 No or a custom number. Without an owner it is
// shown all the same (never answered unseen); closed without a choice it answers the safe
// button: Cancel, No for a Yes/No question, OK where OK is all. A hidden owner is shown
// for the time of the question.
int TaskMessageBox(const std::u16string& mainText, const std::u16string& title, int icon, QWidget* parent,
                   const std::u16string& content, int buttons, std::span<const CustomButton> custom = {});

TaskMessageFunction MakeQtTaskMessage();
// Until the password dialog comes: the program or edit password gives full access, the
// print password print only; anything else, or a cancel, refuses.
std::function<int()> MakePasswordQuestion(const DesignerStartup& state);
// Until the printer configuration dialog comes: the defined printers, read only.
std::function<void()> MakePrinterConfiguration(const DesignerStartup& state);
// The splash while the start-up runs: centred over the main window's last placement when
// one is stored and lies on the screens.
SplashHooks MakeSplash(std::optional<QRect> lastWindow);

}  // namespace designer
