// The engine's binding of the PDF417 plug-in StackedEnc: its one entry point and the
// symbol size the label and the fields ask for.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "modules/barcode/2DBarDll/StackedEnc/StackedEnc.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/module/Module.h"

class CPdf417 {
 public:
  virtual ~CPdf417() = default;
  // The module handle; null when the file is missing or lacks pdf417Draw.
  void* pdf_init(const std::filesystem::path& modulePath);
  void pdf_exit();
  int OkLoaded() const { return module_ != nullptr; }
  // Fills the record and lays the text out (as an ISO/IEC 15434 message of format "05"
  // with structured data) without a device; the symbol's size in dots, with 20 module
  // widths and 4 module heights more for the margin. 0 x 0 without module or when the
  // layout fails; answers 1 with a size.
  int ExCalcPdf417Size(POINT* size, int moduleWidth, int moduleHeight, int rows, int level, int fixedWidth,
                       int columns, std::u16string_view text, int structured, int margin, PDFData* record);
  int CalcPdf417Size(POINT* size, int moduleWidth, int moduleHeight, int rows, int level, int fixedWidth,
                     int columns, std::u16string_view text, int structured, int margin);
  // Lays the text out and, with a context, draws it at the record's x and y with the
  // context's brush: the encoder's answer, -4 without module, kPdfNotEncoded for text the
  // 8-bit path cannot carry.
  int DrawPdf417Code(HDC dc, PDFData* record, std::u16string_view text, int structured);
  // The data columns the encoder chooses for the record's settings; 0 without module or
  // symbol.
  int pdf_CalcNoColumns(std::u16string_view text, PDFData* record);
  // The bytes the encoder reads: the ANSI text with its own "~" doubled (the encoder's
  // escape), as an ISO/IEC 15434 message of format "05" with structured data, its RS, GS
  // and EOT the bytes themselves. False for a character outside the ANSI code page.
  static bool EncoderText(std::u16string_view text, int structured, std::string& out);

 private:
  std::unique_ptr<plat::BoundModule> module_;
};
