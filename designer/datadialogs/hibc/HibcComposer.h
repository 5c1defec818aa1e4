// The HIBC composer `CDlgBHIBC`, opened by the barcode page ("HIBC...") and the Codablock
// page ("HIBCC..."): the structure type and format buttons over the five data pages. It
// shows the model of `HibcPages.h`; on OK it hands the composed data string, its format,
// the HIBC record and the structure flags back in the caller's `HibcComposition`.
#pragma once
#include <QDialog>

#include <functional>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/datadialogs/hibc/HibcPageWidgets.h"
#include "designer/shell/TaskMessage.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace designer {

class DialogHost;

class CDlgBHIBC : public QDialog, public HibcPageHost {
 public:
  static constexpr int kDialogId = 370;
  // `parent` is the calling page: from the Codablock page its "EAN/UCC" box (4082) chooses
  // the UCC/EAN form (without such a box, the composition's structure flags without the
  // LIC bit do). `ask` answers the question about a stored text that fails its check
  // (the host's message box when empty).
  CDlgBHIBC(QWidget* parent, CLabel& label, HibcComposition& composition, const DialogHost& host,
            TaskMessageFunction ask = {});

  // The stored text failed its check and the user chose not to go on: the composer
  // closes at once as Cancel does.
  bool RefusedAtOpen() const { return refusedAtOpen_; }
  const hibcdlg::Pages& Pages() const { return model_; }
  QPushButton* OkButton() const { return ok_; }

  hibcdlg::Pages& Model() override { return model_; }
  void BindEdit(QLineEdit* edit, int hint, Field field, Filter filter) override;
  void BindBox(QCheckBox* box, Flag flag) override;
  void Changed() override;
  QString Text(int number) const override;

  void accept() override;

  CDlgLICPriDlgProc* licPri;
  CDlgEANPriDlgProc* eanPri;
  CDlgLICSecDlgProc* licSec;
  CDlgEAN22DlgProc* ai22;
  CDlgEAN240DlgProc* ai240;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetupForCodablock(bool eanUcc);
  void SetupForBarcode();
  bool GoOnWithBadText();
  void Show();

  CLabel& label_;
  HibcComposition& composition_;
  const DialogHost& host_;
  TaskMessageFunction ask_;
  hibcdlg::Pages model_;
  bool refusedAtOpen_ = false;
  QRadioButton* types_[3];    // 1612..1614
  QRadioButton* priForms_[2]; // 1615, 1616
  QRadioButton* secForms_[3]; // 1617..1619
  QGroupBox *priGroup_, *secGroup_;
  QCheckBox* keep_;
  QLabel *hint_, *blocked_;
  QPushButton* ok_;
};

// The composer run modally (`run` stands in for exec in tests); true after OK, when the
// composition holds the result. A stored text refused at the question closes it at once.
bool ShowHibcComposer(QWidget* parent, CLabel& label, HibcComposition& composition, const DialogHost& host,
                      const std::function<int(CDlgBHIBC&)>& run = {});
// The same as the call the barcode and Codablock pages are given (`BarcodeDialogs::hibcComposer`).
std::function<bool(QWidget* parent, CLabel& label, HibcComposition& composition)> HibcComposerCall(
    const DialogHost& host);

}  // namespace designer
