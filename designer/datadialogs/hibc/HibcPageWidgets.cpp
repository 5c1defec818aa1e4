#include "designer/datadialogs/hibc/HibcPageWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"

namespace designer {

using namespace hibcdlg;
using ui::Named;

namespace {

// Hint texts of the edits.
constexpr int kHintLic = engtext::IDS_LICPRI_LIC, kHintPcn = engtext::IDS_LICPRI_PCN, kHintUm = engtext::IDS_LICPRI_UM,
              kHintIndicator = engtext::IDS_EANPRI_PI, kHintNumber = engtext::IDS_MANUFACITEM,
              kHintLicQuantity = engtext::IDS_NOLABELS, kHintLicDate = engtext::IDS_LICSEC_DATE,
              kHintLot = engtext::IDS_LOTBATCH, kHintAi22Quantity = engtext::IDS_EAN22_QUAN,
              kHintAi22Date = engtext::IDS_EAN22_DATE, kHintAi240 = engtext::IDS_EAN240_PCN;

// the buttons' names, which tests and the model's order go by, and their texts
constexpr const char* kDateNames[7] = {"MMYY", "MMDDYY", "YYMMDD", "YYMMDDHH", "YYJJJ", "YYJJJHH", "nodate"};
constexpr int kDateTexts[7] = {
    engtext::IDS_DATES_MMYY,  engtext::IDS_DATES_MMDDYY,  engtext::IDS_DATES_YYMMDD, engtext::IDS_DATES_YYMMDDHH,
    engtext::IDS_DATES_YYJJJ, engtext::IDS_DATES_YYJJJHH, engtext::IDS_NONE};
constexpr const char* kQuantityNames[3] = {"2-digit", "5-digit", "none"};
constexpr int kQuantityTexts[3] = {engtext::IDS_HIBC_QUANTITY2, engtext::IDS_HIBC_QUANTITY5, engtext::IDS_NONE};

void Put(QLineEdit* edit, const std::u16string& text) {
  const QString q = QString::fromStdU16String(text);
  if (edit->text() != q) edit->setText(q);
}

void HibcPageWidgetsCheck(QRadioButton* radio, bool on) {
  const QSignalBlocker block(radio);
  radio->setChecked(on);
}

int QuantityIndex(Quantity q) { return q == Quantity::kTwoDigit ? 0 : q == Quantity::kFiveDigit ? 1 : 2; }
Quantity QuantityAt(int i) { return i == 0 ? Quantity::kTwoDigit : i == 1 ? Quantity::kFiveDigit : Quantity::kNone; }

Edited Digits(std::u16string_view t) { return FilterDigits(t); }
Edited AlphaNum(std::u16string_view t) { return FilterAlphaNum(t); }

// A row of radio buttons in a box of its own.
QGroupBox* RadioRow(const QString& title, QRadioButton* const* radios, int count, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* row = new QHBoxLayout(box);
  for (int i = 0; i < count; ++i) row->addWidget(radios[i]);
  return box;
}

}  // namespace

CDlgHibcPage::CDlgHibcPage(int templateId, const QString& title, HibcPageHost& host, QWidget* parent)
    : QGroupBox(title, parent), host_(host), templateId_(templateId) {
  setObjectName(QStringLiteral("dlg%1").arg(templateId));
}

QLineEdit* CDlgHibcPage::Edit(int id, int limit) {
  auto* e = Named(new QLineEdit(this), id);
  e->setMaxLength(limit);
  return e;
}

QLineEdit* CDlgHibcPage::Display(int id) {
  auto* e = Named(new QLineEdit(this), id);
  e->setReadOnly(true);
  e->setMaxLength(1);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

QCheckBox* CDlgHibcPage::Variable(int id, HibcPageHost::Flag flag) {
  auto* box = Named(new QCheckBox(host_.Text(engtext::IDS_DLG_VARIABLE), this), id);
  host_.BindBox(box, std::move(flag));
  return box;
}

QRadioButton* CDlgHibcPage::Radio(const QString& text, const char* name, std::function<void()> choose) {
  auto* r = new QRadioButton(text, this);
  r->setObjectName(QString::fromLatin1(name));
  r->setAutoExclusive(false);  // the model decides which button is checked
  connect(r, &QRadioButton::clicked, this, [this, choose = std::move(choose)] {
    choose();
    host_.Changed();
  });
  return r;
}

void CDlgHibcPage::Row(QGridLayout* grid, int row, int caption, QWidget* control, QWidget* box) {
  grid->addWidget(new QLabel(host_.Text(caption), this), row, 0);
  grid->addWidget(control, row, 1);
  if (box) grid->addWidget(box, row, 2);
}

template <class M>
void CDlgHibcPage::QuantityDateLot(M& m, QRadioButton** quantities, QRadioButton** dates, QLineEdit* quantity,
                                   QLineEdit* date, QLineEdit* lot, int quantityHint, int dateHint) {
  for (int i = 0; i < 3; ++i)
    quantities[i] =
        Radio(host_.Text(kQuantityTexts[i]), kQuantityNames[i], [&m, i] { m.ChooseQuantity(QuantityAt(i)); });
  for (int i = 0; i < 7; ++i)
    dates[i] = Radio(host_.Text(kDateTexts[i]), kDateNames[i], [&m, i] { m.ChooseDate(DateFormat(i)); });
  host_.BindEdit(quantity, quantityHint, [&m]() -> std::u16string& { return m.quantityText; }, Digits);
  host_.BindEdit(date, dateHint, [&m]() -> std::u16string& { return m.dateText; },
                 [&m](std::u16string_view t) { return FilterDate(m.date, t); });
  host_.BindEdit(lot, kHintLot, [&m]() -> std::u16string& { return m.lot; }, AlphaNum);
}

CDlgLICPriDlgProc::CDlgLICPriDlgProc(HibcPageHost& host, QWidget* parent)
    : CDlgHibcPage(371, host.Text(engtext::IDS_HIBC_LICPRIMARYTITLE), host, parent) {
  auto* grid = new QGridLayout(this);
  lic = Edit(16652, 4);
  pcn = Edit(16654, 13);
  um = Edit(16656, 1);
  link = Display(16658);
  linkCaption = new QLabel(host_.Text(engtext::IDS_DLG_LINK), this);
  Pages& m = host.Model();
  Row(grid, 0, engtext::IDS_HIBC_TXLIC, lic, Variable(16678, [&m]() -> bool& { return m.licPri.varLic; }));
  Row(grid, 1, engtext::IDS_HIBC_TXPCN, pcn, Variable(16679, [&m]() -> bool& { return m.licPri.varPcn; }));
  Row(grid, 2, engtext::IDS_HIBC_TXUM, um, Variable(16680, [&m]() -> bool& { return m.licPri.varUm; }));
  grid->addWidget(linkCaption, 3, 0);
  grid->addWidget(link, 3, 1);
  host.BindEdit(lic, kHintLic, [&m]() -> std::u16string& { return m.licPri.lic; }, FilterLic);
  host.BindEdit(pcn, kHintPcn, [&m]() -> std::u16string& { return m.licPri.pcn; }, AlphaNum);
  host.BindEdit(um, kHintUm, [&m]() -> std::u16string& { return m.licPri.um; }, Digits);
}

void CDlgLICPriDlgProc::Show(const Pages& p) {
  Put(lic, p.licPri.lic);
  Put(pcn, p.licPri.pcn);
  Put(um, p.licPri.um);
  Put(link, p.licPri.link);
  const bool withLink = p.Visible().licPriLink;
  link->setVisible(withLink);
  linkCaption->setVisible(withLink);
  findChild<QCheckBox*>(ui::ControlName(16678))->setChecked(p.licPri.varLic);
  findChild<QCheckBox*>(ui::ControlName(16679))->setChecked(p.licPri.varPcn);
  findChild<QCheckBox*>(ui::ControlName(16680))->setChecked(p.licPri.varUm);
}

CDlgEANPriDlgProc::CDlgEANPriDlgProc(HibcPageHost& host, QWidget* parent)
    : CDlgHibcPage(372, host.Text(engtext::IDS_HIBC_EANPRIMARYTITLE), host, parent) {
  auto* grid = new QGridLayout(this);
  indicator = Edit(16661, 1);
  number = Edit(16663, 12);
  link = Display(16665);
  Pages& m = host.Model();
  Row(grid, 0, engtext::IDS_HIBC_TXPACKINDICATOR, indicator,
      Variable(16681, [&m]() -> bool& { return m.eanPri.varIndicator; }));
  Row(grid, 1, engtext::IDS_HIBC_TXITEMNUMBER, number, Variable(16682, [&m]() -> bool& { return m.eanPri.varNumber; }));
  Row(grid, 2, engtext::IDS_HIBC_TXLINKCHARACTER, link);
  host.BindEdit(indicator, kHintIndicator, [&m]() -> std::u16string& { return m.eanPri.indicator; }, Digits);
  host.BindEdit(number, kHintNumber, [&m]() -> std::u16string& { return m.eanPri.number; }, Digits);
}

void CDlgEANPriDlgProc::Show(const Pages& p) {
  Put(indicator, p.eanPri.indicator);
  Put(number, p.eanPri.number);
  Put(link, p.eanPri.link);
  findChild<QCheckBox*>(ui::ControlName(16681))->setChecked(p.eanPri.varIndicator);
  findChild<QCheckBox*>(ui::ControlName(16682))->setChecked(p.eanPri.varNumber);
}

CDlgLICSecDlgProc::CDlgLICSecDlgProc(HibcPageHost& host, QWidget* parent)
    : CDlgHibcPage(373, host.Text(engtext::IDS_HIBC_LICSECONDARYTITLE), host, parent) {
  Pages& m = host.Model();
  LicSecPage& s = m.licSec;
  kinds[0] = Radio(host_.Text(engtext::IDS_NUMERIC), "numeric", [&s] { s.ChooseKind(LicSecKind::kNumeric); });
  kinds[1] = Radio("$", "dollar", [&s] { s.ChooseKind(LicSecKind::kDollar); });
  kinds[2] = Radio("$$", "dollars", [&s] { s.ChooseKind(LicSecKind::kDoubleDollar); });
  quantity = Edit(16641, 2);
  date = Edit(16643, 5);
  lot = Edit(16645, 13);
  QuantityDateLot(s, quantities, dates, quantity, date, lot, kHintLicQuantity, kHintLicDate);
  link = Display(16647);
  check = Display(16649);
  linkCaption = Named(new QLabel(host_.Text(engtext::IDS_DLG_LINK), this), 16646);
  varQuantity = Variable(16683, [&s]() -> bool& { return s.varQuantity; });
  varDate = Variable(16684, [&s]() -> bool& { return s.varDate; });

  auto* grid = new QGridLayout(this);
  kindGroup = RadioRow(host_.Text(engtext::IDS_HIBC_QUANTITYDATEREFERENCE), kinds, 3, this);
  quantityGroup = RadioRow(host_.Text(engtext::IDS_QUANTITY), quantities, 3, this);
  dateGroup = RadioRow(host_.Text(engtext::IDS_HIBC_DATE), dates, 7, this);
  grid->addWidget(kindGroup, 0, 0, 1, 3);
  grid->addWidget(quantityGroup, 1, 0, 1, 3);
  Row(grid, 2, engtext::IDS_HIBC_TXQUANTITY, quantity, varQuantity);
  grid->addWidget(dateGroup, 3, 0, 1, 3);
  Row(grid, 4, engtext::IDS_HIBC_TXDATE, date, varDate);
  Row(grid, 5, engtext::IDS_HIBC_TXLOT, lot, Variable(16685, [&s]() -> bool& { return s.varLot; }));
  grid->addWidget(linkCaption, 6, 0);
  grid->addWidget(link, 6, 1);
  Row(grid, 7, engtext::IDS_HIBC_TXCHECKCHARACTER, check);
}

void CDlgLICSecDlgProc::Show(const Pages& p) {
  const LicSecPage& s = p.licSec;
  for (int i = 0; i < 3; ++i) HibcPageWidgetsCheck(kinds[i], int(s.kind) == i);
  for (int i = 0; i < 3; ++i) HibcPageWidgetsCheck(quantities[i], QuantityIndex(s.quantity) == i);
  for (int i = 0; i < 7; ++i) HibcPageWidgetsCheck(dates[i], int(s.date) == i);
  const bool dollars = s.kind == LicSecKind::kDoubleDollar;
  // "numeric" offers the Julian date alone; "$" neither quantity nor date
  quantityGroup->setVisible(dollars);
  dateGroup->setVisible(s.kind != LicSecKind::kDollar);
  for (int i = 0; i < 7; ++i) dates[i]->setVisible(dollars || DateFormat(i) == DateFormat::kYYJJJ);
  quantity->setVisible(s.QuantityShown());
  varQuantity->setVisible(s.QuantityShown());
  date->setVisible(s.DateShown());
  varDate->setVisible(s.DateShown());
  quantity->setMaxLength(std::max(1, QuantityLength(s.quantity)));
  date->setMaxLength(std::max(1, DateLength(s.date)));
  Put(quantity, s.quantityText);
  Put(date, s.dateText);
  Put(lot, s.lot);
  Put(link, s.link);
  Put(check, s.check);
  const bool withLink = p.Visible().licSecLink;
  link->setVisible(withLink);
  linkCaption->setVisible(withLink);
  varQuantity->setChecked(s.varQuantity);
  varDate->setChecked(s.varDate);
  findChild<QCheckBox*>(ui::ControlName(16685))->setChecked(s.varLot);
}

CDlgEAN22DlgProc::CDlgEAN22DlgProc(HibcPageHost& host, QWidget* parent)
    : CDlgHibcPage(374, host.Text(engtext::IDS_HIBC_AI22TITLE), host, parent) {
  Ai22Page& a = host.Model().ai22;
  auto* appId = new QLineEdit("22", this);
  appId->setEnabled(false);
  quantity = Edit(1650, 2);
  date = Edit(1651, 4);
  lot = Edit(1643, 13);
  QuantityDateLot(a, quantities, dates, quantity, date, lot, kHintAi22Quantity, kHintAi22Date);
  dates[6]->setText(host.Text(engtext::IDS_NONE));
  link = Display(1645);
  varQuantity = Variable(16686, [&a]() -> bool& { return a.varQuantity; });
  varDate = Variable(16687, [&a]() -> bool& { return a.varDate; });
  auto* grid = new QGridLayout(this);
  Row(grid, 0, engtext::IDS_HIBC_TXAPPLICATIONID, appId);
  grid->addWidget(RadioRow(host_.Text(engtext::IDS_QUANTITY), quantities, 3, this), 1, 0, 1, 3);
  Row(grid, 2, engtext::IDS_HIBC_TXQUANTITY, quantity, varQuantity);
  grid->addWidget(RadioRow(host_.Text(engtext::IDS_HIBC_DATE), dates, 7, this), 3, 0, 1, 3);
  Row(grid, 4, engtext::IDS_HIBC_TXDATE, date, varDate);
  Row(grid, 5, engtext::IDS_HIBC_TXLOT, lot, Variable(16688, [&a]() -> bool& { return a.varLot; }));
  Row(grid, 6, engtext::IDS_DLG_LINK, link);
}

void CDlgEAN22DlgProc::Show(const Pages& p) {
  const Ai22Page& a = p.ai22;
  for (int i = 0; i < 3; ++i) HibcPageWidgetsCheck(quantities[i], QuantityIndex(a.quantity) == i);
  for (int i = 0; i < 7; ++i) HibcPageWidgetsCheck(dates[i], int(a.date) == i);
  quantity->setEnabled(a.QuantityEnabled());
  varQuantity->setEnabled(a.QuantityEnabled());
  date->setEnabled(a.DateEnabled());
  varDate->setEnabled(a.DateEnabled());
  quantity->setMaxLength(std::max(1, QuantityLength(a.quantity)));
  date->setMaxLength(std::max(1, DateLength(a.date)));
  Put(quantity, a.quantityText);
  Put(date, a.dateText);
  Put(lot, a.lot);
  Put(link, a.link);
  varQuantity->setChecked(a.varQuantity);
  varDate->setChecked(a.varDate);
  findChild<QCheckBox*>(ui::ControlName(16688))->setChecked(a.varLot);
}

CDlgEAN240DlgProc::CDlgEAN240DlgProc(HibcPageHost& host, QWidget* parent)
    : CDlgHibcPage(375, host.Text(engtext::IDS_HIBC_AI240TITLE), host, parent) {
  Ai240Page& a = host.Model().ai240;
  auto* appId = new QLineEdit("240", this);
  appId->setEnabled(false);
  pcn = Edit(16670, 13);
  auto* grid = new QGridLayout(this);
  Row(grid, 0, engtext::IDS_HIBC_TXAPPLICATIONID, appId);
  Row(grid, 1, engtext::IDS_HIBC_TXPCN, pcn, Variable(16689, [&a]() -> bool& { return a.varPcn; }));
  host.BindEdit(pcn, kHintAi240, [&a]() -> std::u16string& { return a.pcn; }, AlphaNum);
}

void CDlgEAN240DlgProc::Show(const Pages& p) {
  Put(pcn, p.ai240.pcn);
  findChild<QCheckBox*>(ui::ControlName(16689))->setChecked(p.ai240.varPcn);
}

}  // namespace designer
