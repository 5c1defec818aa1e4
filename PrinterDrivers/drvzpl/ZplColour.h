// Colour bitmaps reduced to the one bit a ZPL graphic takes, and the boxes of a failed
// reduction.
#pragma once
#include <cstddef>
#include <cstdint>

#include "PrinterDrivers/drvzpl/ZplGraphics.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "platform/gdi/GdiTypes.h"

using ZplReduction = ColourReduction;

// The bitmap's 24-bit rows read through the screen with `palette` selected and realised
// (none: the screen's own), then Floyd-Steinberg to one bit, rows padded to 16 bits, 1 white.
// `memoryCap` bounds the bytes of its two buffers (the 24-bit rows, then the one-bit rows),
// as if the rest could not be had; only tests give one.
ZplReduction ZplReduceColour(HBITMAP bitmap, HPALETTE palette, ZplPicture* out,
                             std::size_t memoryCap = SIZE_MAX);

// "Out of memory!" with the error icon, captioned "Print color bitmap" when the 24-bit rows
// could not be had and "Floyd dithering" when the dithering failed; nothing for other
// results, nor where the host has no screen.
void ZplReductionBox(ZplReduction result);
