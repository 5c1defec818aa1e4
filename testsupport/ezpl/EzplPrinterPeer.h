// An EZPL printer for the tests on a loopback TCP port: its model (EzplPrinterModel) reads
// each connection's stream when the connection ends and keeps its stored forms and
// graphics across connections.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/ezpl/EzplPrinterModel.h"

namespace testsupport {

using EzplPrinterPeer = ModelPrinterPeer<EzplPrinterModel>;

}  // namespace testsupport
