// Sizes the fields and the driver binding ask their label for, and the date escapes of
// texts expanded with the label's print time.
#include <algorithm>
#include <cmath>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/dates/Dates.h"
#include "platform/WinMath.h"
#include "platform/text/Codepage.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace {
constexpr int kDriverTextChars = 300;
constexpr std::size_t kAgencyCodeBytes = 4;

bool Empty(const char16_t* text) { return !text || !*text; }
}  // namespace

// --- Units through the driver ---

RECT CLabel::ToBitmapRectangle(RECT actual) {
  RECT dots{};
  ActualToPrinterRect(actual, dots);
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&dots));
  return dots;
}

void CLabel::convertToBitmapRectangle(RECT* rect) {
  if (rect) Printer().BitmapRect(reinterpret_cast<std::intptr_t>(rect));
}

void CLabel::ConvertXYfromPixelToMM10(POINT* point) {
  const RECT r = ToBitmapRectangle(RECT{0, 0, 1000, 1000});
  if (!point || r.right == 0 || r.bottom == 0) return;
  point->x = static_cast<LONG>(double(point->x) * 1000.0 / double(r.right));
  point->y = static_cast<LONG>(double(point->y) * 1000.0 / double(r.bottom));
}

int CLabel::ConvertBarlengthFromPrinterToMM10(int length, int rotation) {
  const RECT r = ToBitmapRectangle(RECT{0, 0, 100, 100});
  const int divisor = (rotation == 1 || rotation == 3) ? (r.bottom & 0xFFFF) : (r.right & 0xFFFF);
  return plat::MulDiv(length, 100, divisor);
}

int CLabel::PointToPrinterPixels(int points) {
  const int v = plat::MulDiv(points, 254, 72);
  return ToBitmapRectangle(RECT{0, 0, v, v}).bottom;
}

// --- Raw conversions ---

void CLabel::ConvertUnicodeToRawMultiByte(char* dst, const char16_t* src, int size) {
  if (!dst || size < 1) return;
  int n = 0;
  for (; src && size >= 2 && n < size - 1 && src[n]; ++n) dst[n] = static_cast<char>(src[n] & 0xFF);
  dst[n] = 0;
}

void CLabel::ConvertMultiByteToRawUnicode(char16_t* dst, const char* src, int size) {
  if (!dst || size < 1) return;
  int n = 0;
  for (; src && size >= 2 && n < size - 1 && src[n]; ++n) dst[n] = char16_t(static_cast<unsigned char>(src[n]));
  dst[n] = 0;
}

int CLabel::CompatibleBarcodeType(int type) {
  if (type == bartypes::kItf14 && !(GetPrinterCapabilites() & prncap::kItf)) return bartypes::kInterleaved25;
  if (type == bartypes::kAiEan128) return bartypes::kEan128;
  return type;
}

// --- Two-dimensional symbols ---

void CLabel::DatamatrixCalcSizeEx(POINT* size, int rotation, int moduleWidth, int moduleHeight, int symbolType,
                                  int rows, int columns, const char16_t* data, int structured, int fnc1,
                                  const char* agencyCode, int addQuietZone, int convert) {
  if (!size) return;
  *size = POINT{0, 0};
  CDatamatrix& module = symbols::Encoders().dataMatrix;
  if (Empty(data) || !module.OkLoaded()) return;
  const std::u16string copy(data);
  // The field announces itself as it does before drawing: no colour, no mask, no name.
  Printer().SelectColour();
  char16_t empty[kFieldNameChars] = {};
  Printer().FieldMask(empty, 0);
  empty[0] = 0;
  Printer().FieldName(empty, 0);
  std::u16string agency;
  for (std::size_t i = 0; agencyCode && i < kAgencyCodeBytes && agencyCode[i]; ++i)
    agency += char16_t(static_cast<unsigned char>(agencyCode[i]));
  module.DatamatrixCalcSizeEx(size, rotation, moduleWidth, moduleHeight, symbolType, rows, columns, copy, structured,
                              fnc1, agency, addQuietZone, convert, this);
}

void CLabel::MaxiCodeCalcSize(POINT* size, int symbolNumber, int count, int mode, const char16_t* postcode,
                              int country, int serviceClass, const char16_t* data, int postalFlag, int convert) {
  if (!size) return;
  *size = POINT{0, 0};
  CMaxiCode& module = symbols::Encoders().maxi;
  if (Empty(data) || !module.OkLoaded()) return;
  RECT square{};
  ActualToPrinterRect(RECT{0, 0, 100, 100}, square);
  if (!module.MaxiCodeCalcSize(size, square.right, symbolNumber, count, mode, postcode ? postcode : u"", country,
                               serviceClass, data, postalFlag))
    return;
  if (convert) ConvertXYfromPixelToMM10(size);
}

void CLabel::CalcPdf417Size(POINT* size, int moduleWidth, int moduleHeight, int rows, int level, int fixedWidth,
                            int columns, const char16_t* data, int structured, int margin, int convert) {
  if (!size) return;
  *size = POINT{0, 0};
  CPdf417& module = symbols::Encoders().pdf;
  if (Empty(data) || !module.OkLoaded()) return;
  if (!module.CalcPdf417Size(size, moduleWidth, moduleHeight, rows, level, fixedWidth, columns, data, structured,
                             margin))
    return;
  if (convert) ConvertXYfromPixelToMM10(size);
}

// --- Date escapes ---

int CLabel::Filler_ExpandSpecialFields(char16_t* text, int size, char16_t fill) {
  if (!text || size < 1) return 0;
  if (const std::u16string_view view(text); !HasSpecialFields(view)) {
    // nothing to expand: only the filler, and the text cut to the room
    const std::size_t n = std::min(view.size(), static_cast<std::size_t>(size - 1));
    if (fill) std::fill_n(text, n, fill);
    text[n] = 0;
    return 0;
  }
  const std::u16string copy(text);
  // The shared date object changes while it expands: each call works on its own copy.
  const CDates* shared = GetDates();
  CDates dates = shared ? *shared : CDates();
  std::u16string out;
  int expanded = 0;
  std::size_t i = 0;
  while (i < copy.size()) {
    if (copy.compare(i, 3, u"<<d") == 0) {
      if (copy.find(u">>", i + 3) == std::u16string::npos) return 0;
      std::u16string part;
      const int next =
          dates.Filler_ExpandDateTimeField(copy.c_str(), static_cast<int>(i + 3), part, fill, &data_.printTime);
      out += part;
      ++expanded;
      i = static_cast<std::size_t>(std::max<int>(next, static_cast<int>(i + 3)));
      continue;
    }
    out += fill ? fill : copy[i];
    ++i;
  }
  const std::size_t n = std::min(out.size(), static_cast<std::size_t>(size - 1));
  std::copy(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), text);
  text[n] = 0;
  return expanded ? 1 : 0;
}

int CLabel::Filler_ExpandSpecialFieldsA(char* text, int size, char fill) {
  if (!text || size < 1) return 0;
  const unsigned codePage = data_.codePage ? static_cast<unsigned>(data_.codePage) : plat::CP_ACP;
  std::string narrow(text, std::find(text, text + std::min(size, kDriverTextChars), '\0'));
  std::u16string wide = plat::ToUtf16(narrow, codePage);
  std::u16string wideFill = fill ? plat::ToUtf16(std::string(1, fill), codePage) : std::u16string();
  // Without its closing ">>" an escape is not expanded: the date routine would read to the
  // end of the text, and the answer is 0 as in the wide form.
  std::vector<char16_t> buffer(wide.begin(), wide.end());
  buffer.resize(std::max<std::size_t>(wide.size() * 4 + 64, 512), 0);
  int answer = Filler_ExpandSpecialFields(buffer.data(), static_cast<int>(buffer.size()),
                                          wideFill.empty() ? char16_t(0) : wideFill[0]);
  if (!answer && !fill) return 0;
  std::string back = plat::FromUtf16(std::u16string(buffer.data()), codePage);
  const std::size_t n = std::min(back.size(), static_cast<std::size_t>(size - 1));
  std::copy(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(n), text);
  text[n] = 0;
  return answer;
}
