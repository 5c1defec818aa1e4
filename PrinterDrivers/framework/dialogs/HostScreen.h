// The host's questions shown on the screen as Qt boxes. Programs (and tests) that link the
// boxes in set them with SetHostScreen; drivers load them from the boxes module beside them.
#pragma once
#include "PrinterDrivers/framework/dialogs/HostUi.h"

// 1 for OK, Retry or Yes, 0 for Cancel or No.
int ShowHostQuestion(const HostQuestion& question);

using HostScreen = int (*)(const HostQuestion& question);
// Shows the questions with `screen` in place of the module's boxes (null: the module's).
void SetHostScreen(HostScreen screen);

inline constexpr const char* kHostBoxesModule = "DriverBoxes.so";
inline constexpr const char* kHostBoxesEntry = "DriverBoxes_Ask";
