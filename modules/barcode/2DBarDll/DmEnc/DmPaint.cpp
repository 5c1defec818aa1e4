#include "modules/barcode/2DBarDll/DmEnc/DmPaint.h"

namespace dm {

void PaintSymbol(const Symbol& symbol, int rotation, int mw, int mh, int x, int y, const FillFn& fill) {
  const int w = mw * symbol.columns;
  const int h = mh * symbol.rows;
  const bool turned = rotation == 90 || rotation == 270;
  const int wr = turned ? h : w;
  const int hr = turned ? w : h;
  // a module turned a quarter lies its height across and its width down
  const int across = turned ? mh : mw, down = turned ? mw : mh;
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
          l = x + wr - (i + 1) * mh;
          t = y + j * mw;
          break;
        case 180:
          l = x + wr - (j + 1) * mw;
          t = y + hr - (i + 1) * mh;
          break;
        default:
          l = x + i * mh;
          t = y + hr - (j + 1) * mw;
          break;
      }
      fill(l, t, l + across, t + down);
    }
}

}  // namespace dm
