// What the engine's graphics classes ask of the label that owns them. The label implements
// it; tests use a small fake. Kept apart so the graphics code does not need the label model.
#pragma once
#include <filesystem>
#include <string>

#include "platform/gdi/GdiTypes.h"

class IGraphicsLabel {
 public:
  virtual ~IGraphicsLabel() = default;
  // What the graphics code asks of the label's printer, by name (the label knows its
  // driver's sub-codes); 0 without a driver.
  enum class PrinterQuery { ScreenResolution, ColourPrinter, CopyBitmaps };
  virtual long AskPrinter(PrinterQuery query) = 0;
  virtual COLORREF PaperColor() = 0;  // 0 when none is set
  virtual bool RgbColorFlag() = 0;
  virtual COLORREF MakeColorVisibleIfSameAsPaperColor(COLORREF c) = 0;
  virtual std::filesystem::path ModuleFolder() = 0;    // where dither and JpegIO live
  virtual std::filesystem::path GraphicsFolder() = 0;  // relative picture names start here
  virtual void DisplayErrorMessage(const std::u16string& text) = 0;
  // Label width and height in tenths of a millimetre, and the conversion to printer dots.
  virtual SIZE LabelSize() = 0;
  virtual SIZE ActualToPrinter(SIZE actual) = 0;
  // `AllowFontCharsets` of the set-up data.
  virtual bool AllowFontCharsets() = 0;
};
