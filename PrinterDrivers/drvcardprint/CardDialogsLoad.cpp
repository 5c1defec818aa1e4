// The dialogs come from the driver's dialogs module, loaded when the host first asks for
// one: printing alone maps no Widgets, and without a screen no dialog is made.
#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "CardPrintDialogs.so";

template <const char* kSymbol>
PrnWord ShowDialog(PRNIO_SESSION* s, PrnWord owner) {
  if (!DriverHasScreen()) return 0;
  using Show = PrnWord (*)(CardState&, PrnWord);
  const auto show = reinterpret_cast<Show>(DriverDialogsEntry(kDialogs, kSymbol));
  return show ? show(State(s), owner) : 0;
}
constexpr char kService[] = "CardPrintDialogs_Service";
constexpr char kReaderTest[] = "CardPrintDialogs_ReaderTest";
}  // namespace

PrnWord CardParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "CardPrintDialogs_ParamsRequest", State(s), record);
}

void CardDropParamsPage(CardState& z) { DropDialogsPage(kDialogs, "CardPrintDialogs_DropParamsPage", z); }

PrnWord CardServiceRequest(PRNIO_SESSION* s, PrnWord owner) { return ShowDialog<kService>(s, owner); }

PrnWord CardReaderTestRequest(PRNIO_SESSION* s, PrnWord owner) { return ShowDialog<kReaderTest>(s, owner); }
