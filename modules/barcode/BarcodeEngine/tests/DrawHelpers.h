// Drawing a symbol through the exported draw functions into an offscreen image.
#pragma once
#include <string>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/Registry.h"
#include "testsupport/barcode/DcImage.h"

namespace bce::test {

using testsupport::DcImage;

using DrawFn = int (*)(HDC, RECT*, int, const char*, int, int, int, int, COLORREF, int, int);

// The draw function of a code and the option bits it needs for that code.
inline DrawFn DrawFunctionFor(unsigned code, int& options) {
  switch (code) {
    case OVBAR_CODABAR:
      return OVBar_DrawCodabar;
    case OVBAR_CODE39:
    case OVBAR_CODE39MOD10:
      return OVBar_DrawCode39;
    case OVBAR_INTERLEAVED25:
    case OVBAR_ITF:
      return OVBar_DrawInterleave2_5;
    case OVBAR_EAN13:
      return OVBar_DrawEAN13;
    case OVBAR_EAN8:
      return OVBar_DrawEAN8;
    case OVBAR_INDUSTRIAL25:
      return OVBar_DrawIndustrial2_5;
    case OVBAR_INDUSTRIAL25_WIDE:
      options |= 0x10;
      return OVBar_DrawIndustrial2_5;
    case OVBAR_MATRIX25:
      return OVBar_DrawMatrix2_5;
    case OVBAR_CODE128:
      return OVBar_DrawCode128;
    case OVBAR_EAN128:
      options |= 1;
      return OVBar_DrawCode128;
    case OVBAR_UPCA:
      return OVBar_DrawUPCA;
    case OVBAR_UPCE:
      return OVBar_DrawUPCE;
    case OVBAR_ADDON2:
      return OVBar_DrawAddOn2;
    case OVBAR_ADDON5:
      return OVBar_DrawAddOn5;
    case OVBAR_CODE93:
      return OVBar_DrawCode93;
    case OVBAR_CODE32:
      return OVBar_DrawCode32;
    case OVBAR_MSI:
      return OVBar_DrawMSI;
    default:
      return nullptr;
  }
}

struct DcDrawn {
  testsupport::GreyImage image;
  int length = 0;  // computed with OVBar_CalcBarcodeLength
  int result = 0;
  RECT rect{};  // the rectangle after drawing
};

// Draws into a rectangle exactly as long as the computed length, `margin` pixels inside a
// white image.
inline DcDrawn DrawWithDc(unsigned code, const std::string& data, int module, int rotation, bool quiet, int options,
                          int ratio, int barHeight, bool text, int across, int margin) {
  DcDrawn d;
  const Symbology* s = FindSymbology(code);
  int lead = quiet ? s->quietLead : 0, trail = quiet ? s->quietTrail : 0;
  d.length = OVBar_CalcBarcodeLength(code, ratio, module, data.c_str(), text, options, lead, trail);
  int w = rotation % 2 ? across : d.length, h = rotation % 2 ? d.length : across;
  DcImage image(w + 2 * margin, h + 2 * margin);
  d.rect = RECT{margin, margin, margin + w, margin + h};
  int opts = options;
  DrawFn fn = DrawFunctionFor(code, opts);
  if (code == OVBAR_MS7) {
    d.result = OVBar_DrawMS7(image.dc(), &d.rect, rotation, data.c_str(), barHeight, 0, text, 0, 0, 0);
  } else if (fn) {
    d.result = fn(image.dc(), &d.rect, rotation, data.c_str(), barHeight, ratio, text, opts, 0, lead, trail);
  }
  d.image = image.Grey();
  return d;
}

// Far edge along the reading direction, from the near edge.
inline int FarEdgeOffset(const RECT& r, int rotation, int margin, int length) {
  switch (rotation & 3) {
    case 1:
      return r.bottom - margin;
    case 2:
      return margin + length - r.left;
    case 3:
      return margin + length - r.top;
    default:
      return r.right - margin;
  }
}

}  // namespace bce::test
