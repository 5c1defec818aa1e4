#include "PrinterDrivers/drvbixolon/BixDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "PrinterDrivers/drvbixolon/BixModels.h"
#include "PrinterDrivers/drvbixolon/BixTexts.h"

using namespace bixtext;

namespace {

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

QStringList TextRun(int first, std::size_t count) {
  QStringList out;
  for (std::size_t i = 0; i < count; ++i) out << BixText(first + int(i));
  return out;
}

}  // namespace

BixParamsPage::BixParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  flash_ = Add(new QCheckBox(BixText(IDS_BIX_ENABLE_FLASH), this), kFlash);
  grid->addWidget(flash_, 0, 0, 1, 2);
  rfid_ = Add(new QCheckBox(BixText(IDS_BIX_RFID), this), kRfid);
  grid->addWidget(rfid_, 1, 0, 1, 2);
  grid->addWidget(new QLabel(BixText(IDS_BIX_BUFFERING), this), 2, 0);
  buffering_ = Add(new QComboBox(this), kBuffering);
  buffering_->addItems(BixTextList({IDS_BIX_DEFAULT, IDS_BIX_DOUBLE, IDS_BIX_SINGLE}));
  grid->addWidget(buffering_, 2, 1);
  grid->addWidget(new QLabel(BixText(IDS_BIX_COUNTRY), this), 3, 0);
  country_ = Add(new QComboBox(this), kCountry);
  country_->addItems(BixTextList({IDS_BIX_DEFAULT}) + TextRun(kFirstCountry, BixCountries().size()));
  grid->addWidget(country_, 3, 1);
  grid->addWidget(new QLabel(BixText(IDS_BIX_CODE_PAGE), this), 4, 0);
  codePage_ = Add(new QComboBox(this), kCodePage);
  codePage_->addItems(TextRun(kFirstCodePage, BixCodePages().size()));
  grid->addWidget(codePage_, 4, 1);
}

bool BixParamsPage::OnInitDialog() {
  Show();
  SetParameterText(Latin(BixComposeValues(Values())));
  return true;
}

BixPageValues BixParamsPage::Values() const {
  BixPageValues v;
  v.flash = flash_->isChecked();
  v.rf = rfid_->isChecked();
  v.buffering = buffering_->currentIndex();
  v.country = country_->currentIndex();
  v.codePage = codePage_->currentIndex();
  return v;
}

void BixParamsPage::SetValues(const BixPageValues& v) {
  Filling filling(this);
  flash_->setChecked(v.flash);
  rfid_->setChecked(v.rf);
  buffering_->setCurrentIndex(v.buffering);
  country_->setCurrentIndex(v.country < country_->count() ? v.country : 0);
  codePage_->setCurrentIndex(v.codePage);
}

void BixParamsPage::Show() {
  SetValues(BixShowValues(Model().toStdString(), ParameterText().toStdString(), CodePageText().toStdString()));
}

void BixParamsPage::OnCommand(int id, int) {
  if (IsFilling()) return;
  if (id == kCodePage) {
    SetCodePageText(QString::number(codePage_->currentIndex()));
    return;
  }
  SetParameterText(Latin(BixComposeValues(Values())));
  Show();
}

BixInfoDialog::BixInfoDialog(QWidget* parent, int codePages, int countries)
    : DriverDialog(parent, QStringLiteral("DRIVERINFO")) {
  setWindowTitle(BixText(IDS_BIX_DRIVER_INFO));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(BixText(IDS_BIX_CODE_PAGES), this), 0, 0);
  grid->addWidget(new QLabel(BixText(IDS_BIX_COUNTRY_CODES), this), 0, 1);
  auto* pages = Add(new QListWidget(this), kCodePages);
  const auto table = BixCodePages();
  for (int i = 0; i < codePages && i < int(table.size()); ++i)
    pages->addItem(QStringLiteral("%1\t%2\t%3").arg(i).arg(Latin(table[std::size_t(i)].name),
                                                          Latin(table[std::size_t(i)].codePage)));
  grid->addWidget(pages, 1, 0);
  auto* list = Add(new QListWidget(this), kCountries);
  const QStringList names = TextRun(kFirstCountry, BixCountries().size());
  for (int i = 0; i < countries && i < int(names.size()); ++i)
    list->addItem(QStringLiteral("CT%1\t%2").arg(i).arg(names[i]));
  grid->addWidget(list, 1, 1);
  grid->addWidget(Add(new QPushButton(BixText(IDS_BIX_OK), this), kOk), 2, 1);
}

void BixInfoDialog::OnCommand(int id, int) {
  if (id == kOk) accept();
}
