// PDF417 and MaxiCode symbols made into a raster by the engine's encoder modules and by
// libzint, each from the data to a raster in each call (the engine's PDF417 module encodes
// with libzint and draws the modules into a memory bitmap; the MaxiCode module encodes and
// draws its own), timed in rounds that alternate the two. Every call carries a new serial
// number on both sides, as a label's symbols do, so that neither side reuses the last
// symbol's layout. "new raster": the engine makes its context and bitmap in each call, as
// libzint makes its raster in each; "reused raster": the engine draws into a bitmap made
// beforehand and cleared in each call (PDF417 only: the MaxiCode module hands out a new
// bitmap by its interface). Prints the engine's time over libzint's for each (at most 1.0:
// the goal) and both rasters' sizes.
#include <zint.h>

#include <cstdio>
#include <string>

#include "bench/common/Interleaved.h"
#include "modules/barcode/2DBarDll/StackedEnc/StackedEnc.h"
#include "modules/barcode/2DBarDll/UpsCodeEnc/UpsCodeEnc.h"
#include "platform/gdi/Gdi.h"

namespace {

// The data of the call numbered n: the same length for every n.
std::string PdfData(int n) {
  char serial[12];
  std::snprintf(serial, sizeof serial, "%07d", n % 10000000);
  return "Orvane label 2026 Lot A17 Exp 2027-12 SN " + std::string(serial) + " Orvane label 2026 Lot A17 Exp 2027-12";
}
std::string MaxiData(int n) {
  char serial[12];
  std::snprintf(serial, sizeof serial, "%07d", n % 10000000);
  return "Orvane label 2026 Lot A17 Exp 2027-12 SN " + std::string(serial);
}
// the module's text: position, count, mode, postcode, country, service and the message
std::string MaxiText(int n) { return "1 1 4 000000000 000 000 \"" + MaxiData(n) + "\""; }

struct ZintRaster {
  int symbology, option1;
  std::string (*data)(int);
  int number = 0;
  int width = 0, height = 0;
  void operator()() {
    const std::string data = this->data(++number);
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
  int number = 0;
  int width = 0, height = 0;
  void operator()() {
    const std::string data = PdfData(++number);
    PDFData r = PdfRecord();
    pdf417Draw(nullptr, &r, data.c_str(), int(data.size()));  // the size the raster takes
    const int w = r.width, h = r.height;
    r = PdfRecord();  // asked again as the engine's field asks, with the settings alone
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    pdf417Draw(dc, &r, data.c_str(), int(data.size()));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    width = r.width;
    height = r.height;
  }
};

// The engine's PDF417 drawn into one bitmap made before the rounds, cleared in each call.
struct EnginePdfReused {
  int number = 0;
  int width = 0, height = 0;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  EnginePdfReused(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 1, nullptr);
    old = SelectObject(dc, bitmap);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
  }
  EnginePdfReused(const EnginePdfReused&) = delete;
  ~EnginePdfReused() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void operator()() {
    const std::string data = PdfData(++number);
    PDFData r = PdfRecord();
    pdf417Draw(nullptr, &r, data.c_str(), int(data.size()));
    r = PdfRecord();
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    pdf417Draw(dc, &r, data.c_str(), int(data.size()));
  }
};

struct EngineMaxi {
  int number = 0;
  int width = 0, height = 0;
  void operator()() {
    int error = 0;
    const std::string text = MaxiText(++number);
    HBITMAP bitmap = MaxiCode_Encode(&error, 300, 0, text.c_str(), int(text.size()));
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    width = bm.bmWidth;
    height = bm.bmHeight;
    DeleteObject(bitmap);
  }
};

template <class Ours>
void Line(const char* name, const char* raster, Ours& ours, ZintRaster zint) {
  const auto m = benchutil::MeasureInterleaved(zint, [&] { ours(); }, 300);
  std::printf("%-8s %s: engine %8.0f ns (%dx%d) anchor libzint new raster %8.0f ns (%dx%d); ratio %.2f; goal at most "
              "1.0: %s\n",
              name, raster, m.bNanos, ours.width, ours.height, m.aNanos, zint.width, zint.height, m.ratio,
              m.ratio <= 1.0 ? "met" : "not met");
}

}  // namespace

int main() {
  std::printf("engine / libzint, new data in each call on both sides, medians of 9 alternating rounds\n");
  EnginePdf pdf;
  pdf();
  ZintRaster zpdf{BARCODE_PDF417, 2, PdfData};
  zpdf();
  Line("PDF417", "new raster   ", pdf, zpdf);
  EnginePdfReused reused(pdf.width, pdf.height);
  reused();
  Line("PDF417", "reused raster", reused, zpdf);
  EngineMaxi maxi;
  maxi();
  ZintRaster zmaxi{BARCODE_MAXICODE, 4, MaxiData};
  zmaxi();
  Line("MaxiCode", "new raster   ", maxi, zmaxi);
  return 0;
}
