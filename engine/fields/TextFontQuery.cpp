#include "engine/fields/TextFontQuery.h"

#include <array>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/label/model/Label.h"

namespace textfont {

int PrinterCanHandleTTfont(CLabel* label, const FieldFont& font, AskingKind asking) {
  if (font.fontId != 0) return 1;
  if (!label) return 0;
  CTTfont tt(label, nullptr);
  // the request in a room of its own for the faces fields hold, made only for a longer one
  std::array<char16_t, 128> room;
  std::u16string longer;
  char16_t* request = room.data();
  if (font.ttName.size() + CTTfont::kRequestTail > room.size()) {
    longer.resize(font.ttName.size() + CTTfont::kRequestTail);
    request = longer.data();
  }
  int charset = 0;
  tt.WriteDriverFontRequest(font.ttName, font.inverse, font.style, request, charset);
  label->GetPrinterName(nullptr, subcode::Charset, charset);
  return label->GetPrinterName(request, subcode::TrueTypeFont, static_cast<int>(asking));
}

}  // namespace textfont
