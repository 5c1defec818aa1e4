// ZE4000_PRINTERDATA: the print heads, prints per head, side steps and advances of the
// family's own format header.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include "PrinterDrivers/drvze4000/Ze4000Commands.h"
#include "PrinterDrivers/drvze4000/Ze4000ScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "platform/module/Export.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

class PrinterDataWindow : public DriverDialog {
 public:
  enum Id : int {
    kOk = 1,
    kCancel = 2,
    kHead1 = 102,  // to 107
    kPicture = 108,
    kHeadsTitle = 117,
    kPrintsPerHead = 110,
    kRibbonAdvance = 112,
    kPartialAdvance = 114,
    kAdvances = 116,
    kSideSteps = 119,
    kLabelHeight = 121,
    kRange = 122,
    kPrintsCaption = 109,
    kRibbonCaption = 111,
    kPartialCaption = 113,
    kAdvancesCaption = 115,
    kSideStepsCaption = 118,
    kLabelHeightCaption = 120,
  };
  static constexpr int kHeads = 6;

  PrinterDataWindow(const Ze4000Model& model, int labelHeight, const Ze4000PrinterData& d)
      : DriverDialog(nullptr, "ZE4000_PRINTERDATA"), labelHeight_(labelHeight) {
    setWindowTitle(Ze4000ScreenText(IDS_ZE4000_HEADING));
    auto* grid = new QGridLayout(this);
    auto* heads = new QGroupBox(Ze4000ScreenText(IDS_ZE4000_TXHEADS), this);
    heads->setObjectName(QString::number(kHeadsTitle));
    auto* headsLayout = new QHBoxLayout(heads);
    for (int i = 0; i < kHeads; ++i) {
      auto* head = Add(new QCheckBox(QString::number(i + 1), heads), kHead1 + i);
      head->setChecked(i == 0 || (d.heads & (1 << i)));
      head->setEnabled(i != 0);  // head 1 always prints
      headsLayout->addWidget(head);
    }
    grid->addWidget(heads, 0, 0, 1, 3);
    int row = 1;
    // each caption carries its control's id, as the value beside it does
    auto label = [&](int text, int id) {
      auto* caption = new QLabel(Ze4000ScreenText(text), this);
      caption->setObjectName(QString::number(id));
      grid->addWidget(caption, row, 0);
    };
    label(IDS_ZE4000_TXPRINTSPERHEAD, kPrintsCaption);
    prints_ = Add(new QComboBox(this), kPrintsPerHead);
    for (int i = 1; i <= 6; ++i) prints_->addItem(QString::number(i));
    prints_->setCurrentIndex(std::clamp(d.printsPerHead, 1, 6) - 1);
    grid->addWidget(prints_, row++, 1);
    sideLabel_ = new QLabel(Ze4000ScreenText(IDS_ZE4000_TXSIDESTEPS), this);
    sideLabel_->setObjectName(QString::number(kSideStepsCaption));
    grid->addWidget(sideLabel_, row, 0);
    side_ = Add(new QComboBox(this), kSideSteps);
    for (int i = 0; i <= 3; ++i) side_->addItem(QString::number(i));
    side_->setCurrentIndex(std::clamp(d.sideSteps, 0, 3));
    grid->addWidget(side_, row++, 1);
    side_->setVisible(model.sideSteps);
    sideLabel_->setVisible(model.sideSteps);
    label(IDS_ZE4000_TXADVANCES, kAdvancesCaption);
    advances_ = Add(new QSpinBox(this), kAdvances);
    advances_->setRange(1, 99);
    advances_->setValue(std::clamp(d.advances, 1, 99));
    grid->addWidget(advances_, row++, 1);
    label(IDS_ZE4000_TXRIBBONADVANCE, kRibbonCaption);
    const int ribbon = d.ribbonAdvance == 0 || d.ribbonAdvance > kZe4000MaxRibbonAdvance ? kZe4000DefaultRibbonAdvance
                                                                                          : d.ribbonAdvance;
    ribbon_ = Add(new QLineEdit(QString::number(ribbon), this), kRibbonAdvance);
    grid->addWidget(ribbon_, row++, 1);
    label(IDS_ZE4000_TXPARTIALADVANCE, kPartialCaption);
    partial_ = Add(new QLineEdit(QString::number(d.partialAdvance ? d.partialAdvance : labelHeight), this), kPartialAdvance);
    grid->addWidget(partial_, row++, 1);
    label(IDS_LABELHEIGHT, kLabelHeightCaption);
    auto* height = new QLabel(QString::number(labelHeight), this);
    height->setObjectName(QString::number(kLabelHeight));
    grid->addWidget(height, row++, 1);
    auto* range = new QLabel(Ze4000ScreenText(IDS_ZE4000_TXRANGE).arg(model.maxLength), this);
    range->setObjectName(QString::number(kRange));
    grid->addWidget(range, row++, 0, 1, 2);
    // the printer's heads over the ribbon, beside the values that set them
    auto* picture = new QLabel(this);
    picture->setObjectName(QString::number(kPicture));
    picture->setPixmap(QPixmap(QStringLiteral(":/ze4000/ze4000.png")));
    grid->addWidget(picture, 1, 2, row - 1, 1, Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = Add(buttons->button(QDialogButtonBox::Ok), kOk);
    ok_->setText(Ze4000ScreenText(IDS_OK));
    Add(buttons->button(QDialogButtonBox::Cancel), kCancel)->setText(Ze4000ScreenText(IDS_CLOSE));
    grid->addWidget(buttons, row, 0, 1, 3);
    data_ = d;
  }

  const Ze4000PrinterData& Data() const { return data_; }

 protected:
  void OnCommand(int id, int) override {
    if (id == kRibbonAdvance || id == kPartialAdvance) ok_->setEnabled(Valid());
    if (id == kCancel) reject();
    if (id != kOk) return;
    if (!Valid()) {
      QApplication::beep();
      return;
    }
    data_.heads = 1;
    for (int i = 1; i < kHeads; ++i)
      if (Control<QCheckBox>(kHead1 + i)->isChecked()) data_.heads |= 1 << i;
    data_.printsPerHead = prints_->currentIndex() + 1;
    data_.sideSteps = side_->currentIndex();
    data_.advances = advances_->value();
    data_.ribbonAdvance = ribbon_->text().toInt();
    data_.partialAdvance = partial_->text().toInt();
    accept();
  }

 private:
  bool Valid() const {
    bool a = false, b = false;
    const int ribbon = ribbon_->text().toInt(&a), partial = partial_->text().toInt(&b);
    return a && b && Ze4000AdvancesValid(ribbon, partial);
  }

  int labelHeight_;
  Ze4000PrinterData data_;
  QComboBox *prints_, *side_;
  QLabel* sideLabel_;
  QSpinBox* advances_;
  QLineEdit *ribbon_, *partial_;
  QPushButton* ok_;
};

}  // namespace

// 1 when OK stored the values into the two words, 0 when cancelled.
OVN_EXPORT int Ze4000Dialogs_PrinterData(const Ze4000Model* model, int labelHeight, std::int32_t* words) {
  if (!model || !words) return 0;
  PrinterDataWindow d(*model, labelHeight, Ze4000UnpackPrinterData(words));
  d.Start();
  d.adjustSize();
  ui::CenterWindowInWorkArea(&d);
  if (d.exec() != QDialog::Accepted) return 0;
  Ze4000PackPrinterData(d.Data(), words);
  return 1;
}
