// A printer of the JScript language for the tests on a loopback TCP port: its model
// (JScriptPrinterModel) at the given resolution reads each connection's stream when the
// connection ends.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/jscript/JScriptPrinterModel.h"

namespace testsupport {

class JScriptPrinterPeer : public ModelPrinterPeer<JScriptPrinterModel> {
 public:
  explicit JScriptPrinterPeer(int factor = 118) : ModelPrinterPeer<JScriptPrinterModel>(JScriptPrinterModel(factor)) {}
};

}  // namespace testsupport
