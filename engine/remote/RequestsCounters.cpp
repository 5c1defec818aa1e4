// Counter settings of a field from outside: step, group size and whether the counter
// counts every label.
#include "engine/barcodefields/BarRecord.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/label/Label.h"
#include "engine/remote/RequestHandlers.h"

namespace remotereq {

namespace {

constexpr std::size_t kCounterNameBytes = 100;

// The counter fields whose settings can be reached: counter barcodes.
CFldAutonumBarcode* CounterField(CommandCall& c, const std::string& name) {
  CField* f = FieldByName(c, name);
  return f && f->Record().fieldType == kFieldAutonumBarcode ? dynamic_cast<CFldAutonumBarcode*>(f) : nullptr;
}

}  // namespace

int SetCounterData(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = Token(c.args, kCounterNameBytes);
  const int step = Number(c.args).value_or(1);
  const int group = Number(c.args).value_or(1);
  std::optional<int> third = Number(c.args);
  if (!name) return 1;
  CFldAutonumBarcode* counter = CounterField(c, *name);
  // a group size the field cannot hold is refused, never cut
  if (!counter || group < 1 || group > 0xFFFF) return 1;
  counter->SetCounterData(group, third && *third != 1 ? kSetCountingOn : kSetCountingOff, step);
  Reply(c, "1");
  return 1;
}

int GetCounterData(CommandCall& c) {
  std::string name;
  c.args.Rest(name, kCounterNameBytes);
  if (!c.label) return 0;
  Reply(c, "0 0 0");
  CFldAutonumBarcode* counter = name.empty() ? nullptr : CounterField(c, name);
  if (!counter) return 0;
  int group = 0, counting = 0, step = 0;
  counter->GetCounterData(&group, &counting, &step);
  Reply(c, std::to_string(step) + " " + std::to_string(group) + " " + (counting == kSetCountingOff ? "1" : "0"));
  return 1;
}

}  // namespace remotereq
