// A field edit control module that counts its registrations, in place of the real one.
#include "platform/module/Export.h"

namespace {
int g_registered = 0;
}

OVN_EXPORT int LabField_Register(void*) { return ++g_registered; }
OVN_EXPORT int FieldCtlTest_Registered() { return g_registered; }
