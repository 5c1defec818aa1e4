#include "PrinterDrivers/drvwindows/WinParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "PrinterDrivers/drvwindows/WinScreenTexts.h"
#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "platform/module/Export.h"

using namespace wintext;

namespace {

constexpr char kEmptyText[] = "c nodef k";

}  // namespace

WinParamsPage::WinParamsPage(const PRNIO_DRIVERPARAMS& record, WinState& state)
    : DriverParamsPage(record), z_(state) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](int text, int id) {
    auto* c = Add(new QCheckBox(WinText(text), this), id);
    grid->addWidget(c, row++, 0, 1, 2);
    return c;
  };
  auto list = [&](int label, int id, const QStringList& items) {
    grid->addWidget(new QLabel(WinText(label), this), row, 0);
    auto* c = Add(new QComboBox(this), id);
    c->addItems(items);
    grid->addWidget(c, row++, 1);
    return c;
  };
  colour_ = Add(new QRadioButton(WinText(IDS_WIN_COLOUR), this), kColour);
  grid->addWidget(colour_, row++, 0, 1, 2);
  monochrome_ = Add(new QRadioButton(WinText(IDS_WIN_MONOCHROME), this), kMonochrome);
  grid->addWidget(monochrome_, row++, 0, 1, 2);
  fonts_ = check(IDS_WIN_PRINTERFONTS, kPrinterFonts);
  keep_ = check(IDS_WIN_KEEPSIZE, kKeepSize);
  copyLimit_ = check(IDS_WIN_COPYLIMIT, kCopyLimit);
  single_ = check(IDS_WIN_SINGLEIMAGE, kSingleImage);
  linesAsGraphics_ = check(IDS_WIN_LINESASGRAPHICS, kLinesAsGraphics);
  nbs_ = check(IDS_WIN_NBS, kNbs);
  nbs_->setEnabled(false);
  merge_ = list(IDS_WIN_MERGE, kMerge, WinTextList({IDS_WIN_MERGE_AND, IDS_WIN_MERGE_COPY, IDS_WIN_MERGE_OR}));
  bin_ = list(IDS_WIN_BIN, kBin, {});
  selection_ = list(IDS_WIN_SELECTION, kSelection,
                    WinTextList({IDS_WIN_SELECT_PRINTTIME, IDS_WIN_SELECT_DEFAULT, IDS_WIN_SELECT_PORT}));
  current_ = new QLabel(this);
  current_->setObjectName(QString::number(kCurrentPrinter));
  grid->addWidget(new QLabel(WinText(IDS_WIN_CURRENT), this), row, 0);
  grid->addWidget(current_, row++, 1);
}

bool WinParamsPage::OnInitDialog() {
  Show();
  return true;
}

QString WinParamsPage::Compose() const {
  // the words the dialog does not show are kept from the host's text
  WinSettings s;
  ParseWinParams(ParameterText().toStdString(), z_.nbsModel, s);
  s.colour = colour_->isChecked();
  s.printerFonts = fonts_->isChecked();
  s.keepSize = keep_->isChecked();
  s.sendSize = !s.keepSize;
  s.copyLimit = copyLimit_->isChecked();
  if (!s.copyLimit) s.maxCopies = 0;
  s.singleImage = single_->isChecked();
  s.linesAsRects = !linesAsGraphics_->isChecked();
  s.rop = merge_->currentIndex() == 0 ? WinRop::And : merge_->currentIndex() == 2 ? WinRop::Or : WinRop::Copy;
  // "Auto" stands first when the printer has two bins or more
  const int offset = z_.bins.size() >= 2 ? 1 : 0;
  s.bin = std::max(0, bin_->currentIndex() + 1 - offset);
  if (bin_->count() == 0) s.bin = 0;
  const int sel = selection_->currentIndex();
  s.select = sel == 0 ? WinSelect::PrintTime : sel == 2 ? WinSelect::OnPort : WinSelect::Default;
  if (s.select == WinSelect::PrintTime) s.printerFonts = false;  // the box is cleared for that choice
  return QString::fromStdString(ComposeWinParams(s, z_.nbsModel));
}

void WinParamsPage::Show() {
  if (ParameterText().isEmpty()) SetParameterText(QString::fromLatin1(kEmptyText));
  WinSettings s;
  if (!ParseWinParams(ParameterText().toStdString(), z_.nbsModel, s)) return;
  if (s.bin < 0 || std::size_t(s.bin) > z_.bins.size()) s.bin = 0;
  Filling filling(this);
  colour_->setChecked(s.colour);
  monochrome_->setChecked(!s.colour);
  const bool printTime = s.select == WinSelect::PrintTime;
  fonts_->setEnabled(!printTime);
  fonts_->setChecked(s.printerFonts && !printTime);
  keep_->setChecked(s.keepSize);
  copyLimit_->setChecked(s.copyLimit);
  single_->setChecked(s.singleImage);
  linesAsGraphics_->setChecked(!s.linesAsRects);
  nbs_->setChecked(s.nbs);
  merge_->setCurrentIndex(s.rop == WinRop::And ? 0 : s.rop == WinRop::Or ? 2 : 1);
  bin_->clear();
  const int offset = z_.bins.size() >= 2 ? 1 : 0;
  if (offset) bin_->addItem(WinText(IDS_WIN_BIN_AUTO));
  for (std::size_t i = 0; i < z_.bins.size(); ++i)
    bin_->addItem(QStringLiteral("%1: %2").arg(int(i + 1)).arg(QString::fromStdString(z_.bins[i])));
  bin_->setCurrentIndex(s.bin > 0 ? s.bin - 1 + offset : 0);
  selection_->setCurrentIndex(printTime ? 0 : s.select == WinSelect::OnPort ? 2 : 1);
  if (s.select == WinSelect::OnPort) {
    std::string queue;
    const WinPortText split = SplitWinPortText(z_.portText);
    const std::string port = split.port.empty() ? split.printer : split.port;
    if (FindPrinterByPort(&queue, port.c_str())) {
      z_.device = queue;
      if (IDriverList* printers = DriverWindowOf<IDriverList>(z_.hostRecord)) {
        const std::u16string name = QString::fromStdString(queue).toStdU16String();
        for (int i = 0; i < printers->Count(); ++i)
          if (printers->Text(i) == name) {
            printers->Select(i);
            break;
          }
      }
    }
  }
  current_->setVisible(!printTime);
  current_->setText(printTime ? QString()
                              : QStringLiteral("%1 (%2)").arg(QString::fromStdString(z_.device),
                                                              QString::fromStdString(z_.portText)));
}

void WinParamsPage::OnCommand(int, int) {
  SetParameterText(Compose());
  Show();
}

OVN_EXPORT PrnWord WinDialogs_ParamsRequest(WinState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [&z](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    return new WinParamsPage(r, z);
  });
}

OVN_EXPORT void WinDialogs_DropParamsPage(WinState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
