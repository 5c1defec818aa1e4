// Devices of the drawing layer beyond the screen and memory contexts of Gdi.h: printer
// pages at a given resolution, and access to the bitmap a context draws on.
#pragma once
#include <cstddef>

#include "platform/gdi/GdiTypes.h"

namespace plat::gdi {

enum class DeviceType { Screen, Memory, Printer };

// A printer page: `width` x `height` printable pixels at dpiX x dpiY, the printable area
// `offsetX`, `offsetY` pixels into the physical page. The page starts white.
HDC CreatePrinterDC(int dpiX, int dpiY, int width, int height, int offsetX = 0, int offsetY = 0);
// A memory context whose resolution is given (for bitmaps made for a printer).
HDC CreateMemoryDC(int dpiX, int dpiY);

DeviceType GetDeviceType(HDC dc);
// The bitmap that drawing on the context changes: the selected bitmap of a memory
// context, the page of a printer context, null for the screen. Still owned by the context.
HBITMAP GetSurfaceBitmap(HDC dc);

// Blends a top-down 32-bit picture of premultiplied blue, green, red, alpha (w x h pixels)
// over the destination rectangle, source over destination, from its part (xs, ys, ws, hs).
BOOL AlphaBlendPremultiplied(HDC dst, int x, int y, int w, int h, const std::uint8_t* bgra, int width, int height,
                             int xs, int ys, int ws, int hs);

// How many contexts and drawing objects are alive (stock objects included): a leak check
// compares it before and after.
std::size_t LiveHandleCount();

// Makes sure the toolkit's application object exists (created on the offscreen platform
// when the host made none). Every call of Gdi.h that needs fonts or painting does this.
void EnsureGuiApplication();

}  // namespace plat::gdi
