// A message to the user as the designer shows it: main text, caption, icon and button
// set. Every message the start-up shows goes through one function of this type, which the
// program shows as a dialog without an owner and a test answers itself.
#pragma once
#include <functional>
#include <string>

namespace designer {

inline constexpr int kIconInformation = 65533;
inline constexpr int kIconError = 65534;
inline constexpr int kIconWarning = 65535;
// Button sets and results as the message-box codes.
inline constexpr int kButtonsOk = 0;
inline constexpr int kButtonsOkCancel = 1;
inline constexpr int kButtonsYesNo = 4;
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultYes = 6;
inline constexpr int kResultNo = 7;

struct TaskMessage {
  std::u16string text;
  std::u16string caption;
  int icon = kIconError;
  int buttons = kButtonsOk;
};

// Shows the message and returns the button chosen.
using TaskMessageFunction = std::function<int(const TaskMessage&)>;

}  // namespace designer
