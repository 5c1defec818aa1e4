// The ZPL driver module: its operations on the driver frame.
#include <cstring>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"

namespace {

// A session answers as the model its jobs print with from the start: the default model
// until a parameter text names another, so that what is sized before the first job is
// what that job prints.
void Opened(ZplSession& s) { ApplyZplModel(*s.state, &s.base); }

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

int Attach(const std::filesystem::path& file);

// a model from the first, so that no call on the module's own session finds none, even one
// made after a start that failed
void BuiltinReady(ZplState& z) { ParseZplParams("", z.settings); }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &ZplStartPrintLabel},
    {PRNIO_NextLabel, &ZplNextLabel},
    {PRNIO_EndPrintLabel, &ZplEndPrintLabel},
    {PRNIO_pBarCode, &ZplBarcode},
    {PRNIO_pBitBlt, &ZplBitBlt},
    {PRNIO_pText, &ZplText},
    {PRNIO_pRectangle, &ZplRectangle},
    {PRNIO_pLine, &ZplLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &ToPrinter},
    {PRNIO_PrinterToActual, &ToActual},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &EnumFonts},
    {PRNIO_GetBarCodeWidth, &ZplBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &ZplBarcodeHeight},
    {PRNIO_FieldCharStep, &ZplFieldCharStep},
    {PRNIO_FieldFont, &ZplFieldFont},
};

constexpr DriverModuleDef<ZplSession> kModule{
    .operations = kOperations,
    .usePrinterFunction = &UseZplPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using ZplDriverModule = DriverModule<ZplSession, kModule>;

int Attach(const std::filesystem::path& file) {
  if (!ZplSetMode(file.filename().string())) return 0;
  // the module's own session takes the default model of the mode
  ParseZplParams("", ZplDriverModule::BuiltinState().settings);
  ApplyZplModel(ZplDriverModule::BuiltinState(), ZplDriverModule::Builtin());
  return 1;
}

}  // namespace

OVN_DRIVER_MODULE(ZplDriverModule::Ops())

// The size of a printer font in label units (width, height) on the module's own session.
// The engine does not use it; it is exported by name.
OVN_EXPORT PrnWord GetPrinterFontSize(std::int32_t* out, int font, int xValue, int yValue) {
  // the module's own session is set up once the module has started; a module that cannot
  // start answers nothing
  if (!plat::GuardEntry(drvframe::kEntryModule, "GetPrinterFontSize", 0, [] { return DriverFrameStart(); })) return 0;
  return drvframe::PrinterFontSizeEntry(out, [&](int* width, int* height) {
    ZplPrinterFontSize(ZplDriverModule::Builtin(), font, xValue, yValue, width, height);
  });
}
