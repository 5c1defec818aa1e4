// The general page of the field property sheet: the field's name (on the first type page),
// its position, and the flags Locked, Disable printing, Preprinted, Do not display and
// Field on backside. It is the sheet's last page and applies last.
#pragma once
#include "ui/sheet/OvnPage.h"

class QCheckBox;
class QLabel;

namespace ui {
class LengthStepper;
}

namespace designer {

class DialogHost;
class FieldEditSession;

class CPrpFldGeneralPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 319;
  CPrpFldGeneralPage(FieldEditSession& session, const DialogHost& host);

  // The first type page: it holds the name edit 1451, its caption 1480 and maybe the colour
  // controls 3800, 3801 and 1792.
  void SetNamePage(QWidget* page) { namePage_ = page; }
  QWidget* NamePage() const { return namePage_; }

  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  void OnPreprinted(bool checked);
  void EnableRule();
  void ShowColourControls(bool shown);
  bool Metric() const;

  FieldEditSession& session_;
  const DialogHost& host_;
  QWidget* namePage_ = nullptr;
  QLabel *captionX_, *captionY_, *unitX_, *unitY_;
  ui::LengthStepper *x_, *y_;
  QCheckBox *skipDisplay_, *disablePrinting_, *locked_, *preprinted_, *backside_;
  int locked = 0, preprinted = 0, disabled = 0;  // the working flags
  // The position texts as filled: an untouched text keeps the exact position, which the
  // hundredths of an inch cannot always express.
  QString filledX_, filledY_;
};

}  // namespace designer
