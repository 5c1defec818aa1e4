// The spooler driver module: its operations on the driver frame.
#include <new>

#include "PrinterDrivers/drvwindows/WinDriver.h"

namespace {

WinState gBuiltinState;
WinSession gBuiltin{{nullptr, 0, 0, 0, nullptr, nullptr, 0, 100}, &gBuiltinState};
bool gNbsModel = false;

PRNIO_SESSION* Open() {
  WinSession* s = AllocSession<WinSession>();
  if (!s) return nullptr;
  s->state = new (std::nothrow) WinState;
  if (!s->state) {
    FreeSessionRecord(&s->base);
    return nullptr;
  }
  s->state->session = &s->base;
  s->state->nbsModel = s->state->settings.nbs = gNbsModel;
  return &s->base;
}

PrnWord Close(PRNIO_SESSION* s) {
  if (!s) return 0;
  WinState& z = State(s);
  WinEndJob(z);
  WinDropParamsPage(z);
  delete reinterpret_cast<WinSession*>(s)->state;
  FreeSessionRecord(s);
  return 1;
}

// Positions and sizes cross the interface in label units.
PrnWord CopyRect(PRNIO_SESSION*, const PrnWord* a) {
  auto* out = FromPrnWord<RECT>(a[0]);
  const auto* in = FromPrnWord<const RECT>(a[1]);
  if (!out || !in) return 0;
  *out = *in;
  return 1;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) {
  WinState& z = State(s);
  WinReadPage(z);
  return z.pageWidth;
}
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) {
  WinState& z = State(s);
  WinReadPage(z);
  return z.pageHeight;
}

DriverOps MakeOps() {
  DriverOps ops;
  ops.openSession = &Open;
  ops.closeSession = &Close;
  ops.operation[PRNIO_StartPrintLabel] = &WinStartPrintLabel;
  ops.operation[PRNIO_NextLabel] = &WinNextLabel;
  ops.operation[PRNIO_EndPrintLabel] = &WinEndPrintLabel;
  ops.operation[PRNIO_pBitBlt] = &WinBitBlt;
  ops.operation[PRNIO_pBarCode] = &WinBarcode;
  ops.operation[PRNIO_pText] = &WinText;
  ops.operation[PRNIO_pRectangle] = &WinRectangle;
  ops.operation[PRNIO_pLine] = &WinLine;
  ops.operation[PRNIO_pCircle] = &WinCircle;
  UseWinPrinterFunction(ops);
  ops.operation[PRNIO_ActualToPrinter] = &CopyRect;
  ops.operation[PRNIO_PrinterToActual] = &CopyRect;
  ops.operation[PRNIO_GetPrintOrigin] = &WinPrintOrigin;
  ops.operation[PRNIO_GetBarCodeWidth] = &WinBarcodeWidth;
  ops.operation[PRNIO_GetBarCodeHeight] = &WinBarcodeHeight;
  ops.operation[PRNIO_FieldCharStep] = &WinFieldCharStep;
  ops.operation[PRNIO_GetPrintMaxWidth] = &MaxWidth;
  ops.operation[PRNIO_GetPrintMaxHeight] = &MaxHeight;
  ops.operation[PRNIO_FieldFont] = &WinFieldFont;
  ops.operation[PRNIO_PrinterEnumFonts] = &WinEnumFonts;
  ops.processAttach = [](const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    gNbsModel = WinModelDefaultsToNbs(name);
    gBuiltinState.nbsModel = gBuiltinState.settings.nbs = gNbsModel;
    return WinModelAccepted(name) ? 1 : 0;
  };
  ops.processDetach = [] { WinEndJob(gBuiltinState); };
  gBuiltinState.session = &gBuiltin.base;
  ops.builtinSession = &gBuiltin.base;
  return ops;
}

const DriverOps& WinOps() {
  static const DriverOps ops = MakeOps();
  return ops;
}

}  // namespace

OVN_DRIVER_MODULE(WinOps())

// The size of a printer font in label units (width, height); exported by name.
OVN_EXPORT PrnWord GetPrinterFontSize(std::int32_t* out, int, int widthCode, int heightCode) {
  return drvframe::PrinterFontSizeEntry(
      out, [&](int* width, int* height) { WinPrinterFontSize(widthCode, heightCode, width, height); });
}
