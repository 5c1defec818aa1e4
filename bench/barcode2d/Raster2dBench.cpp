// PDF417 and MaxiCode symbols made into a raster by the engine's encoder modules and by
// libzint, each from the data to a new raster in each call (the engine's PDF417 module
// encodes with libzint and draws the modules into a new memory bitmap; the MaxiCode module
// encodes and draws its own), timed in rounds that alternate the two. Prints the engine's
// time over libzint's for each (at most 1.0: the goal) and both rasters' sizes.
#include <zint.h>

#include <cstdio>
#include <string>

#include "bench/common/Interleaved.h"
#include "modules/barcode/2DBarDll/StackedEnc/StackedEnc.h"
#include "modules/barcode/2DBarDll/UpsCodeEnc/UpsCodeEnc.h"
#include "platform/gdi/Gdi.h"

namespace {

const std::string kPdfData = "Orvane label 2026 Lot A17 Exp 2027-12 SN 0042317 Orvane label 2026 Lot A17 Exp 2027-12";
const std::string kMaxiData = "Orvane label 2026 Lot A17 Exp 2027-12 SN 0042317";
// the module's text: position, count, mode, postcode, country, service and the message
const std::string kMaxiText = "1 1 4 000000000 000 000 \"" + kMaxiData + "\"";

struct ZintRaster {
  int symbology, option1;
  const std::string& data;
  int width = 0, height = 0;
  void operator()() {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = symbology;
    z->option_1 = option1;
    ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()), 0);
    width = z->bitmap_width;
    height = z->bitmap_height;
    ZBarcode_Delete(z);
  }
};

// libzint's raster draws a module two pixels wide and a PDF417 row three modules high.
PDFData PdfRecord() {
  PDFData r{};
  r.moduleWidth = 2;
  r.moduleHeight = 6;
  r.level = 2;
  r.check = kPdfDataCheck;
  return r;
}

struct EnginePdf {
  int width = 0, height = 0;
  void operator()() {
    PDFData r = PdfRecord();
    pdf417Draw(nullptr, &r, kPdfData.c_str(), int(kPdfData.size()));  // the size the raster takes
    const int w = r.width, h = r.height;
    r = PdfRecord();  // asked again as the engine's field asks, with the settings alone
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    pdf417Draw(dc, &r, kPdfData.c_str(), int(kPdfData.size()));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    width = r.width;
    height = r.height;
  }
};

struct EngineMaxi {
  int width = 0, height = 0;
  void operator()() {
    int error = 0;
    HBITMAP bitmap = MaxiCode_Encode(&error, 300, 0, kMaxiText.c_str(), int(kMaxiText.size()));
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    width = bm.bmWidth;
    height = bm.bmHeight;
    DeleteObject(bitmap);
  }
};

template <class Ours>
void Line(const char* name, Ours ours, ZintRaster zint) {
  const auto m = benchutil::MeasureInterleaved(zint, ours, 300);
  std::printf("%-8s raster: engine %8.0f ns (%dx%d) anchor libzint %8.0f ns (%dx%d); ratio %.2f; goal at most 1.0: %s\n",
              name, m.bNanos, ours.width, ours.height, m.aNanos, zint.width, zint.height, m.ratio,
              m.ratio <= 1.0 ? "met" : "not met");
}

}  // namespace

int main() {
  std::printf("engine / libzint, a new raster on both sides, medians of 9 alternating rounds\n");
  EnginePdf pdf;
  pdf();
  ZintRaster zpdf{BARCODE_PDF417, 2, kPdfData};
  zpdf();
  Line("PDF417", pdf, zpdf);
  EngineMaxi maxi;
  maxi();
  ZintRaster zmaxi{BARCODE_MAXICODE, 4, kMaxiData};
  zmaxi();
  Line("MaxiCode", maxi, zmaxi);
  return 0;
}
