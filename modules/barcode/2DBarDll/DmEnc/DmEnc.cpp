// Entry points over the encoder. The settings the interface keeps between calls (mode,
// forced size, enumeration cursor, BMP reader) sit behind one lock; every encoding works on
// its own symbol, so several threads may encode at once.
#include "modules/barcode/2DBarDll/DmEnc/DmEnc.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "modules/barcode/2DBarDll/DmEnc/DmBuild.h"
#include "modules/barcode/2DBarDll/DmEnc/DmImage.h"
#include "modules/barcode/common/GdiBitmap.h"
#include "platform/gdi/FillRects.h"
#include "platform/module/EntryGuard.h"

namespace dm {
namespace {

constexpr const char* kModule = "DmEnc";

struct Settings {
  unsigned mode = kModeEcc200;
  int forcedRows = 0;
  int forcedColumns = 0;
};

struct ModuleState {
  std::mutex lock;
  Settings settings;
  int cursor = 0;
  std::vector<std::uint8_t> bmp;
  std::size_t bmpPos = 0;
  bool bmpHeld = false;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

Settings CurrentSettings() {
  std::lock_guard<std::mutex> g(State().lock);
  return State().settings;
}

std::string_view TextOf(const char* data) {
  if (!data) return {};
  // Bounded scan: a text longer than the module reads is refused as too long.
  const void* end = std::memchr(data, 0, kMaxTextLength + 2);
  return std::string_view(data, end ? std::size_t(static_cast<const char*>(end) - data) : kMaxTextLength + 1);
}

}  // namespace

int Encode(const char* data, Symbol& symbol) {
  const Settings s = CurrentSettings();
  return BuildSymbol(TextOf(data), s.mode, s.forcedRows, s.forcedColumns, symbol);
}

void UseEcc200() {
  std::lock_guard<std::mutex> g(State().lock);
  State().settings.mode = kModeEcc200;
}

}  // namespace dm

using namespace dm;

OVN_EXPORT int DataMatrix_Encode(const char* data, int rotation, int moduleWidth, int moduleHeight, int x, int y,
                                 HDC dc, HBRUSH brush) {
  return plat::GuardEntry(kModule, __func__, USER_INVALID_DATA, [&]() -> int {
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) return -1;
    Symbol symbol;
    const int rc = Encode(data, symbol);
    if (rc) return rc;
    if (dc) {
      HBRUSH b = brush ? brush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      // modules next to each other in the order they come (along a row, or down a column
      // when turned a quarter) joined into one rectangle, and all filled in one call
      std::vector<RECT> runs;
      runs.reserve(std::size_t(symbol.rows) * std::size_t(symbol.columns) / 2 + 1);
      PaintSymbol(symbol, rotation, moduleWidth, moduleHeight, x, y, [&runs](int l, int t, int r, int bottom) {
        if (!runs.empty()) {
          RECT& last = runs.back();
          if (last.top == t && last.bottom == bottom && (last.right == l || last.left == r)) {
            last.left = std::min<LONG>(last.left, l);
            last.right = std::max<LONG>(last.right, r);
            return;
          }
          if (last.left == l && last.right == r && (last.bottom == t || last.top == bottom)) {
            last.top = std::min<LONG>(last.top, t);
            last.bottom = std::max<LONG>(last.bottom, bottom);
            return;
          }
        }
        runs.push_back(RECT{l, t, r, bottom});
      });
      FillRects(dc, runs.data(), int(runs.size()), b);
    }
    return SUCCESS;
  });
}

OVN_EXPORT int DataMatrix_GetBitmapSize(const char* data, int moduleWidth, int moduleHeight, int* width, int* height) {
  return plat::GuardEntry(kModule, __func__, USER_INVALID_DATA, [&]() -> int {
    Symbol symbol;
    const int rc = Encode(data, symbol);
    if (rc) return rc;
    if (width) *width = moduleWidth * symbol.columns;
    if (height) *height = moduleHeight * symbol.rows;
    return SUCCESS;
  });
}

OVN_EXPORT int DataMatrix_EnumLegalRowsColumns(int restart, int* rows, int* columns) {
  std::lock_guard<std::mutex> g(State().lock);
  int& cursor = State().cursor;
  if (restart)
    cursor = 0;
  else if (cursor < kSizeCount)
    ++cursor;
  const bool ok = cursor < kSizeCount;
  if (rows) *rows = ok ? kSizes[std::size_t(cursor)].rows : 0;
  if (columns) *columns = ok ? kSizes[std::size_t(cursor)].columns : 0;
  return ok ? 1 : 0;
}

OVN_EXPORT int DataMatrix_ForceRowsColumns(int rows, int columns) {
  std::lock_guard<std::mutex> g(State().lock);
  Settings& s = State().settings;
  if (rows == 0 || columns == 0) {
    s.forcedRows = s.forcedColumns = 0;
    return rows == 0 && columns == 0 ? 1 : 0;
  }
  for (const SizeInfo& size : kSizes)
    if (size.rows == rows && size.columns == columns) {
      s.forcedRows = rows;
      s.forcedColumns = columns;
      return 1;
    }
  return 0;
}

OVN_EXPORT int DataMatrix_SetEccMode(unsigned mode) {
  if (mode > 13) return 0;
  std::lock_guard<std::mutex> g(State().lock);
  State().settings.mode = mode == 13 ? kModeEcc200 : mode;
  return 1;
}

OVN_EXPORT void DataMatrix_GetEC200Version(char* text, int* number) {
  static const char kVersion[] = "EC200 encoder Version 1.0 980326";
  if (text) std::memcpy(text, kVersion, sizeof kVersion);
  if (number) *number = 100;
}

OVN_EXPORT HBITMAP Datamatrix_DataToBitmap(const char* data, int moduleSize) {
  return plat::GuardEntry(kModule, __func__, HBITMAP{}, [&]() -> HBITMAP {
    UseEcc200();
    const auto bitmap = MakeBitmap(data, moduleSize);
    return bitmap ? ovnbar::ToGdiBitmap(*bitmap) : nullptr;
  });
}

OVN_EXPORT plat::HGLOBAL Datamatrix_DataToDib(const char* data, int moduleSize) {
  return plat::GuardEntry(kModule, __func__, plat::HGLOBAL{}, [&]() -> plat::HGLOBAL {
    UseEcc200();
    std::vector<std::uint8_t> dib;
    if (!MakeDibBytes(data, moduleSize, dib)) return nullptr;
    return ToGlobal(dib);
  });
}

OVN_EXPORT plat::HGLOBAL Datamatrix_DataToBmp(const char* data, int moduleSize) {
  return plat::GuardEntry(kModule, __func__, plat::HGLOBAL{}, [&]() -> plat::HGLOBAL {
    UseEcc200();
    std::vector<std::uint8_t> bmp;
    if (!MakeBmpBytes(data, moduleSize, bmp)) return nullptr;
    return ToGlobal(bmp);
  });
}

OVN_EXPORT int Datamatrix_DataToTempBmp(const char* data, int moduleSize) {
  return plat::GuardEntry(kModule, __func__, 0, [&]() -> int {
    UseEcc200();
    std::vector<std::uint8_t> bmp;
    if (!MakeBmpBytes(data, moduleSize, bmp)) return 0;
    return WriteTempBmp(bmp) ? 1 : 0;
  });
}

OVN_EXPORT int Datamatrix_Bmp_Init(const char* data, int moduleSize) {
  return plat::GuardEntry(kModule, __func__, 0, [&]() -> int {
    UseEcc200();
    std::vector<std::uint8_t> bmp;
    const bool ok = MakeBmpBytes(data, moduleSize, bmp);
    std::lock_guard<std::mutex> g(State().lock);
    State().bmp = ok ? std::move(bmp) : std::vector<std::uint8_t>{};
    State().bmpPos = 0;
    State().bmpHeld = ok;
    return ok ? int(State().bmp.size()) : 0;
  });
}

OVN_EXPORT int Datamatrix_Bmp_Next() {
  std::lock_guard<std::mutex> g(State().lock);
  ModuleState& s = State();
  if (!s.bmpHeld || s.bmpPos >= s.bmp.size()) return 0;
  return s.bmp[s.bmpPos++];
}

OVN_EXPORT int Datamatrix_Bmp_Exit() {
  std::lock_guard<std::mutex> g(State().lock);
  ModuleState& s = State();
  const bool held = s.bmpHeld;
  s.bmp.clear();
  s.bmp.shrink_to_fit();
  s.bmpPos = 0;
  s.bmpHeld = false;
  return held ? 1 : 0;
}
