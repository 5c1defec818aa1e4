// The words of the LM1 dialog where the caller gives none, read from DrvLm1.atx beside the
// module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/framework/util/DriverTexts.h"

// The one list of text names and numbers: each entry is handed to the macro given as X, so the
// enum below and the definitions in Lm1Texts.cpp cannot drift apart.
#define LM1_TEXTS(X)                                                                                              \
  X(IDS_LM1_HEADING, 1000)                                                                                        \
  X(IDS_LM1_LABELFOLDER, 1001) X(IDS_LM1_LM1FOLDER, 1002) X(IDS_LM1_LINE, 1003) X(IDS_LM1_LABELFILE, 1004)        \
      X(IDS_LM1_COUNTERSTART, 1005) X(IDS_LM1_MAKEUPLOAD, 1006) X(IDS_LM1_MAKEONLY, 1007) X(IDS_LM1_CANCEL, 1008) \
          X(IDS_LM1_CLEAR, 1009) X(IDS_LM1_SAVE, 1010) X(IDS_LM1_CHOOSEFOLDER, 1011) X(IDS_LM1_LABELFILES, 1012)  \
              X(IDS_LM1_LM1FILES, 1013) X(IDS_LM1_ALLFILES, 1014) X(IDS_LM1_NOTMADE, 1015) X(IDS_LM1_GOON, 1016)

namespace lm1text {
// The namespace keeps these numbers apart from the dialog's control ids, which overlap them: 1000
// is IDS_LM1_HEADING here and kFirstFile in Lm1Dialog.
enum Id : int { LM1_TEXTS(DRIVER_TEXT_NAME) };
}

QString Lm1Text(int id);
QStringList Lm1TextList(std::initializer_list<int> ids);
