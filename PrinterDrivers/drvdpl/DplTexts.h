// The words of the DPL driver's options page, read from DrvDpl.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/framework/util/DriverTexts.h"

#define DPL_TEXTS(X)                                                                                   \
  X(IDS_DPL_OPTIMIZE, 1000) X(IDS_DPL_EXTRAMEMORY, 1001) X(IDS_DPL_MONOCHROME, 1002)                   \
  X(IDS_DPL_FORMSTOP, 1003) X(IDS_DPL_VALUE, 1004) X(IDS_DPL_RESOLUTION, 1005) X(IDS_DPL_DEFAULT, 1006) \
  X(IDS_DPL_DPI, 1007) X(IDS_DPL_CUSTOM, 1008) X(IDS_DPL_SENSOR, 1009) X(IDS_DPL_SENSORNUMBER, 1010)   \
  X(IDS_DPL_DOTSIZE, 1011) X(IDS_DPL_ONEPIXEL, 1012) X(IDS_DPL_TWOPIXELS, 1013)                        \
  X(IDS_DPL_THREEPIXELS, 1014) X(IDS_DPL_WIDTH, 1015) X(IDS_DPL_HEIGHT, 1016) X(IDS_DPL_GRAPHICS, 1017) \
  X(IDS_DPL_GRAPHICFORMAT, 1018) X(IDS_DPL_GRAPHIC_DEFAULT, 1019) X(IDS_DPL_GRAPHIC_HEX, 1020)

namespace dpltext {
enum Id : int { DPL_TEXTS(DRIVER_TEXT_NAME) };
}

// The text in the user's language; empty when the file or the text is missing.
QString DplText(int id);
QStringList DplTextList(std::initializer_list<int> ids);
