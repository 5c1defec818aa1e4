// The numbers of the driver's words in DrvIntermec.atx: the DRIVERPARAMS page's and the
// messages of the printer's web page.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

#define FP_TEXTS(X)                                                                                              \
  X(IDS_FP_AUTOLABEL, 1133) X(IDS_FP_DIRECT, 1134) X(IDS_FP_AUTOLABELPROTOCOL, 1135) X(IDS_FP_PRINTMODE, 1136)     \
  X(IDS_FP_OPTIMIZE, 1132) X(IDS_FP_CLOCK, 1137) X(IDS_FP_RFID, 1139) X(IDS_FP_FUNCTIONCODES, 1138)               \
  X(IDS_FP_DELETEBITMAPS, 1140) X(IDS_FP_DISK, 1141) X(IDS_FP_SKIPSETTINGS, 1142) X(IDS_FP_ERRORDISPLAY, 1143)    \
  X(IDS_FP_PRINTKEY, 1144) X(IDS_FP_INPUTON, 1152) X(IDS_FP_SENDSTART, 1145) X(IDS_FP_STARTPOSITION, 2401)        \
  X(IDS_FP_SENDSTOP, 1147) X(IDS_FP_STOPPOSITION, 1148) X(IDS_FP_DOWNLOADTRUETYPE, 1150)                          \
  X(IDS_FP_PRINTERTRUETYPE, 1151) X(IDS_FP_PROGRAM, 1154) X(IDS_FP_COMMENT, 1157) X(IDS_FP_AUTOCOMMENT, 1160)   \
  X(IDS_FP_ERROR, 1130) X(IDS_FP_NOTONLINE, 1131)

namespace fptext {
enum Id : int { FP_TEXTS(DRIVER_TEXT_NAME) };
}
