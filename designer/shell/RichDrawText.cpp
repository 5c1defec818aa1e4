/*
 * Puts the engine's RTF renderer behind a load and a draw call that leave the reason of a failure
 * in problem_.
 */
#include "designer/shell/RichDrawText.h"

#include <cmath>

#include "engine/core/language/EngineTextIds.h"
#include "platform/text/Codepage.h"

int CRichDrawText::StreamIn(plat::HGLOBAL block) {
  const int taken = renderer_.LoadRTFImage(block);
  problem_ = renderer_.Problem();
  // The renderer's own reason wins; this general one fills in when it gave none.
  if (!taken && problem_.empty()) Say(engtext::IDS_RTF_NOTEXT);
  return taken;
}

void CRichDrawText::Clear() {
  renderer_.SetText(std::u16string());
  problem_.clear();
}

HBITMAP CRichDrawText::DrawToBitmap(int screen, COLORREF background, int left, int, int right, int, double scale) {
  if (!renderer_.Available()) {
    Say(engtext::IDS_RTF_NOLAYOUT);
    return nullptr;
  }
  const int width = right - left;
  // Written as !(scale > 0) so that NaN is refused along with zero and negative scales; isfinite
  // then stops infinity.
  if (width <= 0 || width > CRtfBasic::kMaxWidth || !(scale > 0) || !std::isfinite(scale)) {
    Say(engtext::IDS_RTF_NOROOM);
    return nullptr;
  }
  HBITMAP bitmap = renderer_.MakeBitmapAtWidth(screen, width, float(scale), background);
  if (!bitmap) Say(engtext::IDS_RTF_TOOLARGE);
  return bitmap;
}

void CRichDrawText::Say(int text) { problem_ = plat::Utf16ToUtf8(words_(text)); }
