// The older, simpler API on top of the OVBar_ functions.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/Registry.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

constexpr int kMaxBitmapSide = 16384;
constexpr std::size_t kMaxData = 4000;

bool IsCodabarStop(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }

// Place of the check character: the last character, for Codabar the one before the stop.
std::size_t CheckPlace(unsigned code, const std::string& d) {
  if (code == OVBAR_CODABAR && d.size() >= 2 && IsCodabarStop(d.back())) return d.size() - 2;
  return d.size() - 1;
}

// Short data filled up to two characters.
std::string FilledUp(unsigned code, std::string d) {
  if (code == OVBAR_CODABAR) {
    if (d.size() <= 2) {
      char second = d.size() >= 2 && d[1] >= '0' && d[1] <= '9' ? d[1] : '0';
      d = std::string("A") + second + "A";
    }
    return d;
  }
  if (d.size() < 2) d.insert(0, 2 - d.size(), '0');
  return d;
}

int MsiCheck(const std::string& withPlace, int modulus11) {
  return OVBar_GetBarcodeChkDigit(OVBAR_MSI, modulus11 ? 0x10 : 0, withPlace.c_str());
}

}  // namespace

int Bar_CheckOKbarcodeContent(unsigned code, const char* data, int options) {
  return OVBar_CheckOKbarcodeContent(code, data, options);
}

int Bar_GetDataLengthFromType(unsigned code) {
  const bce::Symbology* s = bce::FindSymbology(code);
  return s ? s->fixedLength : 0;
}

int Bar_IsCheckDigitCompulsory(unsigned code) {
  const bce::Symbology* s = bce::FindSymbology(code);
  return s && s->checkCompulsory ? 1 : 0;
}

int Bar_IsCheckDigitPossible(unsigned code) {
  const bce::Symbology* s = bce::FindSymbology(code);
  return s && s->checkPossible ? 1 : 0;
}

int Bar_DataHasOkChkDigit(unsigned code, const char* data, int options) {
  if (!data || code > OVBAR_ITF) return 0;
  std::string d = FilledUp(code, std::string(data, strnlen(data, kMaxData)));
  switch (code) {
    case OVBAR_EAN128: {
      if (!(options & 2)) return 1;
      std::string copy = d;
      OVBar_CalcEAN128AIcheckDigits(copy.data());
      return copy == d ? 1 : 0;
    }
    case OVBAR_CODE93: {
      char internal[OVBAR_CODE93_BUFFER];
      int ok = 0;
      if (d.size() < 3) return 0;
      OVBar_MakeInternalCode93(internal, d.substr(0, d.size() - 2).c_str(), &ok);
      if (!ok) return 0;
      int checks = OVBar_GetCode93ChkDigit(internal + 1);
      return (checks & 0xFF) == (unsigned char)d[d.size() - 2] && ((checks >> 8) & 0xFF) == (unsigned char)d.back();
    }
    case OVBAR_MSI: {
      bool two = options & 0x08;
      if (two) {
        if (d.size() < 3) return 0;
        std::string first = d.substr(0, d.size() - 1);
        return MsiCheck(first, options & 0x10) == first.back() && MsiCheck(d, 0) == d.back();
      }
      return MsiCheck(d, options & 0x10) == d.back();
    }
    default: {
      int check = OVBar_GetBarcodeChkDigit(code, 0, d.c_str());
      return check && check == (unsigned char)d[CheckPlace(code, d)] ? 1 : 0;
    }
  }
}

int Bar_MakeChkDigitsInData(unsigned code, int options, char* data, int size) {
  if (!data || size <= 0 || code > OVBAR_ITF) return 0;
  std::size_t length = strnlen(data, std::size_t(size));
  if (length >= std::size_t(size)) return 0;  // not terminated inside the buffer
  std::string d(data, length);
  auto store = [&](const std::string& s) {
    if (s.size() + 1 > std::size_t(size)) return false;
    std::memcpy(data, s.c_str(), s.size() + 1);
    return true;
  };
  switch (code) {
    case OVBAR_EAN128: {
      OVBar_CalcEAN128AIcheckDigits(data);
      return 1;
    }
    case OVBAR_MSI: {
      bool two = options & 0x08;
      std::size_t minimum = two ? 3 : 2;
      if (d.size() < minimum) d.insert(0, minimum - d.size(), '0');
      if (two) {
        std::string first = d.substr(0, d.size() - 1);
        int c1 = MsiCheck(first, options & 0x10);
        if (!c1) return 0;
        d[d.size() - 2] = char(c1);
        int c2 = MsiCheck(d, 0);
        if (!c2) return 0;
        d.back() = char(c2);
      } else {
        int c = MsiCheck(d, options & 0x10);
        if (!c) return 0;
        d.back() = char(c);
      }
      return store(d) ? 1 : 0;
    }
    default: {
      if (d.empty()) return 0;
      int check = OVBar_GetBarcodeChkDigit(code, 0, d.c_str());
      std::size_t place = CheckPlace(code, d);
      if (!check || (unsigned char)d[place] == check) return 0;
      data[place] = char(check);
      return 1;
    }
  }
}

void Bar_CalcBarcodeRectangle(unsigned code, int rotation, int barHeight, int ratio, int moduleWidth, const char* data,
                              int textFlag, int options, int quietLead, int quietTrail, int* width, int* height) {
  int length = OVBar_CalcBarcodeLength(code, ratio, moduleWidth, data, textFlag, options, quietLead, quietTrail);
  int h = OVBar_CalcBarcodeHeight(code, 0, barHeight, textFlag, data, moduleWidth * 100, options);
  if (code == OVBAR_MS7) {
    // Its margins and frame.
    length += 28 * moduleWidth + 16;
    h += 16;
  }
  if (rotation & 1) std::swap(length, h);
  if (width) *width = length;
  if (height) *height = h;
}

int Bar_DisplayBarcode(unsigned code, HDC dc, int left, int top, int right, int bottom, int ratio, int barHeight,
                       int textFlags, int rotation, const char* data, int options, COLORREF colour, int quietLead,
                       int quietTrail) {
  const bce::Symbology* s = bce::FindSymbology(code);
  if (!dc || !data || !s || !s->draw) return 0;
  std::string copy(data, strnlen(data, kMaxData));
  RECT r{left, top, right, bottom};
  COLORREF oldText = SetTextColor(dc, colour);
  int result =
      s->draw(dc, &r, rotation, copy.c_str(), barHeight, ratio, textFlags, options, colour, quietLead, quietTrail);
  SetTextColor(dc, oldText);
  return result;
}

HBITMAP Bar_BarToBitmap(unsigned code, HDC dc, int width, int height, int ratio, int barHeight, int textFlags,
                        int rotation, const char* data, int options, COLORREF colour, int quietLead, int quietTrail) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || !data) return nullptr;
  plat::gdi::BitmapCanvas canvas;
  {
    std::optional<plat::gdi::ScreenDC> screen;
    if (!dc) screen.emplace();
    HDC reference = dc ? dc : screen->get();
    if (!canvas.Hold(CreateCompatibleDC(reference), CreateCompatibleBitmap(reference, width, height))) return nullptr;
  }
  HDC memory = canvas.dc();
  PatBlt(memory, 0, 0, width, height, WHITENESS);
  SetMapMode(memory, MM_TEXT);
  if (ratio > 0 && ratio != 20 && ratio != 25 && ratio != 30) ratio = 30;
  // The whole bitmap: a rectangle one pixel short would fit a narrower module than the one
  // the size was computed for (and none at all at one pixel).
  int drawn = Bar_DisplayBarcode(code, memory, 0, 0, width, height, ratio, barHeight, textFlags, rotation, data,
                                 options, colour, quietLead, quietTrail);
  return drawn ? canvas.Take() : nullptr;
}
