#include "testsupport/zpl/ZplPrinterPeer.h"

namespace testsupport {

ZplPrinterPeer::ZplPrinterPeer()
    : ModelPrinterPeer([](ZplPrinterModel& model, const std::string& stream) { model.Parse(stream); }) {}

std::vector<ZplPrintedFormat> ZplPrinterPeer::Printed() {
  return With([](const ZplPrinterModel& model) { return model.printed; });
}

std::vector<std::string> ZplPrinterPeer::Refusals() {
  return With([](const ZplPrinterModel& model) { return model.refusals; });
}

bool ZplPrinterPeer::HoldsGraphic(const std::string& name) {
  return With([&name](const ZplPrinterModel& model) {
    return model.graphics.count(ZplPrinterModel::ObjectName(name)) != 0;
  });
}

}  // namespace testsupport
