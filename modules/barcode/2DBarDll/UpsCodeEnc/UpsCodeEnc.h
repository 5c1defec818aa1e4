// Entry point of the MaxiCode plug-in UpsCodeEnc.so.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/module/Export.h"

// length -1: the text is NUL-terminated. Error word: 0 success, 1 no pixel map, 2 rotation,
// 3 resolution (200, 300, 400, 600 and 1200 dpi), 4 mode, 5 no text, 6 length or too long.
OVN_EXPORT HBITMAP MaxiCode_Encode(int* error, int dpi, int rotation, const char* data, int length);
