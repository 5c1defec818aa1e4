#include "designer/labeldialogs/PrinterDefaults.h"

#include "engine/core/labelconfig/LabelConfig.h"

namespace designer {

DefaultsState PrinterDefaults::State(int printer) const {
  int off = 0;
  if (store_.HasDefaultPrinterPropertiesEx(printer, &off)) return DefaultsState::On;
  return off ? DefaultsState::Off : DefaultsState::None;
}

bool PrinterDefaults::Save(int printer, tagLABEL_NEW& record, tagLABEL_EXTRAINFO& extra) {
  return store_.SaveDefaultPrinterProperties(printer, label_, &record, &extra) != 0;
}

bool PrinterDefaults::Use(int printer, tagLABEL_NEW& record, tagLABEL_EXTRAINFO& extra) {
  const DefaultsState state = State(printer);
  if (state == DefaultsState::None) return false;
  if (state == DefaultsState::Off && !store_.EnableExistingDefaultParameters(printer)) return false;
  return store_.GetDefaultPrinterProperties(printer, label_, &record, &extra) != 0;
}

bool PrinterDefaults::TakeIfOn(int printer, tagLABEL_NEW& record, tagLABEL_EXTRAINFO& extra) {
  if (State(printer) != DefaultsState::On) return false;
  return store_.GetDefaultPrinterProperties(printer, label_, &record, &extra) != 0;
}

void PrinterDefaults::SwitchOff(int printer, bool deleteRows) {
  store_.ClearDefaultPrinterProperties(printer, deleteRows ? 1 : 0);
}

void PrinterDefaults::Delete(int printer) { store_.ClearDefaultPrinterProperties(printer, 1); }

}  // namespace designer
