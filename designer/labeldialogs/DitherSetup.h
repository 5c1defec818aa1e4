// Whether and how a colour or grey picture becomes a black-and-white dithered picture:
// brightness, the dither matrix and "Keep Size", with a live preview. "Convert" replaces
// the picture and writes back the mode and brightness bytes; "Do Not Convert" leaves all
// three as they were.
#pragma once
#include <QDialog>

#include <cstdint>

#include "platform/gdi/GdiTypes.h"

class CLabel;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace designer {

class DialogHost;

// Mode byte bits.
inline constexpr std::uint8_t kDitherKeepSize = 0x01, kDitherBrighter = 0x02, kDither4x4 = 0x04, kDither6x6 = 0x08,
                              kDither8x8 = 0x10, kDither10x10 = 0x20;

class CDlgDitherSetup : public QDialog {
 public:
  static constexpr int kDialogId = 321;
  // `mode` and `brightness` are read on opening and written by Convert; `picture` is the
  // caller's and is replaced (the old one deleted) by Convert.
  CDlgDitherSetup(std::uint8_t& mode, std::uint8_t& brightness, HBITMAP& picture, CLabel& label, const DialogHost& host,
                  QWidget* parent = nullptr);

  int Brightness() const { return brightness_; }
  QScrollBar* BrightnessBar() const { return bar_; }
  // Convert (the default button).
  void accept() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetBrightness(int position);
  void SizeChosen(std::uint8_t bit);
  std::uint8_t SizeBitOfControls() const;

  std::uint8_t& mode_;
  std::uint8_t& brightnessByte_;
  HBITMAP& picture_;
  CLabel& label_;
  std::uint8_t flags_;
  int brightness_;
  QWidget* preview_;
  QScrollBar* bar_;
  QLabel* shown_;
  QCheckBox* keepSize_;
  QRadioButton* sizes_[4];
};

}  // namespace designer
