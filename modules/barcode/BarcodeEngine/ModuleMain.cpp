// BarcodeEngine.so: the entry points live in the core library, linked whole.
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
