// The screen font a driver makes for the designer's view of a printer font (the engine's
// `IO_FieldFont`), read back as its LOGFONT, and the face it names.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/printing/driver/Printer.h"
#include "platform/gdi/Gdi.h"

namespace testsupport {

inline LOGFONTW ScreenFontOf(CPrinter& printer, int font, int widthCode, int heightCode, int style, int rotation,
                             int spacing) {
  LOGFONTW lf{};
  auto handle = reinterpret_cast<HFONT>(printer.IO_FieldFont(0, u"", font, widthCode, heightCode, style, rotation, spacing));
  EXPECT_TRUE(handle);
  if (handle) {
    EXPECT_GT(GetObject(handle, sizeof lf, &lf), 0);
    DeleteObject(handle);
  }
  return lf;
}

inline std::u16string FaceOf(const LOGFONTW& lf) { return reinterpret_cast<const char16_t*>(lf.lfFaceName); }

}  // namespace testsupport
