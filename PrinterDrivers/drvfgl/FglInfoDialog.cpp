// DRIVERINFO: the model and option words with their meaning. Its own texts stand unless the
// language's block has a text for a control.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "PrinterDrivers/drvfgl/FglTexts.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "platform/module/Export.h"

namespace {

struct BlockRow {
  int control;  // 0: the caption
  int offset;   // in the language's block
};
// the controls of the meanings and the button, and the text each takes from a block
constexpr BlockRow kBlock[] = {{0, 9}, {200, 1}, {201, 2}, {202, 3}, {203, 4}, {207, 5},
                               {204, 6}, {205, 7}, {206, 8}, {1, 0}};
constexpr int kWordLabels = 100, kNoConfigMeaning = 208, kExample = 209;

class FglInfoDialog : public DriverDialog {
 public:
  FglInfoDialog(QWidget* parent, int language) : DriverDialog(parent, "DRIVERINFO"), language_(language) {
    auto* grid = new QGridLayout(this);
    // the meanings in the order of the words: model, nspl, g-hex, g-bin, g-pcx, m-hex, m-asc, m-ah, nmc
    constexpr int kMeanings[] = {200, 201, 202, 203, 207, 204, 205, 206, kNoConfigMeaning};
    for (int i = 0; i < fgltext::kInfoWords; ++i) {
      grid->addWidget(Add(new QLabel(FglText(fgltext::kInfoWordFirst + i), this), kWordLabels + i), i, 0);
      grid->addWidget(Add(new QLabel(this), kMeanings[i]), i, 1);
    }
    grid->addWidget(Add(new QLabel(FglText(fgltext::IDS_FGL_INFO_EXAMPLE), this), kExample), fgltext::kInfoWords, 0,
                    1, 2);
    auto* ok = Add(new QPushButton(this), 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, fgltext::kInfoWords + 1, 1);
  }

 protected:
  bool OnInitDialog() override {
    for (const BlockRow& row : kBlock) Set(row.control, FglText(fgltext::kInfoOwnFirst + row.offset));
    Set(kNoConfigMeaning, FglText(fgltext::IDS_FGL_INFO_NMC));
    if (language_ > 0) {
      const int block = fgltext::kInfoBlock + fgltext::kInfoBlockStep * language_;
      for (const BlockRow& row : kBlock)
        if (const QString text = FglText(block + row.offset); !text.isEmpty()) Set(row.control, text);
    }
    return true;
  }

 private:
  void Set(int control, const QString& text) {
    if (control == 0) {
      setWindowTitle(text);
    } else if (auto* label = Control<QLabel>(control)) {
      label->setText(text);
    } else if (auto* button = Control<QPushButton>(control)) {
      button->setText(text);
    }
  }
  int language_;
};

}  // namespace

OVN_EXPORT int FglDialogs_DriverInfo(QWidget* parent, int language) {
  FglInfoDialog d(parent ? parent : QApplication::activeWindow(), language);
  d.Start();
  d.exec();
  return 1;
}
