// A ZPL printer for the tests on a loopback TCP port: its model (ZplPrinterModel: commands,
// kept state, refusals, printed formats) parses each connection's stream when the connection
// ends.
#pragma once
#include <string>
#include <vector>

#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/zpl/ZplPrinterModel.h"

namespace testsupport {

class ZplPrinterPeer : public ModelPrinterPeer<ZplPrinterModel> {
 public:
  ZplPrinterPeer();

  std::vector<ZplPrintedFormat> Printed();
  std::vector<std::string> Refusals();
  bool HoldsGraphic(const std::string& name);
};

}  // namespace testsupport
