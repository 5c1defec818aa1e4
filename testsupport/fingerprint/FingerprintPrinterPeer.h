// A Fingerprint printer for the tests on a loopback TCP port: its model reads each
// connection's stream when the connection ends.
#pragma once
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/fingerprint/FingerprintPrinterModel.h"

namespace testsupport {

using FingerprintPrinterPeer = ModelPrinterPeer<FingerprintPrinterModel>;

}  // namespace testsupport
