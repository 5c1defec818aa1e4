#include "designer/shell/RichDrawText.h"

#include <cmath>

int CRichDrawText::StreamIn(plat::HGLOBAL block) {
  const int taken = renderer_.LoadRTFImage(block);
  problem_ = renderer_.Problem();
  if (!taken && problem_.empty()) problem_ = "no rich text in the block";
  return taken;
}

void CRichDrawText::Clear() {
  renderer_.SetText(std::u16string());
  problem_.clear();
}

HBITMAP CRichDrawText::DrawToBitmap(int screen, COLORREF background, int left, int, int right, int, double scale) {
  if (!renderer_.Available()) {
    problem_ = "the text layout is not available";
    return nullptr;
  }
  const int width = right - left;
  if (width <= 0 || width > CRtfBasic::kMaxWidth || !(scale > 0) || !std::isfinite(scale)) {
    problem_ = "no room to draw the text";
    return nullptr;
  }
  HBITMAP bitmap = renderer_.MakeBitmapAtWidth(screen, width, float(scale), background);
  if (!bitmap) problem_ = "the text is too large to draw";
  return bitmap;
}
