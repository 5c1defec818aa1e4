// Small pictures for the graphics tests, and their pixels.
#pragma once
#include <functional>
#include <vector>

#include "platform/gdi/Gdi.h"

// A screen bitmap of w x h whose pixel (x, y) is f(x, y).
inline HBITMAP Picture(int w, int h, const std::function<COLORREF(int, int)>& f, bool mono = false) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP b = mono ? CreateCompatibleBitmap(mem, w, h) : CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(mem, x, y, f(x, y));
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return b;
}

// Rows of pixels, top first.
inline std::vector<std::vector<COLORREF>> PixelsOf(HBITMAP b) {
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, b);
  std::vector<std::vector<COLORREF>> rows(std::size_t(bm.bmHeight), std::vector<COLORREF>(std::size_t(bm.bmWidth)));
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) rows[std::size_t(y)][std::size_t(x)] = GetPixel(mem, x, y);
  SelectObject(mem, old);
  DeleteDC(mem);
  return rows;
}
