// The words of the driver's DRIVERPARAMS page, read from DrvEscLabel.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/framework/util/DriverTexts.h"

#define SATO_TEXTS(X)                                                                                \
  X(IDS_SATO_OPTIMIZE, 1000) X(IDS_SATO_EMODEL, 1001) X(IDS_SATO_EXTRAMEMORY, 1002)                  \
  X(IDS_SATO_CLEARDELAY, 1003) X(IDS_SATO_MSEC, 1004) X(IDS_SATO_CLEARBEFORE, 1005)                  \
  X(IDS_SATO_DELAY, 1006) X(IDS_SATO_SEC, 1007) X(IDS_SATO_ADJUSTX, 1008) X(IDS_SATO_ADJUSTY, 1009)   \
  X(IDS_SATO_TENTHMM, 1010) X(IDS_SATO_OLDLABEL, 1011) X(IDS_SATO_CLOCK, 1012)                       \
  X(IDS_SATO_RIGHTJUSTIFIED, 1013) X(IDS_SATO_NOSIZE, 1014) X(IDS_SATO_FLIP, 1015)

namespace satotext {
enum Id : int { SATO_TEXTS(DRIVER_TEXT_NAME) };
}

// The text in the user's language; empty when the file or the text is missing.
QString SatoText(int id);
QStringList SatoTextList(std::initializer_list<int> ids);
