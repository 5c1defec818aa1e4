// What the pages of the label format sheet (and of the default printer settings sheet)
// share: the session whose working records they edit, the dialog host, and the unit their
// lengths are shown in.
#pragma once
#include <initializer_list>

#include "ui/sheet/OvnPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class LengthStepper;
}

namespace designer {

class DialogHost;
class LabelFormatSession;
class NumberStepper;

class FormatPage : public ui::OvnPage {
 public:
  // The unit captions of the page's lengths.
  virtual void SetUnitCaptions(const QString& unit) = 0;

 protected:
  FormatPage(int dialogId, LabelFormatSession& session, const DialogHost& host);
  bool Metric() const;
  // The captions take the language's "mm" or "inch" (at most 10 characters; kept without one).
  void ShowUnitCaptions();
  // Shows or hides the controls together (null ones are left out).
  static void ShowControls(bool shown, std::initializer_list<QWidget*> widgets);

  LabelFormatSession& session_;
  const DialogHost& host_;
};

}  // namespace designer
