#include "modules/barcode/2DBarDll/DmEnc/DmPaint.h"

namespace dm {

void PaintSymbol(const Symbol& symbol, int rotation, int mw, int mh, int x, int y, const FillFn& fill) {
  const int w = mw * symbol.columns;
  const int h = mh * symbol.rows;
  const bool turned = rotation == 90 || rotation == 270;
  const int wr = turned ? h : w;
  const int hr = turned ? w : h;
  for (int i = 0; i < symbol.rows; ++i)
    for (int j = 0; j < symbol.columns; ++j) {
      if (!symbol.Dark(i, j)) continue;
      int l = 0, t = 0;
      switch (rotation) {
        case 0:
          l = x + j * mw;
          t = y + i * mh;
          break;
        case 90:
          l = x + wr - mw - i * mw;
          t = y + j * mh;
          break;
        case 180:
          l = x + wr - mw - j * mw;
          t = y + hr - mh - i * mh;
          break;
        default:
          l = x + i * mw;
          t = y + hr - mh - j * mh;
          break;
      }
      fill(l, t, l + mw, t + mh);
    }
}

}  // namespace dm
