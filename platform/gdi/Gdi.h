// The drawing calls of the original platform that the system uses, over our own device
// contexts (platform/gdi/DeviceContext.h). Names, arguments and results follow the calls
// they replace, so code written against them reads the same; coordinates are logical units
// of the context's mapping mode. No Qt type appears here.
#pragma once
#include "platform/gdi/GdiTypes.h"

// ---- device contexts ----
// A printer's page settings as a caller changes them (the fields that dmFields names).
struct DEVMODEW {
  WCHAR dmDeviceName[32] = {};
  WORD dmSpecVersion = 0, dmDriverVersion = 0, dmSize = 0, dmDriverExtra = 0;
  DWORD dmFields = 0;
  short dmOrientation = 0, dmPaperSize = 0;
  short dmPaperLength = 0, dmPaperWidth = 0;  // tenths of a millimetre
  short dmScale = 0, dmCopies = 0, dmDefaultSource = 0;
  short dmPrintQuality = 0;  // dots per inch across (and down, unless dmYResolution)
  short dmColor = 0, dmDuplex = 0, dmYResolution = 0, dmTTOption = 0, dmCollate = 0;
  WCHAR dmFormName[32] = {};
};
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;  // the n-th paper source of the queue (from 1)
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_USER = 256;
constexpr short DMCOLOR_MONOCHROME = 1;
constexpr short DMCOLOR_COLOR = 2;

struct DOCINFOW {
  int cbSize = 0;
  const WCHAR* lpszDocName = nullptr;
  const WCHAR* lpszOutput = nullptr;  // a file to print to instead of the queue
  const WCHAR* lpszDatatype = nullptr;
  DWORD fwType = 0;
};
constexpr int SP_ERROR = -1;

// A printer context for the spooler queue `device` (a CUPS destination), its page and
// resolution from the queue's defaults and `mode`; "DISPLAY" as the driver gives the
// screen. Null when the queue is unknown.
HDC CreateDCW(const WCHAR* driver, const WCHAR* device, const WCHAR* port, const DEVMODEW* mode);
// New page settings between pages (not inside StartPage ... EndPage); the context or null.
HDC ResetDCW(HDC dc, const DEVMODEW* mode);
// Documents on printer contexts: pages drawn between StartPage and EndPage are collected;
// EndDoc hands them to the queue as one job (or writes them to the DOCINFO's output file,
// which works for printer contexts without a queue too); AbortDoc drops them, leaving no
// job and no file. Results above 0 for success, SP_ERROR otherwise.
int StartDocW(HDC dc, const DOCINFOW* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

// The screen: 96 pixels per inch, 32-bit colour; drawing on it is accepted and discarded.
HDC GetDC(void* window);
int ReleaseDC(void* window, HDC dc);
// A memory context with a 1 x 1 monochrome bitmap selected, like the one it replaces.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);  // -1: the most recent

// ---- mapping ----
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old);
BOOL GetWindowOrgEx(HDC dc, POINT* p);
BOOL GetWindowExtEx(HDC dc, SIZE* s);
BOOL GetViewportOrgEx(HDC dc, POINT* p);
BOOL GetViewportExtEx(HDC dc, SIZE* s);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);

int SetGraphicsMode(HDC dc, int mode);
int GetGraphicsMode(HDC dc);
BOOL SetWorldTransform(HDC dc, const XFORM* xf);  // only in GM_ADVANCED
BOOL GetWorldTransform(HDC dc, XFORM* xf);
BOOL ModifyWorldTransform(HDC dc, const XFORM* xf, DWORD mode);

// ---- colours and modes ----
COLORREF SetTextColor(HDC dc, COLORREF c);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF c);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);

// ---- objects ----
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const WCHAR* face);
HPALETTE CreatePalette(const PALETTEENTRY* entries, int count);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out);
HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL background);
UINT RealizePalette(HDC dc);
HBRUSH CreatePatternBrush(HBITMAP bmp);  // keeps a copy of the bitmap
// Where patterns and hatches start, in device pixels.
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetBrushOrgEx(HDC dc, POINT* org);
HGDIOBJ GetStockObject(int index);
// Selecting a bitmap answers null when it is selected into another context already.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC dc, DWORD objType);
// Refused (FALSE) for stock objects and for objects still selected into a context.
BOOL DeleteObject(HGDIOBJ obj);
DWORD GetObjectType(HGDIOBJ obj);
// BITMAP, LOGPEN, LOGBRUSH, LOGFONTW or (palette) the entry count as WORD.
int GetObjectW(HGDIOBJ obj, int size, void* out);
inline int GetObject(HGDIOBJ obj, int size, void* out) { return GetObjectW(obj, size, out); }

// ---- bitmaps ----
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Device bitmap rows are padded to 2 bytes (monochrome: 1 bit, others: 32-bit BGRX pixels).
LONG GetBitmapBits(HBITMAP bmp, LONG size, void* out);
LONG SetBitmapBits(HBITMAP bmp, DWORD size, const void* bits);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c);

// ---- device-independent bitmaps ----
// A bitmap whose pixels the caller reads and writes at `*bits`, in the layout the header
// gives (1, 4, 8, 16, 24 or 32 bits, BI_RGB or BI_BITFIELDS), starting black; drawing on a
// context it is selected into shows there after each call, and what the caller writes
// there is drawn by the next call. Only memory of its own (`section` null).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// `info` must have room for the colour table of the asked depth. With null bits only the
// header (and size) is filled. Result: lines copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// The header may be a BITMAPINFOHEADER or a BITMAPCOREHEADER; the colour table follows it.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage);

// ---- blits ----
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);

// ---- shapes ----
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* pts, int count);
BOOL Polygon(HDC dc, const POINT* pts, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseW, int ellipseH);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rc, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rc, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rc);

// ---- regions ----
// Pixels [left, right) x [top, bottom).
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rc);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rc);
HRGN CreatePolygonRgn(const POINT* pts, int count, int mode);  // ALTERNATE or WINDING
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// `dst` may be one of the sources. Result: NULLREGION, SIMPLEREGION, COMPLEXREGION or RGN_ERROR.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* rc);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rc);  // any pixel of the rectangle inside
// Filling and framing take the region in logical units of the context.
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL PaintRgn(HDC dc, HRGN rgn);  // with the selected brush
BOOL InvertRgn(HDC dc, HRGN rgn);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);

// ---- clipping ----
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The clip is a copy of the region, in device units; null removes the clip.
int SelectClipRgn(HDC dc, HRGN rgn);
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);  // combined with the clip (or the surface)
int GetClipRgn(HDC dc, HRGN rgn);                  // 1 with a copy of the clip, 0 without a clip, -1 on error
int GetClipBox(HDC dc, RECT* rc);

// ---- text ----
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count);
// `dx`: advance of each character in logical units (null: the font's own advances).
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rc, const WCHAR* text, UINT count, const int* dx);
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm);
BOOL GetCharABCWidthsFloatW(HDC dc, UINT first, UINT last, ABCFLOAT* out);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, int* out);
int GetTextFaceW(HDC dc, int count, WCHAR* face);
// Lays out text in a rectangle; the text never leaves the rectangle unless DT_NOCLIP. Under
// a turning or scaling world transform the rectangle and its lines turn and scale with it.
// Result: the height of the text in logical units.
int DrawTextW(HDC dc, const WCHAR* text, int count, RECT* rc, UINT format);
// A table of the selected font's files (the OS/2 table and the others): bytes copied, or the
// table's size with null `out`; GDI_ERROR when the font has no such table.
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;
DWORD GetFontData(HDC dc, DWORD table, DWORD offset, void* out, DWORD size);
