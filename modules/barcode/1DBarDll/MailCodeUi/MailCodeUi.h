// Entry points of MailCodeUi.so, the Intelligent Mail module the engine binds: a session
// over the Intelligent Mail encoder that checks data, makes pictures of the symbol and shows
// the designer's input panel for the data.
#pragma once
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/module/Export.h"

struct ImbUiSession;
using ImbCallback = int (*)(int code, std::intptr_t value);
// What the panel hands its owner after each edit: the owner's context and the whole data.
using ImbTextCallback = void (*)(void* context, const char* data);

// Null when no session can be made.
OVN_EXPORT ImbUiSession* IMB_OpenSession(ImbCallback callback);
OVN_EXPORT int IMB_CloseSession(ImbUiSession* session);
// Shows the input panel inside `frame` (a QWidget*; the panel fills it and lives until
// IMB_Deactivate or the frame's end), filled from `data`; each edit of the user goes to
// onText(context, data). A second call replaces the panel. 1 when shown, 0 without a
// session, a frame or a widget application.
OVN_EXPORT int IMB_Activate(ImbUiSession* session, void* frame, const char* data, ImbTextCallback onText,
                            void* context);
// The data last given to the session (IMB_UpdateData) or typed into its panel; its length,
// 0 when none.
OVN_EXPORT int IMB_GetImbData(ImbUiSession* session, char* out, int capacity);
// Removes the panel; the data stays.
OVN_EXPORT int IMB_Deactivate(ImbUiSession* session);
// 1 when the digits (20 tracking digits and 0, 5, 9 or 11 routing digits) make a symbol.
OVN_EXPORT int IMB_CheckifOkBarcodeData(ImbUiSession* session, const char* data);
// A new monochrome picture (the caller deletes it): full bars barHeight pixels high, bars
// moduleWidth wide with spacing pixels between them; null with *error set when refused.
OVN_EXPORT HBITMAP IMB_GetBitmapFromData(ImbUiSession* session, const char* data, int barHeight, int spacing,
                                         int moduleWidth, int* error);
// New data for the session, shown in its panel without calling back.
OVN_EXPORT int IMB_UpdateData(ImbUiSession* session, const char* data);
