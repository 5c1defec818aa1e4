// The options page, the information dialog and the port choice come from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/drvze4000/Ze4000Texts.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "Ze4000Dialogs.so";
}

PrnWord Ze4000ParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "Ze4000Dialogs_ParamsRequest", State(s), record);
}

std::vector<std::string> Ze4000InfoLines(const Ze4000State& z) {
  std::vector<std::string> lines;
  for (int number = kZe4000TextInfoFirst;; ++number) {
    std::string text = Ze4000Text(z, number);
    if (text.empty()) break;
    // the language files write a double quote as the byte 0xA4
    for (char& c : text)
      if (static_cast<unsigned char>(c) == 0xA4) c = '"';
    lines.push_back(std::move(text));
  }
  return lines;
}

PrnWord Ze4000DriverInfo(const Ze4000State& z, void* parent) {
  if (!DriverHasScreen()) return 0;
  using Show = int (*)(void*, const std::vector<std::string>*);
  const auto show = reinterpret_cast<Show>(DriverDialogsEntry(kDialogs, "Ze4000Dialogs_DriverInfo"));
  if (!show) return 0;
  const std::vector<std::string> lines = Ze4000InfoLines(z);
  return show(parent, &lines);
}

bool Ze4000SelectPort(const Ze4000State&, PrnWord window, const std::vector<std::string>& ports, std::string* chosen) {
  if (ports.size() == 1) {
    *chosen = ports[0];  // a list of one confirms itself
    return true;
  }
  if (!DriverHasScreen()) return false;
  using Select = int (*)(void*, const std::vector<std::string>*, std::string*);
  const auto select = reinterpret_cast<Select>(DriverDialogsEntry(kDialogs, "Ze4000Dialogs_SelectPort"));
  return select && select(FromPrnWord<void>(window), &ports, chosen) == 1;
}

PrnWord Ze4000PrinterDataDialog(PRNIO_SESSION* s, std::int32_t words[2]) {
  const Ze4000State& z = State(s);
  if (!DriverHasScreen()) return 0;
  using Show = int (*)(const Ze4000Model*, int, std::int32_t*);
  const auto show = reinterpret_cast<Show>(DriverDialogsEntry(kDialogs, "Ze4000Dialogs_PrinterData"));
  // the label's height in 0.1 mm is the partial advance's default
  return show ? PrnWord(show(&z.Model(), DotsToActual(z.labelHeightDots, s), words)) : 0;
}

void Ze4000PageControls(PrnWord page, Ze4000PageChange change) {
  if (!page || !DriverHasScreen()) return;
  using Change = void (*)(void*, int);
  if (const auto apply = reinterpret_cast<Change>(DriverDialogsEntry(kDialogs, "Ze4000Dialogs_PageControls")))
    apply(FromPrnWord<void>(page), int(change));
}

void Ze4000DropParamsPage(Ze4000State& z) { DropDialogsPage(kDialogs, "Ze4000Dialogs_DropParamsPage", z); }
