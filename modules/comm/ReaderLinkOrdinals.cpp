// The ordinal table of ReaderLink.so.
#include "modules/comm/ReaderLink.h"

OVN_ORDINAL_TABLE({100, reinterpret_cast<void*>(&ReaderLink_NewSession)},
                  {101, reinterpret_cast<void*>(&ReaderLink_Open)}, {102, reinterpret_cast<void*>(&ReaderLink_Close)},
                  {103, reinterpret_cast<void*>(&ReaderLink_EndSession)},
                  {104, reinterpret_cast<void*>(&ReaderLink_DataProcessed)},
                  {105, reinterpret_cast<void*>(&ReaderLink_SendData)},
                  {106, reinterpret_cast<void*>(&ReaderLink_SetDebugFlag)},
                  {107, reinterpret_cast<void*>(&ReaderLink_GetHostAddress)},
                  {108, reinterpret_cast<void*>(&ReaderLink_OpenEx)})
