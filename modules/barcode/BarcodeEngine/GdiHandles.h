// The drawing types that the entry points take: a device context, a rectangle in its
// logical coordinates, a colour and a bitmap.
#pragma once
#include "platform/gdi/GdiTypes.h"
