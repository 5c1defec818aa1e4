// The rich-text field over the property text that label files, the clipboard and requests
// carry for it: any bytes end in a result code, and the text the field then holds is drawn
// however deep its groups nest.
#include <cstdint>
#include <string>

#include "engine/core/hostif/GuiIf.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Owned.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterRtfTextFieldType(), true);
  (void)registered;
  // the reader walks a text that ends in a NUL, as a file's or a request's block does
  const std::string block(reinterpret_cast<const char*>(data), size);
  CLabel label(new CGuiIf(), nullptr, nullptr, nullptr);
  CFldRtfText field(&label);
  if (field.SetFieldDescriptionFromText(block.c_str()) == 1) {
    const plat::gdi::OwnedBitmap picture(field.MakeRtfBitmap(1.0f));
  }
  return 0;
}
