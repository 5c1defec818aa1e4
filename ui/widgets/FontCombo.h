// A combo box of font names, each drawn in its own typeface.
#pragma once
#include <QComboBox>

namespace ui {

class CTTfontComboBox : public QComboBox {
 public:
  explicit CTTfontComboBox(QWidget* parent = nullptr);
  // On: every entry in its own face, 15 points high. Off: all in `font` (Tahoma 8 points when
  // none is given), as high as a line of that font.
  void SetItemFont(bool ownTypefaces, const QFont* font = nullptr);
  bool OwnTypefaces() const { return ownTypefaces_; }
  int ItemHeight() const { return itemHeight_; }
  // Every scalable family the system's font configuration lists, in the platform's order.
  void FillScalableFonts();

 private:
  bool ownTypefaces_ = true;
  int itemHeight_ = 0;
  QFont listFont_;
};

}  // namespace ui
