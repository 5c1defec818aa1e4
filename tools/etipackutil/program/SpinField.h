// A number field with its pair of spin buttons: a press steps once and, held, steps again
// every 200 ms until the release, which gives the focus back to the field. A field whose
// text is not a number is left alone.
#pragma once
#include <QTimer>
#include <QWidget>

#include "tools/etipackutil/core/FormNumbers.h"
#include "tools/etipackutil/program/PanelControls.h"

class QLineEdit;
class QToolButton;

namespace etipack {

class SpinField : public QWidget {
 public:
  // `field` and `upId` name the controls (the down button is upId + 1).
  SpinField(QWidget* parent, int field, int upId, SpinRule rule);
  QLineEdit* Edit() const { return edit_; }
  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }
  int Steps() const { return steps_; }

 private:
  void Step(bool up);
  void Press(QToolButton* button);
  void Release();
  SpinRule rule_;
  QLineEdit* edit_;
  QToolButton *up_, *down_;
  QToolButton* held_ = nullptr;
  QTimer repeat_;
  int steps_ = 0;  // every step taken, for a user who watches the field run
};

}  // namespace etipack
