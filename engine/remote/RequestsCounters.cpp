// Counter settings of a field from outside: step, group size and whether the counter
// counts every label.
#include "engine/label/barcode/BarRecord.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/label/model/Label.h"
#include "engine/remote/RequestHandlers.h"

namespace remotereq {

namespace {

constexpr std::size_t kCounterNameBytes = 100;

template <class F>
F* OfType(CField* f, int type) {
  return f && f->Record().fieldType == type ? dynamic_cast<F*>(f) : nullptr;
}

// Runs `use` on the named field when it is a counter whose settings can be reached (a
// counter barcode or a counter text); false when it is not.
template <class Use>
bool WithCounterField(CommandCall& c, const std::string& name, Use use) {
  CField* f = FieldByName(c, name);
  if (auto* bar = OfType<CFldAutonumBarcode>(f, kFieldAutonumBarcode)) {
    use(*bar);
    return true;
  }
  if (auto* text = OfType<CFldAutonumText>(f, kFieldAutonumText)) {
    use(*text);
    return true;
  }
  return false;
}

}  // namespace

int SetCounterData(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> name = Token(c.args, kCounterNameBytes);
  const int step = Number(c.args).value_or(1);
  const int group = Number(c.args).value_or(1);
  std::optional<int> third = Number(c.args);
  // a group size the field cannot hold is refused, never cut
  if (!name || group < 1 || group > 0xFFFF) return 1;
  // both kinds of counter use the same set-counting codes
  static_assert(kSetCountingOn == kSetCountingOnText && kSetCountingOff == kSetCountingOffText);
  const int counting = third && *third != 1 ? kSetCountingOn : kSetCountingOff;
  if (WithCounterField(c, *name, [&](auto& counter) { counter.SetCounterData(group, counting, step); }))
    Reply(c, "1");
  return 1;
}

int GetCounterData(CommandCall& c) {
  std::string name;
  c.args.Rest(name, kCounterNameBytes);
  if (!c.label) return 0;
  Reply(c, "0 0 0");
  int group = 0, counting = 0, step = 0;
  if (name.empty() ||
      !WithCounterField(c, name, [&](auto& counter) { counter.GetCounterData(&group, &counting, &step); }))
    return 0;
  Reply(c, std::to_string(step) + " " + std::to_string(group) + " " + (counting == kSetCountingOff ? "1" : "0"));
  return 1;
}

}  // namespace remotereq
