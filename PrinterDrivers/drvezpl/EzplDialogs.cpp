#include "PrinterDrivers/drvezpl/EzplDialogs.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "PrinterDrivers/drvezpl/EzplTexts.h"

using namespace ezpltext;

namespace {
QString LatinText(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
}  // namespace

EzplParamsPage::EzplParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* column = new QVBoxLayout(this);
  column->addWidget(Add(new QCheckBox(EzplText(IDS_EZPL_OPTIMIZE_VARIABLE_DATA), this), kOptimize));
  column->addWidget(Add(new QCheckBox(EzplText(IDS_EZPL_CLEAR_BUFFER), this), kClearBuffer));
}

QCheckBox* EzplParamsPage::Check(int id) const { return Control<QCheckBox>(id); }

bool EzplParamsPage::OnInitDialog() {
  Show();
  return true;
}

EzplPageValues EzplParamsPage::Values() const {
  return {Check(kOptimize)->isChecked(), Check(kClearBuffer)->isChecked()};
}

void EzplParamsPage::Show() {
  const std::string text = ParameterText().toStdString();
  if (text.empty()) SetParameterText(LatinText(EzplHostText(text)));
  const EzplPageValues v = EzplShowValues(EzplHostText(text));
  Filling filling(this);
  Check(kOptimize)->setChecked(v.optimize);
  Check(kClearBuffer)->setChecked(v.clearBuffer);
}

void EzplParamsPage::OnCommand(int, int) {
  if (IsFilling()) return;
  SetParameterText(LatinText(EzplComposeValues(Values())));
  Show();
}
