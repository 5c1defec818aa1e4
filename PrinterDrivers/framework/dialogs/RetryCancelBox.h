// The write-error questions of the output ports, asked where the host has a screen: a box
// with Retry and Cancel that may close itself as Cancel after some seconds.
#pragma once

// 1 for Retry, 0 for Cancel. Without a screen (no widget application in the process) the
// box cannot be shown and the answer is Cancel at once. `closeAfterSeconds` 0: no limit.
int RetryCancelBox(const char* title, const char* text, const char* message, int closeAfterSeconds);
