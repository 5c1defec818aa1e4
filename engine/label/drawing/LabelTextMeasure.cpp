// Text runs measured for the fields: by the driver for its own fonts, else by the engine
// with TrueType fonts, cut at the inline style codes. Also the driver's say on scalable
// sizes and the few queries the label makes on the driver's own window.
#include <algorithm>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/label/drawing/InlineStyles.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

namespace {
constexpr std::size_t kLabelTextMeasurePartChars = 16383;

bool Scalable(short size) { return (size & 0x4000) != 0; }
}  // namespace

void CLabel::RemoveCRLFfromString(char16_t* out, const char16_t* in) {
  if (!out || !in) return;
  std::size_t n = 0;
  // in place, what stands before the first line break stays as it is (every print of a
  // text field asks this of its content; most have none): one test for a character above CR
  if (out == in)
    while (in[n] > u'\r' || (in[n] && in[n] != u'\r' && in[n] != u'\n')) ++n;
  for (in += n; *in; ++in)
    if (*in != u'\r' && *in != u'\n') out[n++] = *in;
  out[n] = 0;
}

void CLabel::myFieldCharStep(HDC dc, int font, int height, int width, int style, POINT* size, const char16_t* text,
                             int spacing, int fontPage) {
  const LabelPrinter host = LoadedPrinter();
  if (!host || !size) return;
  host.FieldCharStep(reinterpret_cast<std::intptr_t>(dc), (font | (fontPage << 8)) & 0xFFFF, width, height, style,
                         size, text, spacing);
}

void CLabel::textFieldCharStep(HDC dc, int font, int height, int width, int style, POINT* size, const char16_t* text,
                               int spacing, int rotation, const char16_t* trueTypeName, int removeLineBreaks, int f,
                               int g, int h) {
  if (!size) return;
  *size = POINT{0, 0};
  if (!text) return;
  // the text as it stands unless it has line breaks to remove
  std::u16string_view run(text);
  std::u16string withoutBreaks;
  const char16_t* plain = text;
  if (removeLineBreaks && run.find_first_of(u"\r\n") != std::u16string_view::npos) {
    withoutBreaks.assign(run);
    std::erase_if(withoutBreaks, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    run = withoutBreaks;
    plain = withoutBreaks.c_str();
  }

  if (font == 0) {
    std::u16string name = trueTypeName ? trueTypeName : u"";
    std::u16string request;
    Printer().Charset(ttFont_->DriverFontRequest(name, char16_t(f & 0xFF), style, request));
    const int answer = Printer().TrueTypeFont(request.data(), static_cast<int>(request.size()));
    if (answer == 0 || answer == 1) {
      ++paintBlocked_;
      auto measure = [&](std::u16string_view part, int partStyle, int partHeight, int partWidth) {
        SIZE one{0, 0};
        ttFont_->ttFieldCharStep(dc, name, static_cast<WORD>(partWidth), static_cast<WORD>(partHeight),
                                 static_cast<WORD>(partStyle), &one,
                                 part.substr(0, std::min(part.size(), kLabelTextMeasurePartChars)), spacing, rotation,
                                 g != 0);
        size->x += one.cx;
        size->y = std::max<LONG>(size->y, one.cy);
      };
      if (removeLineBreaks) {
        measure(run, style, height, width);
      } else {
        inlinestyle::State state = inlinestyle::FromStyle(style, height, width);
        inlinestyle::ForEachPart(run, state, [&](std::u16string_view part, const inlinestyle::State& s) {
          measure(part, s.Style(style), s.height, s.width);
        });
      }
      --paintBlocked_;
      return;
    }
  }
  Printer().Rotation(rotation);
  myFieldCharStep(dc, font, height, width, style, size, plain, spacing, h & 0xFF);
}

void CLabel::adjustTextSize(int font, short* width, short* height) {
  if (!width || !height || !font || !Scalable(*width) || !Scalable(*height)) return;
  std::int32_t block[5] = {*width, *height, font, *width, *height};
  if (Printer().AdjustSize(reinterpret_cast<std::intptr_t>(block))) {
    *width = static_cast<short>(block[0] & 0xFFFF);
    *height = static_cast<short>(block[1] & 0xFFFF);
  }
}

void CLabel::InitPrinterColorTable(int flag) {
  Printer().ColourBitmaps(flag == 0 ? 1 : 0);
  const unsigned char* table = nullptr;
  Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
}

int CLabel::LetPrinterHandleMouseClick(void* window, POINT point, int value) {
  void* windowWord = window;
  POINT* pointWord = &point;
  std::intptr_t block[5] = {value, reinterpret_cast<std::intptr_t>(&windowWord),
                            reinterpret_cast<std::intptr_t>(&pointWord), 0, 0};
  return Printer().MouseClick(reinterpret_cast<std::intptr_t>(block));
}

void CLabel::SizePrinterDriverWindow(unsigned long size) {
  if (!driverWindow_) return;
  std::int32_t block[5] = {1, static_cast<std::int32_t>(size), 0, 0, 0};
  Printer().WindowRequest(reinterpret_cast<std::intptr_t>(block));
}

void CLabel::RepaintPrinterDriverWindow() {
  if (!driverWindow_) return;
  std::int32_t block[5] = {2, 0, 0, 0, 0};
  Printer().WindowRequest(reinterpret_cast<std::intptr_t>(block));
}

int CLabel::ExtractVariableNameAndGlobalFlagFromVariableTypeAndName(char16_t* name, int& global,
                                                                   const char16_t* reference) {
  if (!reference) return 0;
  const std::u16string_view ref(reference);
  std::size_t at = ref.rfind(u':');
  if (at != std::u16string_view::npos) {
    global = 0;
  } else if ((at = ref.rfind(u';')) != std::u16string_view::npos) {
    global = 1;
  } else {
    return 0;
  }
  if (name) {
    const std::u16string_view rest = ref.substr(at + 1);
    std::copy(rest.begin(), rest.end(), name);
    name[rest.size()] = 0;
  }
  return 1;
}
