// The SLCS driver module: its operations on the driver frame.
#include <string>

#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/DriverModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/WinMath.h"

namespace {

// A session answers as the default settings until a parameter text names a model.
void Opened(BixSession& s) {
  s.state->entries.reserve(kBixMaxEntries);
  BixApply(*s.state, &s.base);
}
void BuiltinReady(BixState& z) { BixApply(z, nullptr); }

void CleanUp(PRNIO_SESSION* s) {
  BixClosePort(s);
  SessionReleasePorts(s);
  BixDropParamsPage(State(s));
}

PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  const BixState& z = State(s);
  const PrnRect in = *FromPrnWord<const PrnRect>(a[1]);
  auto* out = FromPrnWord<PrnRect>(a[0]);
  out->left = z.Dots(in.left);
  out->top = z.Dots(in.top);
  out->right = out->left + z.Dots(in.right - in.left);
  out->bottom = out->top + z.Dots(in.bottom - in.top);
  return 1;
}

PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  const BixState& z = State(s);
  const PrnRect in = *FromPrnWord<const PrnRect>(a[1]);
  auto* out = FromPrnWord<PrnRect>(a[0]);
  out->left = z.Units(in.left);
  out->top = z.Units(in.top);
  out->right = out->left + z.Units(in.right - in.left);
  out->bottom = out->top + z.Units(in.bottom - in.top);
  return 1;
}

PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).settings.maxLength; }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }
PrnWord BarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  return PrnWord(SharedGetBarCodeWidth(s, int(a[0]), int(a[1]), int(a[2]), FromPrnWord<const char>(a[4])));
}

int Attach(const std::filesystem::path& file) { return ModuleFileIs(file, "DRVBIXOLON") ? 1 : 0; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_StartPrintLabel, &BixStartPrintLabel},
    {PRNIO_NextLabel, &BixNextLabel},
    {PRNIO_EndPrintLabel, &BixEndPrintLabel},
    {PRNIO_pBarCode, &BixBarcode},
    {PRNIO_pBitBlt, &BixBitBlt},
    {PRNIO_pText, &BixText},
    {PRNIO_pRectangle, &BixRectangle},
    {PRNIO_pLine, &BixLine},
    {PRNIO_pCircle, &Circle},
    {PRNIO_ActualToPrinter, &ToPrinter},
    {PRNIO_PrinterToActual, &ToActual},
    {PRNIO_GetPrintMaxWidth, &MaxWidth},
    {PRNIO_GetPrintMaxHeight, &MaxHeight},
    {PRNIO_PrinterEnumFonts, &BixEnumFonts},
    {PRNIO_GetBarCodeWidth, &BarcodeWidth},
    {PRNIO_GetBarCodeHeight, &BixBarcodeHeight},
    {PRNIO_FieldCharStep, &BixFieldCharStep},
    {PRNIO_FieldFont, &BixFieldFont},
    {PRNIO_GetPrintOrigin, &SharedGetPrintOrigin},
};

constexpr DriverModuleDef<BixSession> kModule{
    .operations = kOperations,
    .usePrinterFunction = &UseBixPrinterFunction,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .processAttach = &Attach,
    .builtinReady = &BuiltinReady,
};
using BixDriverModule = DriverModule<BixSession, kModule>;

}  // namespace

OVN_DRIVER_MODULE(BixDriverModule::Ops())

// The information dialog on the module's own session, for hosts that call it by name.
OVN_EXPORT PrnWord fnDriverInfo(void* parent) {
  return plat::GuardEntry(drvframe::kEntryModule, "fnDriverInfo", PrnWord{0}, [&]() -> PrnWord {
    if (!DriverFrameStart()) return 0;
    return BixInfoRequest(BixDriverModule::BuiltinState(), ToPrnWord(parent));
  });
}
