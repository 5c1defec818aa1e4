// What every dialog, page and sheet of the designer asks of the program: language texts by
// number, help by dialog number, messages (shown even without an owner window), the unit
// lengths are shown in, the six format characters, and the 16 custom colours of the colour
// dialog, kept for the session (the process), never stored.
#pragma once
#include <QColor>
#include <QWidget>

#include <array>
#include <string>

#include "designer/shell/TaskMessage.h"

namespace designer {

struct DesignerStartup;

class DialogHost {
 public:
  explicit DialogHost(DesignerStartup& state);

  DesignerStartup& State() const { return state_; }
  // The current language's text; empty when no language is loaded or the file lacks it.
  std::u16string Text(int number) const;
  QString QText(int number) const { return QString::fromStdU16String(Text(number)); }
  // Opens the help topic of the dialog's row in the help table, the start page when the
  // dialog has none; false when the desktop's opener cannot be started.
  bool ShowDialogHelp(int dialogId) const;
  // The designer's message box over `owner` (or without one); the button chosen.
  int Message(const TaskMessage& message, QWidget* owner) const;
  // An error under caption text IDS_ERROR.
  void Error(const std::u16string& text, QWidget* owner) const;
  // `[VIEW] Metric`: lengths in millimetres, else in inches.
  bool IsMetric() const;
  // The format characters of the input masks, in the order of the set-up data (accept all,
  // alphanumeric, upper case, signed digit, digit, currency).
  std::array<char16_t, 6> FormatCharacters() const;
  // The colour dialog's custom colours: all white when the designer starts, the same for
  // every dialog host of the process, never stored.
  static std::array<QColor, 16>& CustomColours();

 private:
  DesignerStartup& state_;
};

}  // namespace designer
