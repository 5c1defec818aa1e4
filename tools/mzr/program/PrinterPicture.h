// The picture of the printer behind the main window's controls, with the 16 sensor lamps
// S1 to S16 and the six sensor names at their places on it.
#pragma once
#include <QWidget>
#include <array>

#include "tools/mzr/core/Diagnostics.h"

class QLabel;

namespace mzr {

class PrinterPicture : public QWidget {
 public:
  explicit PrinterPicture(QWidget* parent = nullptr);
  // Lamps shown or hidden and coloured; the names follow their lamps.
  void ShowLamps(const std::array<Lamp, 16>& lamps);
  void HideLamps();
  const std::array<Lamp, 16>& Lamps() const { return lamps_; }
  // Where lamp n (1 to 16) stands, 25 x 25.
  static QRect LampPlace(int n);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::array<Lamp, 16> lamps_{};
  struct Name {
    int lamp;
    QLabel* label;
  };
  std::array<Name, 6> names_{};
};

}  // namespace mzr
