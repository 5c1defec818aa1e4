#include "PrinterDrivers/drvzpl/ZplParamsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/drvzpl/ZplInkjetPage.h"
#include "PrinterDrivers/drvzpl/ZplSettings.h"
#include "PrinterDrivers/drvzpl/ZplTexts.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/ServerCodes.h"

using namespace zpltext;

namespace {

constexpr int kZplParamsPageHostTextChars = 198;

// A whole decimal number, optionally signed.
bool ZplParamsPageNumber(const QString& text, int* out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok && out) *out = v;
  return ok;
}

QString Three(int v) { return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0')); }

QChar FirstOr(const QLineEdit* e, char fallback) {
  const QString t = e->text();
  return t.isEmpty() ? QChar(fallback) : t.front();
}

struct Item {
  int text;
  int data;
};
// the percentages between the named entries are numbers, in every language alike
constexpr Item kBackfeedItems[] = {{IDS_ZPL_BF_DONOTSEND, 63}, {IDS_ZPL_BF_DEFAULT, 110}, {IDS_ZPL_BF_AFTER, 97},
                                   {IDS_ZPL_BF_BEFORE, 98},    {IDS_ZPL_BF_NONE, 111}};
constexpr int kBackfeedPercentData = 1000;
constexpr Item kCharsetItems[] = {{IDS_ZPL_CS_1252, 27},    {IDS_ZPL_CS_USA, 1},      {IDS_ZPL_CS_UK, 2},
                                  {IDS_ZPL_CS_HOLLAND, 3},  {IDS_ZPL_CS_DENMARK, 4},  {IDS_ZPL_CS_SWEDEN, 5},
                                  {IDS_ZPL_CS_GERMANY, 6},  {IDS_ZPL_CS_FRANCE1, 7},  {IDS_ZPL_CS_FRANCE2, 8},
                                  {IDS_ZPL_CS_ITALY, 9},    {IDS_ZPL_CS_SPAIN, 10},   {IDS_ZPL_CS_MISC, 11},
                                  {IDS_ZPL_CS_850, 12},     {IDS_ZPL_CS_JAPANESE, 13}, {IDS_ZPL_NOTSET, 99}};

}  // namespace

ZplParamsPage::ZplParamsPage(const PRNIO_DRIVERPARAMS& record, std::string clockPort)
    : DriverParamsPage(record), clockPort_(std::move(clockPort)) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](int text, int id) {
    auto* c = Add(new QCheckBox(ZplText(text), this), id);
    grid->addWidget(c, row++, 0);
    return c;
  };
  auto edit = [&](int id, int chars) {
    auto* e = Add(new QLineEdit(this), id);
    e->setMaxLength(chars);
    grid->addWidget(e, row - 1, 1);
    return e;
  };
  auto list = [&](int label, int id, QStringList items) {
    grid->addWidget(new QLabel(ZplText(label), this), row, 0);
    auto* c = new QComboBox(this);
    c->addItems(items);
    grid->addWidget(c, row++, 1);
    return Add(c, id);
  };
  optimize_ = check(IDS_ZPL_OPTIMIZE, kOptimize);
  memory_ = check(IDS_ZPL_EXTRAMEMORY, kExtraMemory);
  clear_ = check(IDS_ZPL_CLEARMEMORY, kClearMemory);
  trueType_ = check(IDS_ZPL_TRUETYPE, kTrueType);
  extraFirst_ = check(IDS_ZPL_EXTRAFIRST, kExtraFirst);
  monochrome_ = check(IDS_ZPL_MONOCHROME, kMonochrome);
  backfeedCut_ = check(IDS_ZPL_BACKFEEDCUT, kBackfeedCut);
  cutCount_ = check(IDS_ZPL_CUTCOUNT, kCutCount);
  cutEdit_ = edit(kCutCountEdit, 3);
  singleImage_ = check(IDS_ZPL_SINGLEIMAGE, kSingleImage);
  absolute_ = check(IDS_ZPL_ABSOLUTEDARKNESS, kAbsoluteDarkness);
  log_ = check(IDS_ZPL_LOG, kLog);
  grid->addWidget(new QLabel(ZplText(IDS_ZPL_LOGFILENAME), this), row - 1, 1);
  binary_ = check(IDS_ZPL_BINARY, kBinary);
  highEnergy_ = check(IDS_ZPL_HIGHENERGY, kHighEnergy);
  halfSpeed_ = check(IDS_ZPL_HALFSPEED, kHalfSpeed);
  right_ = check(IDS_ZPL_RIGHTJUSTIFIED, kRightJustified);
  adjustX_ = check(IDS_ZPL_ADJUSTX, kAdjustX);
  xEdit_ = edit(kAdjustXEdit, 5);
  adjustY_ = check(IDS_ZPL_ADJUSTY, kAdjustY);
  yEdit_ = edit(kAdjustYEdit, 5);
  length_ = check(IDS_ZPL_SENDLENGTH, kSendLength);
  width_ = check(IDS_ZPL_SENDWIDTH, kSendWidth);
  margins_ = check(IDS_ZPL_RESETMARGINS, kResetMargins);
  tearOff_ = check(IDS_ZPL_TEAROFF, kTearOff);
  tearEdit_ = edit(kTearOffEdit, 4);
  clock_ = check(IDS_ZPL_CLOCK, kClock);
  indicators_ = check(IDS_ZPL_CLOCKINDICATORS, kClockIndicators);
  for (int i = 0; i < 3; ++i) {
    clockCharLabels_[i] = new QLabel(QStringLiteral("%1:").arg(i + 1), this);
    grid->addWidget(clockCharLabels_[i], row, 0);
    clockChars_[i] = Add(new QLineEdit(this), kClockChar1 + i);
    clockChars_[i]->setMaxLength(1);
    grid->addWidget(clockChars_[i], row++, 1);
  }
  custom_ = check(IDS_ZPL_CUSTOM, kCustom);
  const int customNames[] = {IDS_ZPL_DELIMITER, IDS_ZPL_FORMAT, IDS_ZPL_COMMAND};
  for (int i = 0; i < 3; ++i) {
    customLabels_[i] = new QLabel(ZplText(customNames[i]), this);
    grid->addWidget(customLabels_[i], row, 0);
    customChars_[i] = Add(new QLineEdit(this), kDelimiter + i);
    customChars_[i]->setMaxLength(1);
    grid->addWidget(customChars_[i], row++, 1);
  }
  media_ = list(IDS_ZPL_MEDIATYPE, kMediaType, ZplTextList({IDS_ZPL_DEFAULT, IDS_ZPL_THERMALTRANSFER, IDS_ZPL_DIRECTTHERMAL}));
  printMode_ = list(IDS_ZPL_PRINTMODE, kPrintMode, ZplTextList({IDS_ZPL_DEFAULT, IDS_ZPL_CUT, IDS_ZPL_REWIND, IDS_ZPL_PEELOFF, IDS_ZPL_TEAROFFMODE}));
  graphic_ = list(IDS_ZPL_GRAPHICFORMAT, kGraphicFormat, ZplTextList({IDS_ZPL_HEXCOMPRESSED, IDS_ZPL_BASE64}));
  pause_ = list(IDS_ZPL_PAUSEOVERRIDE, kPauseOverride, ZplTextList({IDS_ZPL_NOTSET, IDS_ZPL_YES, IDS_ZPL_NO}));
  clockLanguageLabel_ = new QLabel(ZplText(IDS_ZPL_CLOCKLANGUAGE), this);
  grid->addWidget(clockLanguageLabel_, row, 0);
  clockLanguage_ = new QComboBox(this);
  clockLanguage_->addItems(ZplTextList({IDS_ZPL_DEFAULT, IDS_ZPL_LANG_ENGLISH, IDS_ZPL_LANG_SPANISH, IDS_ZPL_LANG_FRENCH,
                                  IDS_ZPL_LANG_GERMAN, IDS_ZPL_LANG_ITALIAN, IDS_ZPL_LANG_NORWEGIAN,
                                  IDS_ZPL_LANG_PORTUGUESE, IDS_ZPL_LANG_SWEDISH, IDS_ZPL_LANG_DANISH,
                                  IDS_ZPL_LANG_SPANISH2, IDS_ZPL_LANG_DUTCH, IDS_ZPL_LANG_FINNISH}));
  grid->addWidget(clockLanguage_, row++, 1);
  Add(clockLanguage_, kClockLanguage);
  backfeed_ = list(IDS_ZPL_BACKFEED, kBackfeed, {});
  for (const Item& i : kBackfeedItems) backfeed_->addItem(ZplText(i.text), i.data);
  for (int percent = 10; percent <= 90; percent += 10)
    backfeed_->addItem(QStringLiteral("%1%").arg(percent), kBackfeedPercentData + percent);
  charset_ = list(IDS_ZPL_CHARSET, kCharacterSet, {});
  for (const Item& i : kCharsetItems) charset_->addItem(ZplText(i.text), i.data);
  setClock_ = Add(new QPushButton(ZplText(IDS_ZPL_SETCLOCK), this), kSetClock);
  grid->addWidget(setClock_, row++, 0);
}

bool ZplParamsPage::OnInitDialog() {
  // the character set list follows the host's character set number
  int number = 27;
  if (!ZplParamsPageNumber(CodePageText(), &number)) number = 27;
  int index = 0;
  if (number == 99) {
    index = charset_->count() - 1;
  } else if (number != 27) {
    index = number < 0 || number >= charset_->count() ? 0 : number;
  }
  charset_->setCurrentIndex(index);
  Show();
  SetParameterText(Compose());
  Show();
  return true;
}

void ZplParamsPage::Show() {
  Filling filling(this);
  QString text = ParameterText().left(kZplParamsPageHostTextChars);
  if (text.isEmpty()) {
    text = QStringLiteral("nv");
    SetParameterText(text);
  }
  ZplSettings s;
  ParseZplParams((Model() + QLatin1Char(' ') + text).toStdString(), s);
  optimize_->setChecked(!s.noOptimisation);
  memory_->setChecked(s.extraMemory);
  clear_->setChecked(s.clearMemory);
  trueType_->setChecked(s.trueType);
  extraFirst_->setChecked(s.extraDataFirst);
  monochrome_->setChecked(s.monochrome);
  backfeedCut_->setChecked(s.backfeedCutting);
  cutCount_->setChecked(s.cutCountSet);
  cutEdit_->setText(QString::number(s.cutCount));
  singleImage_->setChecked(s.singleImage);
  absolute_->setChecked(s.absoluteDarkness);
  log_->setChecked(s.logStream);
  binary_->setChecked(s.binary);
  highEnergy_->setChecked(s.highEnergy);
  halfSpeed_->setChecked(s.halfSpeed);
  right_->setChecked(s.rightJustified);
  adjustX_->setChecked(s.adjustX != 0);
  xEdit_->setText(QString::number(s.adjustX));
  adjustY_->setChecked(s.adjustY != 0);
  yEdit_->setText(QString::number(s.adjustY));
  length_->setChecked(s.sendLength);
  width_->setChecked(s.sendWidth);
  margins_->setChecked(s.resetMargins);
  tearOff_->setChecked(s.tearOffSet);
  tearEdit_->setText(QString::number(s.tearOff));
  clock_->setChecked(s.realTimeClock);
  indicators_->setChecked(s.clockIndicators);
  custom_->setChecked(s.customCharacters);
  for (int i = 0; i < 3; ++i) clockChars_[i]->setText(QString(QChar(s.clockChars[i])));
  customChars_[0]->setText(QString(QChar(s.delimiter ? s.delimiter : ',')));
  customChars_[1]->setText(QString(QChar(s.formatPrefix ? s.formatPrefix : '^')));
  customChars_[2]->setText(QString(QChar(s.controlPrefix ? s.controlPrefix : '~')));
  media_->setCurrentIndex(s.mediaType == 'T' ? 1 : s.mediaType == 'D' ? 2 : 0);
  const char m = s.printMode;
  printMode_->setCurrentIndex(m == 'C' ? 1 : m == 'R' ? 2 : m == 'P' ? 3 : m == 'T' ? 4 : 0);
  pause_->setCurrentIndex(s.pauseOverride == 'Y' ? 1 : s.pauseOverride == 'N' ? 2 : 0);
  graphic_->setCurrentIndex(s.compressedGraphics ? 1 : 0);
  clockLanguage_->setCurrentIndex(s.clockLanguageSet && s.clockLanguage < clockLanguage_->count() ? s.clockLanguage
                                                                                                  : 0);
  int backfeed = 0;
  if (s.backfeedValue >= 10 && s.backfeedValue <= 90) {
    backfeed = s.backfeedValue / 10 + 4;
  } else {
    switch (s.backfeed) {
      case 'A':
      case 'a':
        backfeed = 2;
        break;
      case 'B':
      case 'b':
        backfeed = 3;
        break;
      case 'N':
      case 'n':
        backfeed = 1;
        break;
      case 'O':
      case 'o':
        backfeed = 4;
        break;
      default:
        backfeed = 0;
        break;
    }
  }
  backfeed_->setCurrentIndex(backfeed);
  Visibility(s);
}

void ZplParamsPage::Visibility(const ZplSettings& s) {
  cutEdit_->setVisible(s.cutCountSet);
  xEdit_->setVisible(adjustX_->isChecked());
  yEdit_->setVisible(adjustY_->isChecked());
  tearEdit_->setVisible(s.tearOffSet);
  setClock_->setVisible(s.realTimeClock && !clockPort_.empty());
  clockLanguageLabel_->setVisible(s.realTimeClock);
  clockLanguage_->setVisible(s.realTimeClock);
  indicators_->setVisible(s.realTimeClock);
  for (int i = 0; i < 3; ++i) {
    clockChars_[i]->setVisible(s.clockIndicators);
    clockCharLabels_[i]->setVisible(s.clockIndicators);
    customChars_[i]->setVisible(s.customCharacters);
    customLabels_[i]->setVisible(s.customCharacters);
  }
}

QString ZplParamsPage::Compose() const {
  QStringList w;
  w << (optimize_->isChecked() ? "v" : "nv");
  if (singleImage_->isChecked()) w << "sb";
  if (graphic_->currentIndex() == 1) w << "gbz";
  if (memory_->isChecked()) w << "m";
  if (clear_->isChecked()) w << "r";
  if (trueType_->isChecked()) w << "tt";
  if (extraFirst_->isChecked()) w << "eff";
  if (monochrome_->isChecked()) w << "bw";
  if (backfeedCut_->isChecked()) w << "bfc";
  if (cutCount_->isChecked()) {
    int n = 0;
    ZplParamsPageNumber(cutEdit_->text(), &n);
    w << "nc" + QString::number(n);
  }
  if (media_->currentIndex() == 1) w << "mtt";
  if (media_->currentIndex() == 2) w << "mtd";
  const char* modes[] = {nullptr, "pmc", "pmr", "pmp", "pmt"};
  if (int m = printMode_->currentIndex(); m > 0 && m < 5) w << modes[m];
  w << (absolute_->isChecked() ? "ad" : "rd");
  if (log_->isChecked()) w << "-d";
  w << (binary_->isChecked() ? "pb" : "pa");
  if (highEnergy_->isChecked()) w << "he";
  if (halfSpeed_->isChecked()) w << "hs";
  if (pause_->currentIndex() == 1) w << "opcy";
  if (pause_->currentIndex() == 2) w << "opcn";
  if (right_->isChecked()) w << "lj";
  for (auto [box, e, word] : {std::tuple{adjustX_, xEdit_, "ax"}, std::tuple{adjustY_, yEdit_, "ay"}}) {
    if (!box->isChecked()) continue;
    int v = 1;
    ZplParamsPageNumber(e->text(), &v);
    w << QString::fromLatin1(word) + QString::number(v);
  }
  if (length_->isChecked()) w << "ll";
  if (width_->isChecked()) w << "lw";
  if (margins_->isChecked()) w << "rm";
  if (clock_->isChecked()) w << "cl";
  if (clockLanguage_->currentIndex() != 0) w << "cll" + QString::number(clockLanguage_->currentIndex());
  if (indicators_->isChecked())
    w << QStringLiteral("cdi") + FirstOr(clockChars_[0], '%') + FirstOr(clockChars_[1], '{') +
             FirstOr(clockChars_[2], '}');
  if (custom_->isChecked())
    w << QStringLiteral("c=") + FirstOr(customChars_[0], ',') + FirstOr(customChars_[1], '^') +
             FirstOr(customChars_[2], '~');
  if (!tearOff_->isChecked()) {
    w << "ta?";
  } else {
    int v = 0;
    const QString t = tearEdit_->text().trimmed();
    if (t == QLatin1String("-"))
      w << "ta-001";
    else if (!ZplParamsPageNumber(t, &v) || v < -120 || v > 120)
      w << "ta000";
    else
      w << (v < 0 ? "ta-" + Three(-v) : "ta" + Three(v));
  }
  if (backfeed_->currentIndex() >= 0) {
    const int data = backfeed_->currentData().toInt();
    if (data >= 1010 && data <= 1090)
      w << "js" + QString::number(data - 1000);
    else
      w << QStringLiteral("js") + QChar(data);
  }
  return w.join(QLatin1Char(' '));
}

void ZplParamsPage::OnCommand(int id, int notify) {
  switch (id) {
    case kCharacterSet:
      SetCodePageText(QString::number(charset_->currentData().toInt()));
      return;
    case kSetClock:
      SetClockInPrinter();
      return;
    case kAdjustX:
    case kAdjustY: {
      Filling filling(this);
      (id == kAdjustX ? xEdit_ : yEdit_)->setText((id == kAdjustX ? adjustX_ : adjustY_)->isChecked() ? "1" : "0");
      break;
    }
    case kCutCount:
      if (cutCount_->isChecked() && !ZplParamsPageNumber(cutEdit_->text(), nullptr)) {
        Filling filling(this);
        cutEdit_->setText("0");
      }
      break;
    case kTearOff:
      if (!tearOff_->isChecked() || tearEdit_->text().isEmpty()) {
        Filling filling(this);
        tearEdit_->setText("0");
      }
      break;
    case kSingleImage:
      if (singleImage_->isChecked()) {
        Filling filling(this);
        graphic_->setCurrentIndex(1);
      }
      break;
    default:
      break;
  }
  (void)notify;
  SetParameterText(Compose());
  Show();
}

void ZplParamsPage::SetClockInPrinter() {
  if (!clock_->isChecked() || clockPort_.empty()) {
    QApplication::beep();
    return;
  }
  const QDateTime now = QDateTime::currentDateTime();
  const QString port = QString::fromStdString(clockPort_);
  const QString question = ZplText(IDS_ZPL_SETCLOCKQUESTION) + port + QStringLiteral(" ?\n") +
                           QStringLiteral("%1-%2-%3 %4:%5")
                               .arg(now.date().year())
                               .arg(now.date().month())
                               .arg(now.date().day())
                               .arg(now.time().hour())
                               .arg(now.time().minute());
  if (QMessageBox::question(this, ZplText(IDS_ZPL_STOP), question, QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  PORT_RECORD* p = PortOpenDefault(clockPort_.c_str(), "ClockLbl", 1, nullptr, 0);
  if (!p) {
    QMessageBox::critical(this, ZplText(IDS_ZPL_ERROR), ZplText(IDS_ZPL_CANNOTOPENPORT) + port);
    return;
  }
  ZplSettings s;
  ParseZplParams((Model() + QLatin1Char(' ') + ParameterText()).toStdString(), s);
  const std::string block = ZplClockSetBlock(s, now.date().year(), now.date().month(), now.date().day(),
                                             now.time().hour(), now.time().minute(), now.time().second());
  PortWriteRaw(p, block.data(), int(block.size()));
  PortRelease(p);
  QMessageBox::information(this, ZplText(IDS_ZPL_OK), ZplText(IDS_ZPL_CLOCKSET) + port);
}

std::string ZplClockSetBlock(const ZplSettings& s, int year, int month, int day, int hour, int minute, int second) {
  char command[64];
  std::snprintf(command, sizeof command, "%cST%d,%d,%d,%d,%d,%d,%c", s.formatPrefix, month, day, year, hour, minute,
                second, 'M');
  if (s.binary) return "\x02" + std::string(command) + "\x03";
  return std::string(1, s.formatPrefix) + "XA" + command + s.formatPrefix + "XZ\r\n";
}

PrnWord ZplPagesRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  ZplState& z = State(s);
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  if (ZplInkjetMode()) {
    // the label's unit decides the offsets' unit, asked anew at each request
    const bool inches = record && record->size == kDriverParamsSize && !record->close && s->pServer &&
                        s->pServer(SRV_FormatWord17, 0) != 0;
    if (auto* page = dynamic_cast<ZplInkjetPage*>(holder->Page())) page->SetInches(inches);
    return holder->Request(
        record, [&](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new ZplInkjetPage(r, inches); });
  }
  const std::string clockPort = z.clockPort;
  return holder->Request(
      record, [&](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new ZplParamsPage(r, clockPort); });
}

void ZplPagesDrop(ZplState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
