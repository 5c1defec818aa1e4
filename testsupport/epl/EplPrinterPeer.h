// An EPL2 printer for the tests on a loopback TCP port: its model (EplPrinterModel) reads
// each connection's stream when the connection ends.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/epl/EplPrinterModel.h"

namespace testsupport {

using EplPrinterPeer = ModelPrinterPeer<EplPrinterModel>;

}  // namespace testsupport
