#include "engine/fields/TextFontQuery.h"

#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/label/model/Label.h"

namespace textfont {

int PrinterCanHandleTTfont(CLabel* label, const FieldFont& font, AskingKind asking) {
  if (font.fontId != 0) return 1;
  if (!label) return 0;
  std::u16string name(font.ttName);
  CTTfont tt(label, nullptr);
  std::u16string request;
  label->GetPrinterName(nullptr, subcode::Charset, tt.DriverFontRequest(name, font.inverse, font.style, request));
  return label->GetPrinterName(request.data(), subcode::TrueTypeFont, static_cast<int>(asking));
}

}  // namespace textfont
