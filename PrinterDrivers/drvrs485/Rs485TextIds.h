// The names of the labeller driver's words, the keys of DrvRs485.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define RS485_BOX_TEXTS(X)            \
  X(IDS_RETRY, 500)                   \
  X(IDS_ALARM, 501)                   \
  X(IDS_LABEL_TOO_LARGE, 502)         \
  X(IDS_OPENPRINTFAIL, 503)           \
  X(IDS_CONTINUE_QUESTION, 505)       \
  X(IDS_PRINTER_WORKING, 506)         \
  X(IDS_MODEL_UNKNOWN, 507)           \
  X(IDS_PRINTER_PAUSED, 508)          \
  X(IDS_PRINTER_WAITING, 509)         \
  X(IDS_AL_00_0001, 510) X(IDS_AL_00_0010, 511) X(IDS_AL_00_0100, 512) X(IDS_AL_00_1000, 513) \
  X(IDS_AL_01_0001, 520) X(IDS_AL_01_0010, 521) X(IDS_AL_01_0100, 522) X(IDS_AL_01_1000, 523) \
  X(IDS_AL_02_0001, 530) X(IDS_AL_02_0010, 531) X(IDS_AL_02_0100, 532) X(IDS_AL_02_1000, 533) \
  X(IDS_AL_03_0001, 540) X(IDS_AL_03_0010, 541) X(IDS_AL_03_0100, 542) X(IDS_AL_03_1000, 543)
// clang-format on

namespace rs485text {
enum Id : int { RS485_BOX_TEXTS(DRIVER_TEXT_NAME) };
}
