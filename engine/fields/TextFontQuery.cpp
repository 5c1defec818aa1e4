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
  int charset = tt.GetCharSetFromName(name);
  if (name.find(u"OCR") != std::u16string::npos || name.find(u"dings") != std::u16string::npos) charset = 1;
  if (name.starts_with(u"::")) name = name.size() > 4 ? name.substr(4) : std::u16string();
  label->GetPrinterName(nullptr, subcode::Charset, charset);
  std::u16string request = name;
  request += char16_t(0);
  request += font.inverse;
  request += char16_t(font.style & 0xFF);
  request += char16_t((font.style >> 8) & 0xFF);
  request += char16_t(0);
  return label->GetPrinterName(request.data(), subcode::TrueTypeFont, static_cast<int>(asking));
}

}  // namespace textfont
