// An FGL printer for the tests on a loopback TCP port: its model (FglPrinterModel) reads
// each connection's stream when the connection ends and keeps its state across them.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/fgl/FglPrinterModel.h"

namespace testsupport {

using FglPrinterPeer = ModelPrinterPeer<FglPrinterModel>;

}  // namespace testsupport
