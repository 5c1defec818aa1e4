// The DPL driver module: its operations on the driver frame.
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/StateSession.h"

namespace {

DplState gBuiltinState;
DplSession gBuiltin{{nullptr, 0, 0, 0, nullptr, nullptr, 0, 100}, &gBuiltinState};

PRNIO_SESSION* Open() {
  DplSession* s = OpenStateSession<DplSession>();
  return s ? &s->base : nullptr;
}

void CleanUp(PRNIO_SESSION* s) {
  DplClosePort(s);
  SessionReleasePorts(s);
  DplDropParamsPage(State(s));
}

// The driver works in label units: rectangles pass unchanged.
PrnWord CopyRect(PRNIO_SESSION*, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const auto* in = FromPrnWord<const PrnRect>(a[1]);
  if (!out || !in) return 0;
  *out = *in;
  return 1;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) {
  DplState& z = State(s);
  DplReady(z);
  return z.derived.maxWidth;
}
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) {
  DplState& z = State(s);
  DplReady(z);
  return z.derived.maxLength;
}
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

DriverOps MakeOps() {
  DriverOps ops;
  ops.openSession = &Open;
  ops.closeSession = &CloseStateSession<DplSession, &CleanUp>;
  ops.operation[PRNIO_StartPrintLabel] = &DplStartPrintLabel;
  ops.operation[PRNIO_NextLabel] = &DplNextLabel;
  ops.operation[PRNIO_EndPrintLabel] = &DplEndPrintLabel;
  ops.operation[PRNIO_pBarCode] = &DplBarcode;
  ops.operation[PRNIO_pBitBlt] = &DplBitBlt;
  ops.operation[PRNIO_pText] = &DplText;
  ops.operation[PRNIO_pRectangle] = &DplRectangle;
  ops.operation[PRNIO_pLine] = &DplLine;
  ops.operation[PRNIO_pCircle] = &Circle;
  UseDplPrinterFunction(ops);
  ops.operation[PRNIO_ActualToPrinter] = &CopyRect;
  ops.operation[PRNIO_PrinterToActual] = &CopyRect;
  ops.operation[PRNIO_GetPrintMaxWidth] = &MaxWidth;
  ops.operation[PRNIO_GetPrintMaxHeight] = &MaxHeight;
  ops.operation[PRNIO_PrinterEnumFonts] = &DplEnumFonts;
  ops.operation[PRNIO_GetBarCodeWidth] = &DplBarcodeWidth;
  ops.operation[PRNIO_GetBarCodeHeight] = &DplBarcodeHeight;
  ops.operation[PRNIO_FieldCharStep] = &DplFieldCharStep;
  ops.operation[PRNIO_FieldFont] = &DplFieldFont;
  ops.processAttach = [](const std::filesystem::path& file) {
    return DplModuleNameAccepted(file.filename().string());
  };
  gBuiltinState.session = &gBuiltin.base;
  BindDriverOutput(&gBuiltinState.out, &gBuiltin.base);
  ops.builtinSession = &gBuiltin.base;
  return ops;
}

const DriverOps& DplOps() {
  static const DriverOps ops = MakeOps();
  return ops;
}

}  // namespace

OVN_DRIVER_MODULE(DplOps())

// The size of a printer font in label units (width, height) on the module's own session.
// The engine does not use it; it is exported by name.
OVN_EXPORT PrnWord GetPrinterFontSize(std::int32_t* out, int font, int xValue, int yValue) {
  return drvframe::PrinterFontSizeEntry(
      out, [&](int* width, int* height) { DplPrinterFontSize(gBuiltinState, font, xValue, yValue, width, height); });
}
