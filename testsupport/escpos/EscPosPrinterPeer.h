// An ESC/POS receipt printer for the tests on a loopback TCP port: its model
// (EscPosPrinterModel) reads each connection's stream when the connection ends.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/escpos/EscPosPrinterModel.h"

namespace testsupport {

using EscPosPrinterPeer = ModelPrinterPeer<EscPosPrinterModel>;

}  // namespace testsupport
