// A card printer for the tests on a loopback TCP port: its model (CardPrinterModel) reads
// each connection's stream when the connection ends.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/cardprint/CardPrinterModel.h"

namespace testsupport {

using CardPrinterPeer = ModelPrinterPeer<CardPrinterModel>;

}  // namespace testsupport
