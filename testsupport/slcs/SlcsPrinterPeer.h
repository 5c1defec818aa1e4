// An SLCS printer for the tests on a loopback TCP port: its model (SlcsPrinterModel) reads
// each connection's stream when the connection ends and keeps its templates and images.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/slcs/SlcsPrinterModel.h"

namespace testsupport {

using SlcsPrinterPeer = ModelPrinterPeer<SlcsPrinterModel>;

}  // namespace testsupport
