// A push button drawn in the current style with a picture: a PNG drawn at two thirds of its
// size in logical pixels (PNG pictures are made for 150 % screens; Qt scales logical pixels
// to the screen itself), a hover look, focus dots, and a grey copy of the picture while the
// button is disabled. A plain bitmap may stand in for the PNG.
#pragma once
#include <QImage>
#include <QPushButton>

namespace ui {

class CButtonBitmap : public QPushButton {
 public:
  explicit CButtonBitmap(QWidget* parent = nullptr);

  // Loads a PNG picture (a Qt resource such as ":/ui/next.png", or a file); the picture sits
  // at `offsetPercent` of the width from the left, vertically centred. False when it cannot
  // be read: the button then shows its text only.
  bool SetPngImage(const QString& resource, int offsetPercent, bool noFocusDots = false);
  bool SetPngImageData(const QByteArray& png, int offsetPercent, bool noFocusDots = false);
  // A picture decoded before (one the caller shows again and again), placed as a PNG's.
  bool SetPngPicture(const QImage& picture, int offsetPercent, bool noFocusDots = false);
  // A plain bitmap at its own size, placed at the given offsets.
  void SetBitmap(const QImage& bitmap, int offsetX = 0, int offsetY = 0);
  bool HasPicture() const { return !png_.isNull() || !bitmap_.isNull(); }
  // Grey copy of a picture: near-black greys become mid-grey, colours their luminance.
  static QImage Greyed(const QImage& image);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  QImage png_, bitmap_, grey_;
  bool centre_ = false, noFocusDots_ = false, hover_ = false;
  int offsetX_ = 0, offsetY_ = 0, offsetPercent_ = -1;
  int designScale_ = 100;
};

// A check-style button with an icon sized to the button and a warm gradient while checked.
class CButtonBCheck : public QPushButton {
 public:
  explicit CButtonBCheck(QWidget* parent = nullptr);
  // The icon at the button's smaller side less 2 pixels each side; none below 5 pixels.
  bool SetButtonIcon(const QIcon& icon);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace ui
