/*
 * Measures and draws PDF417 symbols through one module function that works on a PDFData record:
 * settings go in, the layout comes back in the same record. The size and column queries call
 * DrawPdf417Code with a null context, so they share its text conversion and layout with real
 * drawing. Results in the record are read only after a non-negative answer.
 */
#include "engine/label/barcode/SymbolPdf417.h"

#include <string>

#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/util/EngineText.h"
#include "platform/text/Codepage.h"

namespace {
using Pdf417Draw = int (*)(HDC, PDFData*, const char*, int);
constexpr int kMarginModules = 20;
constexpr int kMarginRows = 4;
constexpr int kNoModule = -4;
}  // namespace

bool CPdf417::EncoderText(std::u16string_view text, int structured, std::string& out) {
  out.clear();
  const std::u16string content =
      structured ? ovn::TildeToControls(ovn::BuildIso15434Message(text, u"05")) : std::u16string(text);
  std::string narrow;
  if (!barcheck::Narrow(content, barcheck::Context{}, narrow)) return false;
  out.reserve(narrow.size());
  // Doubling comes last, after TildeToControls has seen the single tildes of structured data; done
  // earlier, it would change what that step reads. "A~B" leaves as "A~~B".
  for (char c : narrow) {
    out += c;
    if (c == '~') out += '~';
  }
  return true;
}

int CPdf417::DrawPdf417Code(HDC dc, PDFData* record, std::u16string_view text, int structured) {
  if (!module_) return kNoModule;
  if (!record) return kPdfBadRecord;
  std::string bytes;
  if (!EncoderText(text, structured, bytes)) return kPdfNotEncoded;
  return reinterpret_cast<Pdf417Draw>(module_->symbols[0])(dc, record, bytes.c_str(), static_cast<int>(bytes.size()));
}

int CPdf417::pdf_CalcNoColumns(std::u16string_view text, PDFData* record) {
  if (!module_ || !record) return 0;
  // Overwrites the check setting in the caller's own record, and the change remains after the
  // call.
  record->check = kPdfDataCheck;
  if (DrawPdf417Code(nullptr, record, text, 0) < 0) return 0;
  return record->columns;
}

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
  // The record has just been cleared, so nothing the caller stored in it survives. These fields
  // are 16 bits wide, so arguments must lie between -32768 and 32767 to arrive unchanged.
  record->moduleWidth = static_cast<std::int16_t>(moduleWidth);
  record->moduleHeight = static_cast<std::int16_t>(moduleHeight);
  record->rows = static_cast<std::int16_t>(rows);
  record->level = static_cast<std::int16_t>(level);
  record->columns = static_cast<std::int16_t>(columns);
  record->fixedWidth = fixedWidth ? 1 : 0;
  record->check = kPdfDataCheck;
  if (DrawPdf417Code(nullptr, record, text, structured) < 0) return 0;
  POINT p{record->width, record->height};
  // The margin is a total, not a width per side: modules 3 wide and 9 high add 60 and 36 dots. The
  // record itself keeps the size without it.
  if (margin) {
    p.x += kMarginModules * moduleWidth;
    p.y += kMarginRows * moduleHeight;
  }
  *size = p;
  return 1;
}

// For callers that need only the size: the record with the layout is local and dropped.
int CPdf417::CalcPdf417Size(POINT* size, int moduleWidth, int moduleHeight, int rows, int level, int fixedWidth,
                            int columns, std::u16string_view text, int structured, int margin) {
  PDFData record{};
  return ExCalcPdf417Size(size, moduleWidth, moduleHeight, rows, level, fixedWidth, columns, text, structured, margin,
                          &record);
}
