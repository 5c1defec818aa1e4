// The ordinal table of DevLink.so.
#include "modules/comm/DevLink.h"

OVN_ORDINAL_TABLE({1, reinterpret_cast<void*>(&DevLink_CloseDevice)},
                  {2, reinterpret_cast<void*>(&DevLink_ExitSession)},
                  {3, reinterpret_cast<void*>(&DevLink_InitSession)}, {4, reinterpret_cast<void*>(&DevLink_OpenDevice)},
                  {5, reinterpret_cast<void*>(&DevLink_OpenDeviceEx)}, {6, reinterpret_cast<void*>(&DevLink_ReadData)},
                  {7, reinterpret_cast<void*>(&DevLink_WriteData)})
