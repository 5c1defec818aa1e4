// Entry points of MailCodeUi.so, the Intelligent Mail module the engine binds: a session
// over the Intelligent Mail encoder that checks data and makes pictures of the symbol. The
// designer's own dialog is not part of it: IMB_Activate answers 0.
#pragma once
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/module/Export.h"

struct ImbUiSession;
using ImbCallback = int (*)(int code, std::intptr_t value);

// Null when no session can be made.
OVN_EXPORT ImbUiSession* IMB_OpenSession(ImbCallback callback);
OVN_EXPORT int IMB_CloseSession(ImbUiSession* session);
OVN_EXPORT int IMB_Activate(ImbUiSession* session, void* window, int a, int b, int c, const char* text, int d, int e,
                            int f);
// The data last given to the session (IMB_UpdateData); its length, 0 when none.
OVN_EXPORT int IMB_GetImbData(ImbUiSession* session, char* out, int capacity);
OVN_EXPORT int IMB_Deactivate(ImbUiSession* session);
// 1 when the digits (20 tracking digits and 0, 5, 9 or 11 routing digits) make a symbol.
OVN_EXPORT int IMB_CheckifOkBarcodeData(ImbUiSession* session, const char* data);
// A new monochrome picture (the caller deletes it): full bars barHeight pixels high, bars
// moduleWidth wide with spacing pixels between them; null with *error set when refused.
OVN_EXPORT HBITMAP IMB_GetBitmapFromData(ImbUiSession* session, const char* data, int barHeight, int spacing,
                                         int moduleWidth, int* error);
OVN_EXPORT int IMB_UpdateData(ImbUiSession* session, const char* data);
