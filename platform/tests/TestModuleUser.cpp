// A plug-in that links the test module: its own exports only, no ordinal table.
#include "platform/module/Export.h"

extern "C" int First();

OVN_EXPORT int Own() { return First() + 10; }
