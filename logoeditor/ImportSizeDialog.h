// The sizing dialog of an import: the logo's and the file's sizes shown, a target size
// typed within 5 % of the file (never above the logo) up to the logo's size, the other
// side following while the ratio is kept; OK only for a size within both ranges.
#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace logo {

class ImportSizeDialog : public QDialog {
 public:
  ImportSizeDialog(QWidget* parent, int logoWidth, int logoHeight, int importWidth, int importHeight);

  int TargetWidth() const;
  int TargetHeight() const;
  // lower and upper bound of a side: min(logo, 5 % of the import rounded), logo
  static int LowerBound(int logoSide, int importSide);

  QLineEdit* widthField() const { return width_; }
  QLineEdit* heightField() const { return height_; }
  QCheckBox* ratioBox() const { return ratio_; }
  QPushButton* okButton() const { return ok_; }
  QLabel* widthRange() const { return widthRange_; }
  QLabel* heightRange() const { return heightRange_; }

 private:
  void Follow(QLineEdit* from, QLineEdit* to, int toSide, int fromSide);
  void Validate();

  int logoW_, logoH_, importW_, importH_;
  bool updating_ = false;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QCheckBox* ratio_ = nullptr;
  QPushButton* ok_ = nullptr;
  QLabel* widthRange_ = nullptr;
  QLabel* heightRange_ = nullptr;
};

}  // namespace logo
