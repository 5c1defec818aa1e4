// A TEC printer for the tests on a loopback TCP port: its model (TecPrinterModel) of the
// given command family reads each connection's stream when the connection ends.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/tec/TecPrinterModel.h"

namespace testsupport {

class TecPrinterPeer : public ModelPrinterPeer<TecPrinterModel> {
 public:
  explicit TecPrinterPeer(int family = 3, bool brace = false)
      : ModelPrinterPeer<TecPrinterModel>(TecPrinterModel(family, brace)) {}
};

}  // namespace testsupport
