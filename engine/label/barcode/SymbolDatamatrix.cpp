/*
 * Turns label data into single-byte text for a bound encoder module and has it drawn on a device
 * context or measured in printer dots. DatamatrixInit has to succeed first; without a module
 * drawing answers -1, sizing 0, and the list of sizes is empty. Drawing and sizing use the same
 * check and the same conversion, so both hand the encoder the same text. Forced size and ECC mode
 * live inside the module, so one lock spans setting them and the call that relies on them.
 */
#include "engine/label/barcode/SymbolDatamatrix.h"

#include <algorithm>
#include <utility>

#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/util/EngineText.h"
#include "engine/label/model/Label.h"

namespace {
// The values index module_->symbols and follow the order of the names in DatamatrixInit;
// reordering one side alone would call an entry through the wrong function type.
enum DmEntry { kEncode, kGetBitmapSize, kEnumLegalRowsColumns, kForceRowsColumns, kSetEccMode };
using SymbolDatamatrixEncode = int (*)(const char*, int, int, int, int, int, HDC, HBRUSH);
using GetBitmapSize = int (*)(const char*, int, int, int*, int*);
using EnumLegalRowsColumns = int (*)(int, int*, int*);
using ForceRowsColumns = int (*)(int, int);
using SetEccMode = int (*)(unsigned);

constexpr std::size_t kMaxDataChars = 3120;
constexpr char16_t kKeyboardFnc1 = 0xAA;
constexpr char kFnc1Prefix = 'Z';
}  // namespace

void* CDatamatrix::DatamatrixInit(const std::filesystem::path& modulePath) {
  Forget();
  module_ = symbols::BindModule(modulePath, {"DataMatrix_Encode", "DataMatrix_GetBitmapSize",
                                             "DataMatrix_EnumLegalRowsColumns", "DataMatrix_ForceRowsColumns",
                                             "DataMatrix_SetEccMode"});
  return module_ ? module_->module.get() : nullptr;
}

void CDatamatrix::DatamatrixExit() {
  Forget();
  module_.reset();
}

void CDatamatrix::Forget() {
  std::lock_guard<std::mutex> hold(lock_);
  sized_.Clear();
}

std::string CDatamatrix::CopyUnicodeToMultibyteHandleKeyboardFnc1(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    // One character becomes two here, so the result can outgrow the input. The other branch drops
    // the high byte: U+0141 would come out as "A", which is why drawing and sizing ask
    // EncoderTakes first.
    if (c == kKeyboardFnc1)
      out += "~1";
    else
      out += static_cast<char>(c & 0xFF);
  }
  return out;
}

std::string CDatamatrix::EncoderText(std::u16string_view data, int structured, int fnc1,
                                     std::u16string_view agencyCode) {
  std::u16string text(data);
  // The prefix goes in before the ISO 15434 step, so it is part of the text that step receives.
  // Data already starting with "~1" gets no second one; empty data becomes "~1".
  if (fnc1 == kFnc1Prefix && text.compare(0, 2, u"~1") != 0) text.insert(0, u"~1");
  if (structured) text = ovn::BuildIso15434Message(text, agencyCode);
  return CopyUnicodeToMultibyteHandleKeyboardFnc1(text);
}

bool CDatamatrix::EncoderTakes(std::u16string_view data) {
  return data.size() <= kMaxDataChars && std::all_of(data.begin(), data.end(), [](char16_t c) { return c <= 0xFF; });
}

int CDatamatrix::DatamatrixDrawCodeEx(HDC dc, int rotation, int moduleWidth, int moduleHeight, int x, int y,
                                      int symbolType, int rows, int columns, std::u16string_view data, int structured,
                                      int fnc1, std::u16string_view agencyCode) {
  if (!module_ || !EncoderTakes(data)) return -1;
  const std::string text = EncoderText(data, structured, fnc1, agencyCode);
  std::lock_guard<std::mutex> hold(lock_);
  reinterpret_cast<ForceRowsColumns>(module_->symbols[kForceRowsColumns])(rows, columns);
  reinterpret_cast<SetEccMode>(module_->symbols[kSetEccMode])(static_cast<unsigned>(symbolType));
  return reinterpret_cast<SymbolDatamatrixEncode>(module_->symbols[kEncode])(text.c_str(), rotation, moduleWidth,
                                                                             moduleHeight, x, y, dc, nullptr) == 0
             ? 0
             : -1;
}

std::vector<std::pair<int, int>> CDatamatrix::LegalColumnsRows() {
  std::vector<std::pair<int, int>> sizes;
  if (!module_) return sizes;
  std::lock_guard<std::mutex> hold(lock_);
  const auto next = reinterpret_cast<EnumLegalRowsColumns>(module_->symbols[kEnumLegalRowsColumns]);
  int rows = 0, columns = 0;
  // The first call passes 1 to start the list over, later ones 0 to go on, until the module
  // answers 0. Columns are stored first: 8 rows by 18 columns gives (18, 8).
  for (int restart = 1; next(restart, &rows, &columns); restart = 0) sizes.emplace_back(columns, rows);
  return sizes;
}

void CDatamatrix::dmConvertFromPrinterPixelsToMM10(CLabel* label, POINT* point) {
  if (label) label->ConvertXYfromPixelToMM10(point);
}

int CDatamatrix::DatamatrixCalcSizeEx(POINT* size, int rotation, int moduleWidth, int moduleHeight, int symbolType,
                                      int rows, int columns, std::u16string_view data, int structured, int fnc1,
                                      std::u16string_view agencyCode, int addQuietZone, int convert, CLabel* label) {
  if (size) *size = POINT{0, 0};
  if (!module_ || !size || !EncoderTakes(data)) return 0;
  const std::string text = EncoderText(data, structured, fnc1, agencyCode);
  int width = 0, height = 0;
  {
    // the encoder's answer depends on these settings and the text alone
    std::string key;
    // Five integers of fixed width precede the text, so two different requests cannot form the
    // same key. Rotation, quiet zone and unit stay out because they are applied after the
    // encoder's answer; a turned symbol reuses the entry of the upright one.
    for (int setting : {moduleWidth, moduleHeight, rows, columns, symbolType})
      key.append(reinterpret_cast<const char*>(&setting), sizeof setting);
    key += text;
    std::lock_guard<std::mutex> hold(lock_);
    // the module is left set as the sizing leaves it, whether asked or not; a setting it
    // refuses leaves its earlier one, and the answer is the module's own
    const bool set = reinterpret_cast<ForceRowsColumns>(module_->symbols[kForceRowsColumns])(rows, columns) != 0;
    const bool mode = reinterpret_cast<SetEccMode>(module_->symbols[kSetEccMode])(static_cast<unsigned>(symbolType)) != 0;
    const Sized* kept = set && mode ? sized_.Find(key) : nullptr;
    Sized asked;
    if (!kept) {
      asked.ok = reinterpret_cast<GetBitmapSize>(module_->symbols[kGetBitmapSize])(text.c_str(), moduleWidth,
                                                                                   moduleHeight, &asked.width,
                                                                                   &asked.height) == 0;
      // A refusal is kept like a size, so the same text is not sent again. The pointer may lead
      // into sized_, where a later Keep can overwrite it, so width and height are copied out while
      // the lock is held.
      kept = set && mode ? &sized_.Keep(std::move(key), asked) : &asked;
    }
    if (!kept->ok) return 0;
    width = kept->width;
    height = kept->height;
  }
  int mw = moduleWidth, mh = moduleHeight;
  // The module's sides turn with the picture, so the quiet zone stays right for modules that are
  // not square. A 40 x 20 picture of 2 x 3 modules at 90 degrees becomes 20 x 40 with 3 x 2
  // modules, and 32 x 48 with the quiet zone.
  if (rotation == 90 || rotation == 270) {
    std::swap(width, height);
    std::swap(mw, mh);
  }
  if (addQuietZone) {
    width += 4 * mw;
    height += 4 * mh;
  }
  POINT p{width, height};
  if (convert) dmConvertFromPrinterPixelsToMM10(label, &p);
  *size = p;
  return 1;
}
