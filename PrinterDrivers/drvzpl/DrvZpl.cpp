// The ZPL driver module: its operations on the driver frame.
#include <cstring>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/StateSession.h"

namespace {
ZplState gBuiltinState;
ZplSession gBuiltin{{nullptr, 0, 0, 0, nullptr, nullptr, 0, 100}, &gBuiltinState};
}  // namespace

namespace {

// A session answers as the model its jobs print with from the start: the default model
// until a parameter text names another, so that what is sized before the first job is
// what that job prints.
PRNIO_SESSION* Open() {
  ZplSession* s = OpenStateSession<ZplSession>();
  if (!s) return nullptr;
  ApplyZplModel(*s->state, &s->base);
  return &s->base;
}

void CleanUp(PRNIO_SESSION* s) {
  ZplClosePort(s);
  SessionReleasePorts(s);
  ZplDropParamsPage(State(s));
}

// Left and top convert alone; the width and height keep their own conversion.
PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  const PrnRect in = *FromPrnWord<const PrnRect>(a[1]);
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const ZplScale x = ZplDotsScaleX(s), y = ZplDotsScaleY(s);
  out->left = x.ToDots(in.left);
  out->top = y.ToDots(in.top);
  out->right = out->left + x.ToDots(in.right - in.left);
  out->bottom = out->top + y.ToDots(in.bottom - in.top);
  return 1;
}

PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  const PrnRect in = *FromPrnWord<const PrnRect>(a[1]);
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const ZplScale x = ZplDotsScaleX(s), y = ZplDotsScaleY(s);
  out->left = x.ToUnits(in.left);
  out->top = y.ToUnits(in.top);
  out->right = out->left + x.ToUnits(in.right - in.left);
  out->bottom = out->top + y.ToUnits(in.bottom - in.top);
  return 1;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).maxLength; }

// Value 0 starts at the first font; each call names the next one and returns its number.
PrnWord EnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  const ZplState& z = State(s);
  const auto fonts = ZplFontTable(ZplInkjetMode() ? 4 : z.settings.model->col[ZPL_FontTable]);
  const int first = ZplInkjetMode() ? kZplScalableFont : kZplFirstFont;
  const int number = a[1] == 0 ? first : int(a[1]) + 1;
  if (number < first || number > kZplScalableFont) return 0;
  const ZplPrinterFont& font = fonts[std::size_t(number - first)];
  if (char* buffer = FromPrnWord<char>(a[0])) std::memcpy(buffer, font.name, std::strlen(font.name) + 1);
  return number;
}

PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

DriverOps MakeOps() {
  DriverOps ops;
  ops.openSession = &Open;
  ops.closeSession = &CloseStateSession<ZplSession, &CleanUp>;
  ops.operation[PRNIO_StartPrintLabel] = &ZplStartPrintLabel;
  ops.operation[PRNIO_NextLabel] = &ZplNextLabel;
  ops.operation[PRNIO_EndPrintLabel] = &ZplEndPrintLabel;
  ops.operation[PRNIO_pBarCode] = &ZplBarcode;
  ops.operation[PRNIO_pBitBlt] = &ZplBitBlt;
  ops.operation[PRNIO_pText] = &ZplText;
  ops.operation[PRNIO_pRectangle] = &ZplRectangle;
  ops.operation[PRNIO_pLine] = &ZplLine;
  ops.operation[PRNIO_pCircle] = &Circle;
  UseZplPrinterFunction(ops);
  ops.operation[PRNIO_ActualToPrinter] = &ToPrinter;
  ops.operation[PRNIO_PrinterToActual] = &ToActual;
  ops.operation[PRNIO_GetPrintMaxWidth] = &MaxWidth;
  ops.operation[PRNIO_GetPrintMaxHeight] = &MaxHeight;
  ops.operation[PRNIO_PrinterEnumFonts] = &EnumFonts;
  ops.operation[PRNIO_GetBarCodeWidth] = &ZplBarcodeWidth;
  ops.operation[PRNIO_GetBarCodeHeight] = &ZplBarcodeHeight;
  ops.operation[PRNIO_FieldCharStep] = &ZplFieldCharStep;
  ops.operation[PRNIO_FieldFont] = &ZplFieldFont;
  ops.processAttach = [](const std::filesystem::path& file) {
    if (!ZplSetMode(file.filename().string())) return 0;
    // the module's own session takes the default model of the mode
    ParseZplParams("", gBuiltinState.settings);
    ApplyZplModel(gBuiltinState, &gBuiltin.base);
    return 1;
  };
  // a model from the first, so that no call on the module's own session finds none, even
  // one made after a start that failed
  ParseZplParams("", gBuiltinState.settings);
  gBuiltinState.session = &gBuiltin.base;
  BindDriverOutput(&gBuiltinState.out, &gBuiltin.base);
  ops.builtinSession = &gBuiltin.base;
  return ops;
}

const DriverOps& ZplOps() {
  static const DriverOps ops = MakeOps();
  return ops;
}

}  // namespace

OVN_DRIVER_MODULE(ZplOps())

// The size of a printer font in label units (width, height) on the module's own session.
// The engine does not use it; it is exported by name.
OVN_EXPORT PrnWord GetPrinterFontSize(std::int32_t* out, int font, int xValue, int yValue) {
  // the module's own session is set up once the module has started; a module that cannot
  // start answers nothing
  if (!plat::GuardEntry(drvframe::kEntryModule, "GetPrinterFontSize", 0, [] { return DriverFrameStart(); })) return 0;
  return drvframe::PrinterFontSizeEntry(
      out, [&](int* width, int* height) { ZplPrinterFontSize(&gBuiltin.base, font, xValue, yValue, width, height); });
}
