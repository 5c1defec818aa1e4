// A Data Matrix module that lacks one entry point (DataMatrix_SetEccMode).
#include "platform/module/Export.h"

OVN_EXPORT int DataMatrix_Encode() { return 0; }
OVN_EXPORT int DataMatrix_GetBitmapSize() { return 0; }
OVN_EXPORT int DataMatrix_EnumLegalRowsColumns() { return 0; }
OVN_EXPORT int DataMatrix_ForceRowsColumns() { return 0; }
