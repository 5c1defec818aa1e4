// The engine's entry points for driver requests (`pServer`, `pServerEx`); the server codes
// themselves are named in the driver code registry.
#pragma once
#include <cstddef>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"

// Serves a code for the engine object whose driver call is in progress on the calling
// thread; 0 when none is.
using PrnServerProc = int (*)(int code, PrnWord parameter);
// Serves a code for the given engine object; 0 for a null object.
using PrnServerExProc = int (*)(int code, PrnWord parameter, PrnWord object);

// Sizes of the 8-bit texts that server codes rewrite in place.
inline constexpr int kServerTextBytes = 300;
inline constexpr int kServerEan128Bytes = 200;
// Server code 18 writes its port list over the driver's buffer, which holds this many bytes.
inline constexpr std::size_t kPrinterPortsBytes = 4096;
