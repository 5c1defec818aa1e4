// The names of the receipt printer driver's words (its options page), the keys of DrvReceipt.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define RECEIPT_TEXTS(X)                               \
  X(IDS_RECEIPT_SKIP_LABEL_COUNT, 1000)                \
  X(IDS_RECEIPT_DOUBLE_STRIKE, 1001)                   \
  X(IDS_RECEIPT_LABELS_ONE_BY_ONE, 1002)
// clang-format on

namespace receipttext {
enum Id : int { RECEIPT_TEXTS(DRIVER_TEXT_NAME) };
}
