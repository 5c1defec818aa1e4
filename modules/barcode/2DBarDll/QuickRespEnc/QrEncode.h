// One encoding from the entry point's arguments to the module matrix.
#pragma once
#include <string_view>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrSymbol.h"

namespace qr {

// 0 or a negative code of QrCode_Encode. requestedVersion 0: automatic.
int Encode(std::string_view data, Model model, int level, unsigned characterMode, int mask, int requestedVersion,
           Matrix& out, std::vector<Segment>* segmentsOut = nullptr);

}  // namespace qr
