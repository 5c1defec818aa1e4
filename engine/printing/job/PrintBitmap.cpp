// A field's bitmap on its way to the printer: mirrored, inverted and brightened on a copy,
// then drawn on the caller's device context or handed to the driver's bitmap output.
#include "engine/core/graphics/GraphUtils.h"
#include "engine/label/Label.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/gdi/Gdi.h"

namespace {
// A copy in the bitmap's own format, drawn mirrored and/or inverted; null when it cannot be
// made.
HBITMAP Redrawn(HBITMAP bitmap, int mirror, int inverse) {
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof info, &info)) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP copy = info.bmBitsPixel == 1 ? CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr)
                                       : CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
  ReleaseDC(nullptr, screen);
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  if (copy && from && to) {
    HGDIOBJ a = SelectObject(from, bitmap), b = SelectObject(to, copy);
    const DWORD rop = inverse ? NOTSRCCOPY : SRCCOPY;
    if (mirror)
      StretchBlt(to, info.bmWidth - 1, 0, -info.bmWidth, info.bmHeight, from, 0, 0, info.bmWidth, info.bmHeight, rop);
    else
      BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, rop);
    SelectObject(from, a);
    SelectObject(to, b);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  return copy;
}

// The copy as the field asks for it; null when a step fails.
HBITMAP Prepared(HBITMAP bitmap, int mirror, int inverse, int brightness) {
  HBITMAP copy = (mirror || inverse) ? Redrawn(bitmap, mirror, inverse) : CGraphUtils::CopyBitmap(bitmap);
  if (copy && brightness) {
    HBITMAP brighter = CGraphUtils::ChangeBitmapBrightness(copy, brightness);
    if (brighter != copy) DeleteObject(copy);
    copy = brighter;
  }
  return copy;
}
}  // namespace

int CPrintLabel::SendBitmapToPrinter(const RECT& rect, HBITMAP bitmap, HDC dc, int /*newPicture*/, int mirror,
                                     int inverse, int /*ditherOption*/, int brightness) {
  if (!bitmap) return 0;
  HBITMAP sent = (mirror || inverse || brightness) ? Prepared(bitmap, mirror, inverse, brightness) : bitmap;
  if (!sent) return 0;
  int result = 0;
  if (dc) {
    BITMAP info{};
    GetObjectW(sent, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, sent);
    const int width = rect.right > rect.left ? rect.right - rect.left : info.bmWidth;
    const int height = rect.bottom > rect.top ? rect.bottom - rect.top : info.bmHeight;
    result = StretchBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY)
                 ? 1
                 : 0;
    SelectObject(memory, old);
    DeleteDC(memory);
  } else {
    result = label_->pBitBlt(rect.left, rect.top, sent);
  }
  if (sent != bitmap) DeleteObject(sent);
  return result;
}
