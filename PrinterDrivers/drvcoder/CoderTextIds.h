// The numbers of the coder driver's words in DrvCoder.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

#define CODER_TEXTS(X)                 \
  X(IDS_PROGRAM, 997)                  \
  X(IDS_INSERVMENU, 999)               \
  X(IDS_ERRORMSG, 1010)                \
  X(IDS_CODER_DRIVER_CAPTION, 1600)    \
  X(IDS_CODER_BAD_PARAMETERS, 1601)

enum CoderTextId : int { CODER_TEXTS(DRIVER_TEXT_NAME) };
