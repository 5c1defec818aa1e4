#include "modules/barcode/2DBarDll/QuickRespEnc/QrTables.h"

namespace qr {

// Model 1 symbols are refused (QrEncode.cpp): this encoder carries no Model 1 block tables.
int Model1DataCodewords(int, int) { return 0; }
int Model1TotalCodewords(int) { return 0; }
int Model1Blocks(int, int) { return 1; }

}  // namespace qr
