// The names of the cab driver's words (its options page), the keys of DrvCmdScript.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define CAB_TEXTS(X)                                   \
  X(IDS_CAB_OPTIMIZE_VARIABLE_DATA, 1000)              \
  X(IDS_CAB_SINGLE_PCX_IMAGE, 1001)                    \
  X(IDS_CAB_PERFORATE_WHEN_CUTTING, 1002)              \
  X(IDS_CAB_KEEP_LABEL_HEIGHT, 1003)                   \
  X(IDS_CAB_X_ADJUSTMENT, 1004)                        \
  X(IDS_CAB_Y_ADJUSTMENT, 1005)                        \
  X(IDS_CAB_NEGATIVE, 1006)                            \
  X(IDS_CAB_BUFFERING, 1007)                           \
  X(IDS_CAB_DOUBLE_BUFFER, 1008)                       \
  X(IDS_CAB_SINGLE_BUFFER, 1009)
// clang-format on

namespace cabtext {
enum Id : int { CAB_TEXTS(DRIVER_TEXT_NAME) };
}
