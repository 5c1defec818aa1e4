#include "platform/module/Export.h"

OVN_EXPORT int First() { return 1; }
OVN_EXPORT int Second() { return 2; }
int Hidden() { return 3; }  // not exported: only reachable through the ordinal table

OVN_ORDINAL_TABLE({1, (void*)&First}, {2, (void*)&Second}, {7, (void*)&Hidden})
