// An SBPL printer for the tests on a loopback TCP port: its model (SbplPrinterModel) reads
// each connection's stream when the connection ends.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/sbpl/SbplPrinterModel.h"

namespace testsupport {

using SbplPrinterPeer = ModelPrinterPeer<SbplPrinterModel>;

}  // namespace testsupport
