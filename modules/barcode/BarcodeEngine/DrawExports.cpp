// The draw entry points. No exception leaves the module: a failure draws nothing.
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/DcSurface.h"
#include "modules/barcode/BarcodeEngine/Registry.h"
#include "platform/module/EntryGuard.h"

namespace {

constexpr const char* kModule = "BarcodeEngine";

int Draw(const char* entry, unsigned code, HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio,
         int textFlags, int options, COLORREF colour, int quietLead, int quietTrail) noexcept {
  return plat::GuardEntry(kModule, entry, 0, [&] {
    return bce::DrawThroughDc(code, bce::DrawCall{.dc = dc,
                                                  .rect = rect,
                                                  .rotation = rotation,
                                                  .data = data,
                                                  .barHeight = barHeight,
                                                  .ratio = ratio,
                                                  .textFlags = textFlags,
                                                  .options = options,
                                                  .colour = colour,
                                                  .quietLead = quietLead,
                                                  .quietTrail = quietTrail});
  });
}

}  // namespace

#define OVBAR_DRAW(name, code)                                                                                       \
  int name(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags, int options, \
           COLORREF colour, int quietLead, int quietTrail) {                                                         \
    return Draw(#name, code, dc, rect, rotation, data, barHeight, ratio, textFlags, options, colour, quietLead,      \
                quietTrail);                                                                                         \
  }

OVBAR_DRAW(OVBar_DrawCodabar, OVBAR_CODABAR)
OVBAR_DRAW(OVBar_DrawCode39, OVBAR_CODE39)
OVBAR_DRAW(OVBar_DrawCode32, OVBAR_CODE32)
OVBAR_DRAW(OVBar_DrawCode93, OVBAR_CODE93)
OVBAR_DRAW(OVBar_DrawInterleave2_5, OVBAR_INTERLEAVED25)
OVBAR_DRAW(OVBar_DrawMatrix2_5, OVBAR_MATRIX25)
OVBAR_DRAW(OVBar_DrawMSI, OVBAR_MSI)
OVBAR_DRAW(OVBar_DrawEAN13, OVBAR_EAN13)
OVBAR_DRAW(OVBar_DrawEAN8, OVBAR_EAN8)
OVBAR_DRAW(OVBar_DrawUPCA, OVBAR_UPCA)
OVBAR_DRAW(OVBar_DrawUPCE, OVBAR_UPCE)
OVBAR_DRAW(OVBar_DrawAddOn2, OVBAR_ADDON2)
OVBAR_DRAW(OVBar_DrawAddOn5, OVBAR_ADDON5)
#undef OVBAR_DRAW

int OVBar_DrawIndustrial2_5(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags,
                            int options, COLORREF colour, int quietLead, int quietTrail) {
  // Option 0x10: the form with the wide-bar start and stop.
  return Draw(__func__, options & 0x10 ? OVBAR_INDUSTRIAL25_WIDE : OVBAR_INDUSTRIAL25, dc, rect, rotation, data,
              barHeight, ratio, textFlags, options, colour, quietLead, quietTrail);
}

int OVBar_DrawCode128(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags,
                      int options, COLORREF colour, int quietLead, int quietTrail) {
  // Option bit 0 makes it GS1-128; the one encoder serves both codes.
  return Draw(__func__, OVBAR_CODE128, dc, rect, rotation, data, barHeight, ratio, textFlags, options, colour,
              quietLead, quietTrail);
}

namespace bce::drawEntry {

// The older API draws both Code 128 forms through OVBar_DrawCode128, telling them apart by
// option bit 0.
int Code128(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags, int options,
            COLORREF colour, int quietLead, int quietTrail) {
  return OVBar_DrawCode128(dc, rect, rotation, data, barHeight, ratio, textFlags, options & ~1, colour, quietLead,
                           quietTrail);
}

int Gs1_128(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int ratio, int textFlags, int options,
            COLORREF colour, int quietLead, int quietTrail) {
  return OVBar_DrawCode128(dc, rect, rotation, data, barHeight, ratio, textFlags, options | 1, colour, quietLead,
                           quietTrail);
}

int Ms7(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int, int textFlags, int options,
        COLORREF colour, int, int) {
  return OVBar_DrawMS7(dc, rect, rotation, data, barHeight, 0, textFlags, 0, options & 0xFF, colour);
}

}  // namespace bce::drawEntry

int OVBar_DrawMS7(HDC dc, RECT* rect, int rotation, const char* data, int barHeight, int, int textFlags, int,
                  int frameWidth, COLORREF colour) {
  return plat::GuardEntry(kModule, __func__, 0, [&] {
    return bce::DrawMs7ThroughDc(bce::DrawCall{.dc = dc,
                                               .rect = rect,
                                               .rotation = rotation,
                                               .data = data,
                                               .barHeight = barHeight,
                                               .textFlags = textFlags,
                                               .colour = colour},
                                 frameWidth);
  });
}
