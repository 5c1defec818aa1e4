// The RING driver module: its operations on the driver frame. The block entry answers a
// fixed 1 for the text and rectangle codes where the ordinal entries give the operation's
// own result; the end of a label and of a job answer whether it reached the printer whole
// on both, so that the engine learns of a label the printer did not get.
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/StateSession.h"

namespace {

RingState gBuiltinState;
RingSession gBuiltin{{nullptr, 0, 0, 0, nullptr, nullptr, 0, 118}, &gBuiltinState};

PRNIO_SESSION* Open() {
  RingSession* s = OpenStateSession<RingSession>(&RingPortWrite);
  if (!s) return nullptr;
  s->base.factor = s->state->opt.resolution;
  return &s->base;
}

// An open session holds no port: a job's port closes with the job, a kept one with sub-code
// 171. What a host left open is closed here rather than lost.
PrnWord Close(PRNIO_SESSION* s) {
  if (!s) return 1;
  RingState* z = reinterpret_cast<RingSession*>(s)->state;
  if (z) {
    RingCloseJobPort(*z);
    RingDeletePatternBrush(*z, 0);
    RingDropParamsPage(*z);
  }
  SessionReleasePorts(s);
  delete z;
  FreeSessionRecord(s);
  return 1;
}

template <PrnOperation kOperation>
PrnWord AnswerOne(PRNIO_SESSION* s, const PrnWord* a) {
  kOperation(s, a);
  return 1;
}

// Rectangles between label units and dots; the ordinal entries answer the bottom.
PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const auto* in = FromPrnWord<const PrnRect>(a[1]);
  if (!out || !in) return 0;
  RectActualToPrinter(s, out, in);
  return out->bottom;
}
PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const auto* in = FromPrnWord<const PrnRect>(a[1]);
  if (!out || !in) return 0;
  RectPrinterToActual(s, out, in);
  return out->bottom;
}
PrnWord MaxWidth(PRNIO_SESSION* s, const PrnWord*) { return State(s).opt.maxWidth; }
PrnWord MaxHeight(PRNIO_SESSION* s, const PrnWord*) { return State(s).opt.maxLength; }
PrnWord Circle(PRNIO_SESSION*, const PrnWord*) { return 0; }

int Attach(const std::filesystem::path& file) {
  if (!RingModuleNameAccepted(file.filename().string())) return 0;
  SetRingSettingsFolder(RingSetupFolderFor(file.parent_path()));
  return 1;
}

DriverOps MakeOps() {
  DriverOps ops;
  ops.openSession = &Open;
  ops.closeSession = &Close;
  ops.operation[PRNIO_StartPrintLabel] = &RingStartPrintLabel;
  ops.operation[PRNIO_NextLabel] = &RingNextLabel;
  ops.operation[PRNIO_EndPrintLabel] = &RingEndPrintLabel;
  ops.operation[PRNIO_pText] = &AnswerOne<RingText>;
  ops.ordinalOperation[PRNIO_pText] = &RingText;
  ops.operation[PRNIO_pBarCode] = &RingBarcode;
  ops.operation[PRNIO_pBitBlt] = &RingBitBlt;
  ops.operation[PRNIO_GetBarCodeWidth] = &RingBarcodeWidth;
  ops.operation[PRNIO_GetBarCodeHeight] = &RingBarcodeHeight;
  ops.operation[PRNIO_FieldCharStep] = &RingFieldCharStep;
  ops.operation[PRNIO_FieldFont] = &RingFieldFont;
  ops.operation[PRNIO_pRectangle] = &RingRectangle;
  ops.operation[PRNIO_pLine] = &RingLine;
  ops.operation[PRNIO_pCircle] = &Circle;
  UseRingPrinterFunction(ops);
  ops.operation[PRNIO_ActualToPrinter] = &AnswerOne<ToPrinter>;
  ops.ordinalOperation[PRNIO_ActualToPrinter] = &ToPrinter;
  ops.operation[PRNIO_PrinterToActual] = &AnswerOne<ToActual>;
  ops.ordinalOperation[PRNIO_PrinterToActual] = &ToActual;
  ops.operation[PRNIO_GetPrintOrigin] = &RingPrintOrigin;
  ops.operation[PRNIO_PrinterEnumFonts] = &RingEnumFonts;
  ops.operation[PRNIO_GetPrintMaxWidth] = &MaxWidth;
  ops.operation[PRNIO_GetPrintMaxHeight] = &MaxHeight;
  ops.processAttach = &Attach;
  gBuiltinState.session = &gBuiltin.base;
  BindDriverOutput(&gBuiltinState.out, &gBuiltin.base, &RingPortWrite);
  ops.builtinSession = &gBuiltin.base;
  return ops;
}

const DriverOps& RingOps() {
  static const DriverOps ops = MakeOps();
  return ops;
}

}  // namespace

OVN_DRIVER_MODULE(RingOps())
