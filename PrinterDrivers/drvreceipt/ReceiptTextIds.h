// The names of the receipt printer driver's words (its options page and information dialog),
// the keys of DrvReceipt.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define RECEIPT_TEXTS(X)                               \
  X(IDS_RECEIPT_SKIP_LABEL_COUNT, 1000)                \
  X(IDS_RECEIPT_DOUBLE_STRIKE, 1001)                   \
  X(IDS_RECEIPT_LABELS_ONE_BY_ONE, 1002)              \
  X(IDS_RECEIPT_INFO_CAPTION, 1003)                    \
  X(IDS_RECEIPT_INFO_OPTIONS, 1004)                    \
  X(IDS_RECEIPT_INFO_NLC, 1005)                        \
  X(IDS_RECEIPT_INFO_NO_COPY, 1006)                    \
  X(IDS_RECEIPT_INFO_ONE_BY_ONE, 1007)                 \
  X(IDS_RECEIPT_INFO_DS, 1008)                         \
  X(IDS_RECEIPT_INFO_DOUBLE_STRIKE, 1009)              \
  X(IDS_RECEIPT_INFO_OK, 1010)
// clang-format on

namespace receipttext {
enum Id : int { RECEIPT_TEXTS(DRIVER_TEXT_NAME) };
}
