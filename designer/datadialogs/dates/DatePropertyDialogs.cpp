#include "designer/datadialogs/dates/DatePropertyDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LanguageFiles.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/dates/DateNameTexts.h"
#include "engine/label/dates/Dates.h"
#include "platform/ini/Profile.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
using namespace dates;

using ui::Q;

QString WeekdayName(const DialogHost& host, int weekday) { return host.QText(datenames::kWeekdayTexts[weekday - 1]); }

std::u16string BaseName(const std::u16string& file) {
  return QFileInfo(Q(file)).completeBaseName().toLower().toStdU16String();
}

}  // namespace

CDlgYearFormat::CDlgYearFormat(int type, const DialogHost& host, QWidget* parent) : QDialog(parent), type_(type) {
  setWindowTitle(host.QText(engtext::IDS_DLG_YEARFORMAT));
  auto* box = new QVBoxLayout(this);
  struct Choice {
    int id, type, text;
  };
  for (const Choice& c :
       {Choice{6300, 7, engtext::IDS_DLG_YEARFOURDIGITS}, Choice{6301, 0, engtext::IDS_DLG_YEARTWODIGITS},
        Choice{6302, 14, engtext::IDS_DLG_YEARONEDIGIT}}) {
    auto* radio = Named(new QRadioButton(host.QText(c.text), this), c.id);
    radio->setChecked(c.type == type);
    connect(radio, &QRadioButton::clicked, this, [this, t = c.type] { type_ = t; });
    box->addWidget(radio);
  }
  box->addWidget(AddOkCancel(this, 312, host));
}

CDlgJulianProperty::CDlgJulianProperty(std::u16string settingsFile, const DialogHost& host, QWidget* parent)
    : QDialog(parent), file_(std::move(settingsFile)), host_(host), read_(ReadDateChange(file_)) {
  setWindowTitle(host.QText(engtext::IDS_DLG_JULIANDATEPROPERTY));
  auto* box = new QVBoxLayout(this);
  modulo_ = Named(new QRadioButton(host_.QText(engtext::IDS_DLG_ADDWITHMODULO365), this), 7002);
  plain_ = Named(new QRadioButton(host_.QText(engtext::IDS_ADD), this), 7003);
  (read_.julianAddMode ? plain_ : modulo_)->setChecked(true);
  box->addWidget(modulo_);
  box->addWidget(plain_);
  box->addWidget(AddOkCancel(this, 316, host));
}

void CDlgJulianProperty::accept() {
  const int addMode = plain_->isChecked() ? 1 : 0;
  // the normal/special choice is not offered: the stored mode is carried through
  if (addMode != read_.julianAddMode && !WriteJulian(file_, read_.julianMode, addMode))
    return host_.Error(host_.Text(engtext::IDS_SETUP_NOTWRITTEN), this);
  QDialog::accept();
}

CDlgDayCode::CDlgDayCode(std::u16string settingsFile, const DialogHost& host, QWidget* parent)
    : QDialog(parent), file_(std::move(settingsFile)), host_(host), mondayFirst_(ReadDateChange(file_).mondayFirst) {
  setWindowTitle(host.QText(engtext::IDS_DATES_DAYCODE));
  auto* form = new QFormLayout(this);
  const auto codes = ReadDayCodes(file_);
  for (int row = 0; row < 7; ++row) {
    const int weekday = WeekdayOfRow(row, mondayFirst_);
    auto* edit = new QLineEdit(QString(QChar(codes[std::size_t(weekday - 1)])), this);
    edit->setMaxLength(1);
    rows_.push_back(edit);
    form->addRow(WeekdayName(host, weekday), edit);
  }
  form->addRow(AddOkCancel(this, 317, host));
}

void CDlgDayCode::accept() {
  auto codes = ReadDayCodes(file_);
  for (int row = 0; row < 7; ++row) {
    const QString text = rows_[std::size_t(row)]->text();
    if (!text.isEmpty()) codes[std::size_t(WeekdayOfRow(row, mondayFirst_) - 1)] = text[0].unicode();
  }
  if (!WriteDayCodes(file_, codes)) return host_.Error(host_.Text(engtext::IDS_SETUP_NOTWRITTEN), this);
  QDialog::accept();
}

CDlgOwnLanguage::CDlgOwnLanguage(bool months, int number, std::u16string alias, std::u16string settingsFile,
                                 const DialogHost& host, QWidget* parent)
    : QDialog(parent),
      months_(months),
      number_(number),
      oldAlias_(std::move(alias)),
      file_(std::move(settingsFile)),
      mondayFirst_(ReadDateChange(file_).mondayFirst) {
  setWindowTitle(host.QText(engtext::IDS_OWNLANGUAGE_HEADING));
  auto* form = new QFormLayout(this);
  alias_ = new QLineEdit(Q(oldAlias_), this);
  alias_->setMaxLength(49);
  form->addRow(host.QText(engtext::IDS_TXNAME), alias_);
  const int rows = months_ ? 12 : 7;
  for (int row = 0; row < rows; ++row) {
    auto* edit = new QLineEdit(this);
    edit->setMaxLength(CDates::kNameChars - 1);
    QString caption;
    std::u16string key;
    if (months_) {
      caption = host.QText(datenames::kMonthTexts[row]);
      key = u"Month" + QString::number(row + 1).toStdU16String();
    } else {
      const int weekday = WeekdayOfRow(row, mondayFirst_);
      caption = WeekdayName(host, weekday);
      key = u"Day" + QString::number(weekday).toStdU16String();
    }
    if (number_ > 0) {
      const std::u16string value = plat::ini::GetW(file_, oldAlias_ + (months_ ? u"/Months" : u"/Days"), key);
      edit->setText(value.empty() && months_ ? QString("???????????") : Q(value));
    }
    rows_.push_back(edit);
    form->addRow(caption, edit);
  }
  auto* buttons = AddOkCancel(this, 315, host);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  form->addRow(buttons);
  const auto enable = [this] {
    ok_->setEnabled(number_ > 0 || IsValidAlias(alias_->text().trimmed().toStdU16String()));
  };
  connect(alias_, &QLineEdit::textChanged, this, enable);
  enable();
}

void CDlgOwnLanguage::accept() {
  const std::u16string alias = alias_->text().trimmed().toStdU16String();
  if (!IsValidAlias(alias)) return;
  // the names in weekday order, Monday first, whatever the rows' order
  std::vector<std::u16string> names(rows_.size());
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const std::size_t key = months_ ? row : std::size_t(WeekdayOfRow(int(row), mondayFirst_) - 1);
    names[key] = rows_[row]->text().toStdU16String();
  }
  if (number_ > 0) {
    if (!SaveOwnSpelling(file_, months_, number_, oldAlias_, alias, names)) return;
  } else {
    number_ = CreateOwnSpelling(file_, months_, alias, names);
    if (number_ == 0) return;
  }
  result_ = alias;
  QDialog::accept();
}

CDlgDayMonthLanguage::CDlgDayMonthLanguage(bool months, std::u16string language, std::u16string settingsFile,
                                           const DialogHost& host, QWidget* parent)
    : QDialog(parent), months_(months), file_(std::move(settingsFile)), host_(host) {
  setWindowTitle(host.QText(months ? engtext::IDS_DATES_LANGUAGE_MONTH : engtext::IDS_SELECTLANGUAGE));
  auto* box = new QVBoxLayout(this);
  combo_ = new QComboBox(this);
  box->addWidget(combo_);
  auto* own = Named(
      new QPushButton(host.QText(months ? engtext::IDS_DLG_OWNMONTHSPELLING : engtext::IDS_DLG_OWNDAYSPELLING), this),
      6501);
  if (!host.QText(engtext::IDS_DATES_LANGUAGE_BUTDAY).isEmpty())
    own->setText(host.QText(engtext::IDS_DATES_LANGUAGE_BUTDAY));
  delete_ = Named(new QPushButton(host_.QText(engtext::IDS_DELETE), this), 6502);
  box->addWidget(own);
  box->addWidget(delete_);
  box->addWidget(AddOkCancel(this, 314, host));
  connect(own, &QPushButton::clicked, this, [this] { OwnSpelling(); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
    const Choice* c = Chosen();
    delete_->setEnabled(c && c->own > 0);
  });
  Fill(language);
}

void CDlgDayMonthLanguage::Fill(const std::u16string& select) {
  const QSignalBlocker blocker(combo_);
  choices_.clear();
  combo_->clear();
  const std::u16string program = BaseName(host_.State().setup.Data().CountryDLL);
  int chosen = -1, programEntry = -1;
  for (const LanguageFile& f : LanguageFiles(host_.State())) {
    if (choices_.size() >= 50) break;
    const std::u16string marker = BaseName(f.path);
    if (marker == program) programEntry = int(choices_.size());
    if (chosen < 0 && !select.empty() && marker.starts_with(select)) chosen = int(choices_.size());
    choices_.push_back({f.name, marker, 0});
  }
  for (const dates::OwnSpelling& s : ReadOwnSpellings(file_, months_)) {
    if (OwnSpellingMarker(s.number) == select) chosen = int(choices_.size());
    choices_.push_back({s.alias, OwnSpellingMarker(s.number), s.number});
  }
  for (const Choice& c : choices_) combo_->addItem(Q(c.name));
  combo_->setCurrentIndex(chosen >= 0 ? chosen : programEntry);
  const Choice* c = Chosen();
  delete_->setEnabled(c && c->own > 0);
}

const CDlgDayMonthLanguage::Choice* CDlgDayMonthLanguage::Chosen() const {
  const int i = combo_->currentIndex();
  return i >= 0 && i < static_cast<int>(choices_.size()) ? &choices_[std::size_t(i)] : nullptr;
}

void CDlgDayMonthLanguage::OwnSpelling(const std::function<int(CDlgOwnLanguage&)>& run) {
  const Choice* c = Chosen();
  const bool existing = c && c->own > 0;
  CDlgOwnLanguage dialog(months_, existing ? c->own : 0, existing ? c->name : std::u16string(), file_, host_, this);
  const int result = run ? run(dialog) : dialog.exec();
  if (result != QDialog::Accepted || dialog.Result().empty()) return;
  // each new spelling takes the next number of its kind, so two made here differ
  Fill(OwnSpellingMarker(dialog.Number()));
}

void CDlgDayMonthLanguage::DeleteSelected() {
  const Choice* c = Chosen();
  if (!c || c->own == 0) return;
  const Choice gone = *c;
  if (DeleteOwnSpelling(file_, months_, gone.own, gone.name)) Fill({});
}

CDlgDateNameFormat::CDlgDateNameFormat(Item& item, bool months, std::u16string settingsFile, const DialogHost& host,
                                       QWidget* parent)
    : QDialog(parent), item_(item), months_(months), file_(std::move(settingsFile)), host_(host) {
  setWindowTitle(host.QText(months ? engtext::IDS_DATES_LIST_MONTHNAME : engtext::IDS_DATES_LIST_DAYNAME));
  auto* box = new QVBoxLayout(this);
  struct Length {
    int id, dayType, monthType, text;
  };
  auto* lengths = new QButtonGroup(this);
  for (const Length& l :
       {Length{6400, 11, 9, engtext::IDS_DLG_TWOLETTERS}, Length{6401, 10, 8, engtext::IDS_DLG_THREELETTERS},
        Length{6402, 16, 15, engtext::IDS_DLG_FULLNAME}}) {
    auto* radio = Named(new QRadioButton(host.QText(l.text), this), l.id);
    lengths->addButton(radio);
    radio->setChecked(item_.type == l.dayType || item_.type == l.monthType);
    connect(radio, &QRadioButton::clicked, this, [this, l] { item_.type = months_ ? l.monthType : l.dayType; });
    box->addWidget(radio);
  }
  auto* capitals = new QButtonGroup(this);
  const std::u16string& t = item_.text;
  const int shown = !t.empty() && t[0] >= u'a' && t[0] <= u'z'     ? 2
                    : t.size() > 1 && t[1] >= u'a' && t[1] <= u'z' ? 1
                                                                   : 0;
  int mode = 0;
  for (auto [id, text] : {std::pair{6403, engtext::IDS_DLG_ALLCAPITALS}, std::pair{6404, engtext::IDS_DLG_FIRSTCAPITAL},
                          std::pair{6405, engtext::IDS_DLG_NOCAPITALS}}) {
    auto* radio = Named(new QRadioButton(host.QText(text), this), id);
    capitals->addButton(radio);
    radio->setChecked(mode == shown);
    connect(radio, &QRadioButton::clicked, this, [this, mode] { SetCapitals(mode); });
    box->addWidget(radio);
    ++mode;
  }
  auto* language = Named(new QPushButton(host_.QText(engtext::IDSR_SETLANGUAGE), this), 6406);
  box->addWidget(language);
  connect(language, &QPushButton::clicked, this, [this] {
    CDlgDayMonthLanguage dialog(months_, item_.language, file_, host_, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return;
    const std::u16string chosen = dialog.Chosen()->marker;
    const std::size_t open = item_.text.find(u'(');
    if (open != std::u16string::npos) item_.text.resize(open);
    item_.language.clear();
    if (chosen != BaseName(host_.State().setup.Data().CountryDLL)) {
      item_.text += u"(" + chosen + u")";
      item_.language = chosen;
    }
  });
  box->addWidget(AddOkCancel(this, 313, host));
}

void CDlgDateNameFormat::SetCapitals(int mode) {
  std::u16string& t = item_.text;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, t.size()) && t[i] != u'('; ++i) {
    const bool upper = mode == 0 || (mode == 1 && i == 0);
    const QChar c(t[i]);
    t[i] = (upper ? c.toUpper() : c.toLower()).unicode();
  }
}

}  // namespace designer
