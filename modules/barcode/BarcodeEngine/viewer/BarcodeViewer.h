// The "Bar Code Viewer": pick a symbology, type the data, set ratio, module width, height,
// rotation, human-readable text and check digit, view the symbol and copy it to the
// clipboard as a bitmap.
#pragma once
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace bce::viewer {

// State of one opening of the viewer.
struct ViewerState {
  int type = 0;         // 100 + position in the type list
  int ratio = 200;      // ratio list entry at start; tenths after reading the dialog
  int height = 150;     // bar height, tenths of a millimetre
  int moduleWidth = 2;  // pixels, 1 to 40
  bool humanReadables = true;
  int rotation = 0;
  std::string content;  // 8-bit, at most 79 characters
  bool checkDigit = false;
  int options = 0;
  int unit = 520;  // 520 mm, 521 inch, 522 point
  int result = 0;  // 1 once a bitmap was copied
};

// The content line: in Code 128 mode the function keys F1 to F12 insert the Code 128
// function and set characters.
class ContentEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  void SetCode128Keys(bool on) { code128Keys_ = on; }
  bool Code128Keys() const { return code128Keys_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool code128Keys_ = false;
};

// What the viewer asks or tells the user; replaced in tests.
struct Prompts {
  std::function<void(const QString& message)> error;
  std::function<bool(const QString& message)> yesNo;  // true: Yes
  // Interleave 2/5 with an odd digit count: 0 insert zero, 1 insert dummy, 2 cancel.
  std::function<int()> oddInterleaved;
};

class BarcodeViewer : public QDialog {
 public:
  explicit BarcodeViewer(QWidget* parent = nullptr);

  static const QStringList& TypeNames();
  static unsigned CodeOfPosition(int position);

  void SetPrompts(Prompts p) { prompts_ = std::move(p); }
  void ChooseType(int position);
  void SetUnit(int unit);
  ContentEdit* Content() const { return content_; }
  const ViewerState& State() const { return state_; }
  QString LegalLength() const;
  bool ViewEnabled() const;

  // Reads and checks the dialog and makes the symbol bitmap; false (with the message shown)
  // when a check fails or the user stops.
  bool MakeBitmap(QImage& image);
  void View();
  bool Copy();
  void Advanced();

 private:
  void ReadHeight();
  void ShowHeight();
  bool ReadAndCheck();
  void ContentChanged();

  ViewerState state_;
  Prompts prompts_;
  QComboBox* types_;
  QComboBox* ratios_;
  QSpinBox* moduleWidth_;
  QDoubleSpinBox* height_;
  QLabel* unitLabel_;
  QButtonGroup* units_;
  QButtonGroup* rotations_;
  QCheckBox* humanReadables_;
  QCheckBox* checkDigit_;
  QCheckBox* copied_;
  ContentEdit* content_;
  QLabel* legalLength_;
  QLabel* currentLength_;
  QLabel* hint_;
  QPushButton* advanced_;
  QPushButton* view_;
  QPushButton* copy_;
  QPushButton* copyExit_;
};

}  // namespace bce::viewer
