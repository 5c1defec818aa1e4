// The names of the EZPL driver's words (its options page), the keys of DrvEzpl.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define EZPL_TEXTS(X)                                  \
  X(IDS_EZPL_OPTIMIZE_VARIABLE_DATA, 1000)             \
  X(IDS_EZPL_CLEAR_BUFFER, 1001)
// clang-format on

namespace ezpltext {
enum Id : int { EZPL_TEXTS(DRIVER_TEXT_NAME) };
}
