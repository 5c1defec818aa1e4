// Turning 24-bit field bitmaps into what printers take: one-bit images by error diffusion
// or an ordered dither, and four one-bit planes (black, cyan, magenta, yellow) for colour
// ribbons. Input rows are bottom-up 24-bit pixels (blue, green, red); output rows are
// top-down, most significant bit first, a set bit meaning no ink, padding bits set.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

// Grey-level curves: black plane and monochrome; curve A for cyan and magenta; curve C for yellow.
int MapGreyLevelCurve(int level);
int MapGreyLevelCurveA(int level);
int MapGreyLevelCurveC(int level);
// 255 - BT.601 luma of a pixel given as blue, green, red bytes.
int PixelDarkness(const std::uint8_t* bgr);

struct RgbImage {
  int width = 0;
  int rows = 0;
  std::size_t stride = 0;  // bytes from one stored row to the next
  const std::uint8_t* pixels = nullptr;
};

// Floyd-Steinberg; 0 when its work memory cannot be had (or the sizes do not hold), else 1.
int DitherRgbToMonochrome(const RgbImage& in, std::size_t outRowBytes, std::uint8_t* out);
// 16 x 16 ordered dither; 1 (0 for sizes that do not hold).
int OrderedDitherRgbToMonochrome(const RgbImage& in, std::size_t outRowBytes, std::uint8_t* out);
int OrderedDitherThreshold(int column, int row);

struct ColourPlanes {
  std::uint8_t* black;
  std::uint8_t* cyan;
  std::uint8_t* magenta;
  std::uint8_t* yellow;
};
int SeparatePlanesDiffused(const RgbImage& in, std::size_t outRowBytes, const ColourPlanes& out);
int SeparatePlanesByThreshold(const RgbImage& in, std::size_t outRowBytes, const ColourPlanes& out);

// Packed DIBs given by their locked header (a BITMAPINFOHEADER, or a BITMAPCOREHEADER told
// apart by its first word).
int DIBNumColors(const void* header);
int DIBPaletteSize(const void* header);  // bytes of the colour table
int DIBWidth(const void* header);
int DIBHeight(const void* header);
const std::uint8_t* DIBPixels(const void* header);
// A new block of the same size and contents; null on failure.
plat::HGLOBAL CopyDibHandle(plat::HGLOBAL dib);
