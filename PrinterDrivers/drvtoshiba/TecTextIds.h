// The names of the TEC driver's words (its options page and the threshold set-up), the keys
// of DrvToshiba.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define TEC_TEXTS(X)                                   \
  X(IDS_TEC_OPTIMIZE_VARIABLE_DATA, 1000)              \
  X(IDS_TEC_FAST_BITMAP_MODE, 1001)                    \
  X(IDS_TEC_SEND_RESET_BEFORE_FORMAT, 1002)            \
  X(IDS_TEC_RFID, 1003)                                \
  X(IDS_TEC_BRACE_FOR_COMMAND_CHARACTER, 1004)         \
  X(IDS_TEC_GRAPHICS_MERGE_OPERATIONS, 1005)           \
  X(IDS_TEC_MERGE_DEFAULT_AND, 1006)                   \
  X(IDS_TEC_MERGE_AND, 1007)                           \
  X(IDS_TEC_MERGE_OR, 1008)                            \
  X(IDS_TEC_SPECIFY_FORM_STOP, 1009)                   \
  X(IDS_TEC_TENTH_MM, 1010)                            \
  X(IDS_TEC_CHARACTER_ENCODING_CODE_PAGE, 1011)        \
  X(IDS_TEC_CP_850_ENGLISH, 1012)                      \
  X(IDS_TEC_CP_DANISH_NORWEGIAN, 1013)                 \
  X(IDS_TEC_SET_THRESHOLD, 1014)                       \
  X(IDS_TEC_THRESHOLD_STOP, 4000)                      \
  X(IDS_TEC_THRESHOLD_IS_SET, 4001)                    \
  X(IDS_TEC_THRESHOLD_PLACE, 4002)                     \
  X(IDS_TEC_THRESHOLD_PHOTOCELL, 4003)
// clang-format on

namespace tectext {
enum Id : int { TEC_TEXTS(DRIVER_TEXT_NAME) };
}
