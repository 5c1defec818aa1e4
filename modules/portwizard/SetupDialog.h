// The set-up dialog itself: one choice box per line setting, with OK and Cancel.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <functional>

#include "platform/serial/LineSettings.h"

namespace portwizard {

class SetupDialog : public QDialog {
 public:
  // `text` gives the caption of a text id (empty when the caller has none).
  SetupDialog(QWidget* owner, const QString& portName, const std::function<QString(int)>& text,
              const plat::serial::LineSettings& settings);
  plat::serial::LineSettings Settings() const;

 private:
  QComboBox* baud_;
  QComboBox* dataBits_;
  QComboBox* parity_;
  QComboBox* stopBits_;
  QComboBox* flow_;
};

}  // namespace portwizard
