// The spooler driver module: its operations on the driver frame.
#include <string>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/shared/DriverModule.h"

namespace {

bool gNbsModel = false;

void Opened(WinSession& s) { s.state->nbsModel = s.state->settings.nbs = gNbsModel; }

void CleanUp(PRNIO_SESSION* s) {
  WinState& z = State(s);
  WinEndJob(z);
  WinDropParamsPage(z);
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

int Attach(const std::filesystem::path& file);
void Detach();

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &WinStartPrintLabel},
    {PRNIO_NextLabel, &WinNextLabel},
    {PRNIO_EndPrintLabel, &WinEndPrintLabel},
    {PRNIO_pBitBlt, &WinBitBlt},
    {PRNIO_pBarCode, &WinBarcode},
    {PRNIO_pText, &WinText},
    {PRNIO_pRectangle, &WinRectangle},
    {PRNIO_pLine, &WinLine},
    {PRNIO_pCircle, &WinCircle},
    {PRNIO_ActualToPrinter, &CopyRect},
    {PRNIO_PrinterToActual, &CopyRect},
    {PRNIO_GetPrintOrigin, &WinPrintOrigin},
    {PRNIO_GetBarCodeWidth, &WinBarcodeWidth},
    {PRNIO_GetBarCodeHeight, &WinBarcodeHeight},
    {PRNIO_FieldCharStep, &WinFieldCharStep},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_FieldFont, &WinFieldFont},
    {PRNIO_PrinterEnumFonts, &WinEnumFonts},
};

constexpr DriverModuleDef<WinSession> kModule{
    .operations = kOperations,
    .usePrinterFunction = &UseWinPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .processDetach = &Detach,
};
using WinDriverModule = DriverModule<WinSession, kModule>;

int Attach(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  gNbsModel = WinModelDefaultsToNbs(name);
  WinDriverModule::BuiltinState().nbsModel = WinDriverModule::BuiltinState().settings.nbs = gNbsModel;
  return WinModelAccepted(name) ? 1 : 0;
}
void Detach() { WinEndJob(WinDriverModule::BuiltinState()); }

}  // namespace

OVN_DRIVER_MODULE(WinDriverModule::Ops())

// The size of a printer font in label units (width, height); exported by name.
OVN_EXPORT PrnWord GetPrinterFontSize(std::int32_t* out, int, int widthCode, int heightCode) {
  return drvframe::PrinterFontSizeEntry(
      out, [&](int* width, int* height) { WinPrinterFontSize(widthCode, heightCode, width, height); });
}
