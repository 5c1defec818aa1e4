// Linked into programs that carry the frame and its boxes themselves: the questions are
// shown by the boxes linked in, without loading the boxes module.
#include "PrinterDrivers/framework/dialogs/HostScreen.h"

namespace {
const bool kSet = (SetHostScreen(&ShowHostQuestion), true);
}
