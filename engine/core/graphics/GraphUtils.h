// The engine's bitmap work: DIBs in movable memory blocks, palettes, brightness, grey,
// resizing, cropping, mirroring, inverting, copying and turning bitmaps, drawing them into
// the view, printing DIBs with a transparent colour, blending; and the binding of the
// dither module. Whoever receives a bitmap or a block from here owns it.
#pragma once
#include <memory>
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

class IGraphicsLabel;
namespace plat {
class Module;
}

using DitherFunction = HBITMAP (*)(HBITMAP);

class CGraphUtils {
 public:
  CGraphUtils(void* labelData, IGraphicsLabel* label);
  virtual ~CGraphUtils();
  CGraphUtils(const CGraphUtils&) = delete;
  CGraphUtils& operator=(const CGraphUtils&) = delete;

  // ---- object operations ----
  // Loads the dither module once; 1 when its four entry points are bound. Otherwise 0 and
  // "Failed to load dither.dll" or "No dither function" in `error`.
  int GraphInit(std::u16string* error);
  DitherFunction DitherEntry(int index) const;  // 0: 4x4, 1: 6x6, 2: 8x8, 3: 10x10
  HBITMAP BitmapFromDibBits(const BITMAPINFOHEADER* header, std::size_t size);
  HPALETTE CreateDibPaletteFromDibData(const void* header, std::size_t size);
  static int BmiColorCount(const BITMAPINFOHEADER* header);
  static int ColorCount(int bits);
  static plat::HGLOBAL ShrinkDib(plat::HGLOBAL dib, int width, int height);
  HBITMAP ChangeBitmapSize(HBITMAP bmp, int width, int height);
  HBITMAP ToGray(HBITMAP bmp);
  void DisplayBitmap(HDC dc, HBITMAP bmp, const RECT& rc, BYTE unused, bool defaultColour, bool mirror, BYTE option,
                     int brightness, bool keep, COLORREF colour);
  void SetBitPrPixelAndPlanes(BITMAP* bm);
  static int PrintDibEx(HDC dc, const RECT& rc, plat::HGLOBAL dib, bool transparent, COLORREF transparentColour,
                        DWORD rop);
  static const std::uint8_t* FindDIBBits(const void* dib, std::size_t size);
  static int DIBWidth(const void* dib);
  static int DIBHeight(const void* dib);
  static plat::HGLOBAL MakeMemoryCopy(plat::HGLOBAL block);
  static void ReplaceColorToBackground(plat::HGLOBAL dib, COLORREF colour, COLORREF newColour, bool replaceOthers,
                                       COLORREF otherColour);
  static HPALETTE CreateDefaultPalette();
  HBITMAP NormalizeBitmapAndPalette(HBITMAP bmp);
  static int ColorInTextTable(int red, int green, int blue);

  // ---- static operations ----
  static plat::HGLOBAL DibFromBitmap(HBITMAP bmp, DWORD compression, WORD bits);
  static HBITMAP BitmapFromDib(plat::HGLOBAL dib);
  static int PaletteSize(const void* header);
  static int DibNumColors(const void* header);
  static HPALETTE CreateBIPalette(const BITMAPINFOHEADER* header);
  static int GammaCorrection(int value, double exponent);
  static HBITMAP ChangeBitmapBrightness(HBITMAP bmp, int amount);
  static HBITMAP BitmapRotate(HBITMAP bmp, int degrees);
  static void MakeOrigoAndRotateRect(POINT* origin, const RECT& rc, RECT* out, int degrees, POINT offset);
  static void MakeRotateRect(const RECT& rc, RECT* out, int degrees, POINT offset);
  static HBITMAP GetRotatedBitmapNT(HBITMAP bmp, float degrees, COLORREF background);
  static HBITMAP InverseBitmap(HDC dc, HBITMAP bmp);
  static HBITMAP MirrorBitmap(HDC dc, HBITMAP bmp);
  static HBITMAP CopyBitmap(HBITMAP bmp);
  // Blends the bitmap over the destination; the caller's bitmap is left as it was.
  static int TransparentBitBlt(HDC dst, int x, int y, int w, int h, HBITMAP bmp, int bmpW, int bmpH, HDC src, int xs,
                               int ys, int ws, int hs, int percent, bool useKey, COLORREF key);

  // Picture files (reader order, raw, PCX and MSP readers): GraphFiles.cpp.
  HBITMAP LoadGraphicFile(const std::u16string& fileName, class CJpg* jpg);

 private:
  void* labelData_;
  IGraphicsLabel* label_;
  int ditherLoaded_ = 0;
  std::unique_ptr<plat::Module> dither_;
  DitherFunction ditherFns_[4] = {};
};

// The fixed sixteen colours (red, green, blue).
extern const BYTE kFixedSixteen[16][3];
