#include "engine/label/barcode/SymbolPdf417.h"

#include <string>

#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/util/EngineText.h"
#include "platform/text/Codepage.h"

namespace {
using Pdf417Draw = int (*)(HDC, PDFData*, const char*, int);
constexpr int kMarginModules = 20;
constexpr int kMarginRows = 4;
}  // namespace

void* CPdf417::pdf_init(const std::filesystem::path& modulePath) {
  module_ = symbols::BindModule(modulePath, {"pdf417Draw"});
  return module_ ? module_->module.get() : nullptr;
}

void CPdf417::pdf_exit() { module_.reset(); }

int CPdf417::ExCalcPdf417Size(POINT* size, int moduleWidth, int moduleHeight, int rows, int level, int fixedWidth,
                              int columns, std::u16string_view text, int structured, int margin, PDFData* record) {
  if (size) *size = POINT{0, 0};
  if (!module_ || !size || !record) return 0;
  *record = PDFData{};
  record->moduleWidth = static_cast<std::int16_t>(moduleWidth);
  record->moduleHeight = static_cast<std::int16_t>(moduleHeight);
  record->rows = static_cast<std::int16_t>(rows);
  record->level = static_cast<std::int16_t>(level);
  record->columns = static_cast<std::int16_t>(columns);
  record->fixedWidth = fixedWidth ? 1 : 0;
  record->check = kPdfDataCheck;
  const std::u16string content = structured ? ovn::BuildIso15434Message(text, u"05") : std::u16string(text);
  const std::string narrow = plat::Utf16ToAnsi(content);
  if (reinterpret_cast<Pdf417Draw>(module_->symbols[0])(nullptr, record, narrow.c_str(),
                                                         static_cast<int>(content.size())) < 0)
    return 0;
  POINT p{record->width, record->height};
  if (margin) {
    p.x += kMarginModules * moduleWidth;
    p.y += kMarginRows * moduleHeight;
  }
  *size = p;
  return 1;
}

int CPdf417::CalcPdf417Size(POINT* size, int moduleWidth, int moduleHeight, int rows, int level, int fixedWidth,
                            int columns, std::u16string_view text, int structured, int margin) {
  PDFData record{};
  return ExCalcPdf417Size(size, moduleWidth, moduleHeight, rows, level, fixedWidth, columns, text, structured, margin,
                          &record);
}
