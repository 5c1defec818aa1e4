// The tool's message boxes: "Error !" with OK and Cancel, as every check of the tool asks.
#pragma once
#include <QMessageBox>
#include <QString>

#include "tools/mzr/program/MzrTexts.h"

namespace mzr {

// True when the user went on (OK), false for Cancel.
inline bool ErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, Text("BOX_ERROR"), text, QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setObjectName("MzrBox");
  return box.exec() == QMessageBox::Ok;
}

}  // namespace mzr
