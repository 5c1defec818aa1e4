#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "PrinterDrivers/textprinter/TextPrinterLabel.h"
#include "PrinterDrivers/textprinter/TextPrinterPort.h"

namespace {

const TextPrinterDriver* gDriver = nullptr;

// The record of `GetPrinterName`: no port and no driver block, so the functions that need
// the driver's state answer 0 there.
TextPrinterState gBuiltinState;
TextPrinterSession gBuiltin{{}, {}, &gBuiltinState, nullptr};

PRNIO_SESSION* OpenSession() {
  auto* s = AllocSession<TextPrinterSession>();
  if (!s) return nullptr;
  const TextPrinterDriver& d = CurrentTextPrinterDriver();
  s->base.factor = d.factor;
  BindDriverOutput(&s->out, &s->base);
  s->tp = new (std::nothrow) TextPrinterState;
  if (!s->tp) {
    FreeSessionRecord(&s->base);
    return nullptr;
  }
  s->tp->items.reserve(std::size_t(std::max(d.itemLimit, 0)));
  if (d.hooks.stateOpen && !d.hooks.stateOpen(s)) {
    delete s->tp;
    FreeSessionRecord(&s->base);
    return nullptr;
  }
  return &s->base;
}

PrnWord CloseSession(PRNIO_SESSION* base) {
  auto* s = AsTextPrinter(base);
  if (!s) return 0;
  if (CurrentTextPrinterDriver().hooks.stateClose) CurrentTextPrinterDriver().hooks.stateClose(s);
  SessionReleasePorts(base);
  delete s->tp;
  s->tp = nullptr;
  FreeSessionRecord(base);
  return 1;
}

PrnWord GetPrinterNameOp(PRNIO_SESSION* s, const PrnWord* a) {
  return TextPrinterFunction(AsTextPrinter(s), int(a[1]), a[0]);
}

}  // namespace

const TextPrinterDriver& CurrentTextPrinterDriver() {
  static const TextPrinterDriver none{};
  return gDriver ? *gDriver : none;
}

DriverOps MakeTextPrinterOps(const TextPrinterDriver& driver) {
  gDriver = &driver;
  gBuiltin.base.factor = driver.factor;
  BindDriverOutput(&gBuiltin.out, &gBuiltin.base);
  DriverOps ops;
  ops.openSession = &OpenSession;
  ops.closeSession = &CloseSession;
  AddTextPrinterLabelOps(ops);
  ops.operation[PRNIO_GetPrinterName] = &GetPrinterNameOp;
  ops.builtinSession = &gBuiltin.base;
  return ops;
}

int OpenDriverOutputPort(const char* portName, const char* documentName, TextPrinterSession* s) {
  if (!SessionOpenJobPort(&s->base, portName, documentName)) return 0;
  PORT_RECORD* port = SessionPort(&s->base);
  if (!PortStartPage(port)) {
    SessionEndPortJob(&s->base);
    return 0;
  }
  PortSetErrorHandler(port, &ShowCriticalError, &s->out.cancelled);
  s->tp->openedPort = portName ? portName : "";
  s->tp->openedDocument = documentName ? documentName : "";
  return 1;
}

int CloseDriverOutput(TextPrinterSession* s) {
  if (!s->base.port) return 1;
  const int ok = SessionEndPortJob(&s->base);
  if (!ok) s->out.writeError = 1;
  return ok;
}

int CloseDriverPortHandles(TextPrinterSession* s) { return SessionReleasePorts(&s->base); }

int SessionRead(void* bytes, int maximum, TextPrinterSession* s) {
  PORT_RECORD* port = SessionPort(&s->base);
  return port ? PortReadData(port, bytes, maximum) : 0;
}

void RunDriverScript(const char* text, TextPrinterSession* s) {
  const TextPrinterDriver& d = CurrentTextPrinterDriver();
  // the keyword table as printer function 139 of the built-in session hands it out
  PrnWord table = 0;
  TextPrinterFunction(&gBuiltin, subcode::ParameterWords, ToPrnWord(&table));
  RunParameterWords(text, table ? FromPrnWord<const char* const>(table) : d.keywords, d.policy, d.hooks.words,
                    &s->base);
}

int ScaleRectToPrinter(PrnRect* out, const PrnRect* in, const TextPrinterSession* s) {
  RectActualToPrinter(&s->base, out, in);
  return 0;
}

void GetRectCorner(int corner, const PrnRect& rect, int* x, int* y) { PrintOriginForRotation(corner, rect, x, y); }

PrnWord TextPrinterFunction(TextPrinterSession* s, int subCode, PrnWord parameter) {
  if (!s || subCode < 0 || subCode > 255) return 0;
  const TextPrinterDriver& d = CurrentTextPrinterDriver();
  // each driver asserts its table in code order
  if (const PrinterFunctionRow* row = FindPrinterFunction({d.functions, d.functionCount}, subCode))
    return row->handler ? row->handler({&s->base, subCode, parameter}) : 0;
  // The layer's printers print in black alone: without the colour table the label would take
  // the driver for one of no colours and show its labels white on black paper.
  if (subCode == subcode::Palette) return BlackPalette({&s->base, subCode, parameter});
  return 0;
}
