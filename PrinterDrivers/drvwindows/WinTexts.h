// The words of the spooler driver's dialogs, page and information box, read from
// DrvWindows.atx beside the module.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

#define WIN_TEXTS(X)                                                                             \
  X(IDS_WIN_COLOUR, 1000) X(IDS_WIN_MONOCHROME, 1001) X(IDS_WIN_PRINTERFONTS, 1002)              \
  X(IDS_WIN_KEEPSIZE, 1003) X(IDS_WIN_COPYLIMIT, 1004) X(IDS_WIN_SINGLEIMAGE, 1005)              \
  X(IDS_WIN_LINESASGRAPHICS, 1006) X(IDS_WIN_NBS, 1007) X(IDS_WIN_MERGE, 1008)                   \
  X(IDS_WIN_MERGE_AND, 1009) X(IDS_WIN_MERGE_COPY, 1010) X(IDS_WIN_MERGE_OR, 1011)               \
  X(IDS_WIN_BIN, 1012) X(IDS_WIN_BIN_AUTO, 1013) X(IDS_WIN_SELECTION, 1014)                      \
  X(IDS_WIN_SELECT_PRINTTIME, 1015) X(IDS_WIN_SELECT_DEFAULT, 1016) X(IDS_WIN_SELECT_PORT, 1017) \
  X(IDS_WIN_CURRENT, 1018) X(IDS_WIN_PRINT_HEADING, 1019) X(IDS_WIN_PRINT_PRINTER, 1020)         \
  X(IDS_WIN_PRINT_COPIES, 1021) X(IDS_WIN_PRINT_PRINT, 1022) X(IDS_WIN_INFO_HEADING, 1023)       \
  X(IDS_WIN_INFO_1, 1024) X(IDS_WIN_INFO_2, 1025) X(IDS_WIN_INFO_3, 1026)

namespace wintext {
enum Id : int { WIN_TEXTS(DRIVER_TEXT_NAME) };
}
