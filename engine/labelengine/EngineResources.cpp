#include "engine/labelengine/EngineResources.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldRfid.h"
#include "engine/fields/FldRtfText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/ShapeFields.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/trace/Trace.h"

namespace guiless {
namespace {

// Letters of the tag picture, five by seven.
constexpr std::array<std::string_view, 7> kR = {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
constexpr std::array<std::string_view, 7> kF = {"#####", "#....", "#....", "####.", "#....", "#....", "#...."};
constexpr std::array<std::string_view, 7> kI = {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."};
constexpr std::array<std::string_view, 7> kD = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};

struct Canvas {
  Canvas(int w, int h, COLORREF fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  void Set(int x, int y, COLORREF c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[std::size_t(y) * width + x] = c;
  }
  void Frame(int thickness, COLORREF c) {
    for (int t = 0; t < thickness; ++t)
      for (int x = 0; x < width; ++x) {
        Set(x, t, c);
        Set(x, height - 1 - t, c);
      }
    for (int t = 0; t < thickness; ++t)
      for (int y = 0; y < height; ++y) {
        Set(t, y, c);
        Set(width - 1 - t, y, c);
      }
  }
  void Glyph(const std::array<std::string_view, 7>& rows, int left, int top, int scale, COLORREF c) {
    for (int r = 0; r < 7; ++r)
      for (int col = 0; col < 5; ++col)
        if (rows[r][col] == '#')
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) Set(left + col * scale + dx, top + r * scale + dy, c);
  }
  // A packed 24-bit DIB, bottom-up.
  std::vector<std::uint8_t> Dib() const {
    const std::size_t stride = plat::gdi::DibStride(width, 24);
    std::vector<std::uint8_t> out(sizeof(BITMAPINFOHEADER) + stride * height, 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(stride * height);
    std::memcpy(out.data(), &h, sizeof h);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = out.data() + sizeof h + stride * std::size_t(height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const COLORREF c = pixels[std::size_t(y) * width + x];
        row[3 * x] = GetBValue(c);
        row[3 * x + 1] = GetGValue(c);
        row[3 * x + 2] = GetRValue(c);
      }
    }
    return out;
  }
  int width, height;
  std::vector<COLORREF> pixels;
};

// The tag picture: "RFID" on the band colour of tag fields.
Canvas TagPicture(COLORREF background, COLORREF ink) {
  Canvas c(64, 32, background);
  c.Frame(2, ink);
  const int scale = 2, left = (64 - (4 * 6 * scale - scale)) / 2, top = (32 - 7 * scale) / 2;
  int x = left;
  for (const auto* g : {&kR, &kF, &kI, &kD}) {
    c.Glyph(*g, x, top, scale, ink);
    x += 6 * scale;
  }
  return c;
}

// The stand-in for a picture that cannot be shown: a framed, crossed square.
Canvas PlaceholderPicture() {
  const COLORREF grey = RGB(128, 128, 128);
  Canvas c(32, 32, RGB(255, 255, 255));
  c.Frame(1, grey);
  for (int i = 0; i < 32; ++i) {
    c.Set(i, i, grey);
    c.Set(31 - i, i, grey);
  }
  return c;
}

HBITMAP ToBitmap(const Canvas& canvas) {
  HDC dc = GetDC(nullptr);
  const std::vector<std::uint8_t> dib = canvas.Dib();
  HBITMAP bitmap = plat::gdi::CreateBitmapFromPackedDib(dc, dib.data(), dib.size());
  ReleaseDC(nullptr, dc);
  return bitmap;
}

}  // namespace

std::unique_ptr<plat::Module> BindTagMerge(CWorkspace& ws, const std::filesystem::path& moduleFolder) {
  ws.SetTagMergeVariableData(nullptr);
  const std::filesystem::path file = moduleFolder / plat::ModuleFileName(kTagMergeModule);
  if (!std::filesystem::exists(file)) return nullptr;
  std::string error;
  std::unique_ptr<plat::Module> module = plat::Module::Open(file, &error);
  if (!module) {
    plat::Trace("LabelEngine", "the tag-data merge module did not load: " + error);
    return nullptr;
  }
  auto entry = module->Get<CWorkspace::TagMergeFunction>(kTagMergeEntry);
  if (!entry) return nullptr;  // unloaded again
  ws.SetTagMergeVariableData(entry);
  return module;
}

void UnbindTagMerge(CWorkspace& ws, std::unique_ptr<plat::Module>& module) {
  ws.SetTagMergeVariableData(nullptr);
  module.reset();
}

void LoadSharedPictures(CWorkspace& ws) {
  ws.SetSharedBitmap(CWorkspace::kBitmapRfid, ToBitmap(TagPicture(RGB(252, 182, 200), RGB(128, 0, 48))));
  ws.SetSharedBitmap(CWorkspace::kBitmapRfidGray, ToBitmap(TagPicture(RGB(192, 192, 192), RGB(96, 96, 96))));
  ws.SetSharedBitmap(CWorkspace::kBitmapPlaceholder, ToBitmap(PlaceholderPicture()));
}

void DeleteSharedPictures(CWorkspace& ws) {
  for (int i = 0; i < CWorkspace::kSharedBitmaps; ++i) ws.SetSharedBitmap(i, nullptr);
}

void CreateDefaultFixedFont(CWorkspace& ws) {
  ws.SetDefaultFixedFont(CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Courier New"));
}

void RegisterFieldTypes() {
  RegisterTextFieldTypes();
  RegisterLinearBarcodeFields();
  RegisterDatamatrixField();
  RegisterQRCodeField();
  RegisterPdf417Field();
  RegisterMaxiCodeField();
  RegisterShapeFieldTypes();
  RegisterMultiLineTextFieldType();
  RegisterGraphicFieldType();
  RegisterMagStripeFieldType();
  RegisterRfidFieldType();
  RegisterRtfTextFieldType();
  RegisterCodablockFieldType();
}

}  // namespace guiless
