// DRIVERINFO: the option words explained in the language the engine names, and the
// DRIVERPARAMS page. The dialogs come from the driver's dialogs module, loaded when one is
// first shown: printing maps no Widgets.
#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

constexpr const char* kDialogs = "FglDialogs.so";
constexpr int kUpperCase = ~0x20;

struct LanguageRow {
  char code[3];
  int number;  // its block of texts: 310 + 2000 x the number
};
constexpr LanguageRow kLanguages[] = {{"IT", 1}, {"EN", 2}, {"FR", 3}, {"DE", 4}, {"SP", 5}};

}  // namespace

int FglInfoLanguage(const PRNIO_SESSION* s) {
  if (!s->pServer && !s->pServerEx) return 0;
  const int answer = CallDriverHostCallback(SRV_FormatValues, 0, s);
  const char first = char((answer & 0xFF) & kUpperCase), second = char(((answer >> 8) & 0xFF) & kUpperCase);
  for (const LanguageRow& row : kLanguages)
    if (row.code[0] == first && row.code[1] == second) return row.number;
  return 0;
}

PrnWord FglParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "FglDialogs_ParamsRequest", State(s), record);
}

void FglDropParamsPage(FglState& z) { DropDialogsPage(kDialogs, "FglDialogs_DropParamsPage", z); }

PrnWord FglDriverInfo(const PRNIO_SESSION* s, void* parent) {
  if (!DriverHasScreen()) return 1;
  using Show = int (*)(void*, int);
  const auto show = reinterpret_cast<Show>(DriverDialogsEntry(kDialogs, "FglDialogs_DriverInfo"));
  if (show) show(parent, FglInfoLanguage(s));
  return 1;
}
