#include "designer/labeldialogs/PrinterParamPage.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <cstring>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "designer/labeldialogs/PrinterParamRules.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/labeldialogs/PrinterSetupRecord.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"
#include "ui/QtText.h"

namespace designer {
namespace {

constexpr std::size_t kSetupWindowBytes = 128;

using ui::Q;

// The modifiers of the click that pressed the button (the keyboard's for a key press).
class ModifierButton : public QToolButton {
 public:
  using QToolButton::QToolButton;
  Qt::KeyboardModifiers clickModifiers = Qt::NoModifier;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    clickModifiers = event->modifiers();
    QToolButton::mouseReleaseEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    clickModifiers = QApplication::keyboardModifiers();
    QToolButton::keyPressEvent(event);
  }
};

}  // namespace

CPrpPrinterParamSetup::CPrpPrinterParamSetup(PrinterSetupRecord& record, IPrinterSetupDriver& driver,
                                             QtDriverList* portList, TextOf textOf, QWidget* parent)
    : QWizardPage(parent), record_(record), driver_(driver), portList_(portList), textOf_(std::move(textOf)) {
  auto text = [this](int id) { return QString::fromStdU16String(textOf_ ? textOf_(id) : std::u16string()); };
  auto* layout = new QGridLayout(this);
  caption_ = ui::Named(new QLabel(text(engtext::IDS_DRIVERPARAMETERS), this), kParametersCaption);
  parameters_ = ui::Named(new QComboBox(this), kParameters);
  parameters_->setEditable(true);
  parameters_->setInsertPolicy(QComboBox::NoInsert);
  parameters_->lineEdit()->setMaxLength(static_cast<int>(kParamTextMax));
  charTableCaption_ = ui::Named(new QLabel(text(engtext::IDS_CHARTABLE), this), kCharTableCaption);
  charTable_ = ui::Named(new QLineEdit(this), kCharTable);
  charTable_->setMaxLength(3);
  charTable_->setValidator(new CharTableValidator(charTable_));
  auto* info = new ModifierButton(this);
  information_ = ui::Named(info, kInformation);
  information_->setIcon(QIcon(":/labeldialogs/information.png"));
  information_->setToolTip(text(engtext::IDS_EXTRA_INFOBOX));
  defaults_ = ui::Named(new QToolButton(this), kDefaults);
  defaults_->setIcon(QIcon(":/labeldialogs/defaultsettings.png"));
  defaults_->setToolTip(text(engtext::IDS_BTNEDITDEFAULTSETTINGS));
  frame_ = ui::Named(new QWidget(this), kDriverFrame);
  frame_->setMinimumSize(360, 200);
  layout->addWidget(caption_, 0, 0, 1, 2);
  layout->addWidget(information_, 0, 2);
  layout->addWidget(parameters_, 1, 0, 1, 3);
  layout->addWidget(charTableCaption_, 2, 0);
  layout->addWidget(charTable_, 2, 1);
  layout->addWidget(defaults_, 2, 2);
  layout->addWidget(frame_, 3, 0, 1, 3);
  layout->setRowStretch(3, 1);

  parameterText_ = std::make_unique<QtHostText>(parameters_);
  charTableText_ = std::make_unique<QtHostText>(charTable_);
  captionText_ = std::make_unique<QtHostText>(caption_);

  connect(info, &QToolButton::clicked, this, [this, info] { InformationClicked(info->clickModifiers); });
  connect(defaults_, &QToolButton::clicked, this, [this] {
    if (defaultSettings) defaultSettings();
  });
  // the text before a keyword is chosen: the list replaces the edit's text before it says so
  connect(parameters_, &QComboBox::editTextChanged, this, [this](const QString& t) {
    previousText_ = currentText_;
    currentText_ = t.toStdU16String();
  });
  connect(parameters_, &QComboBox::activated, this, [this](int index) { KeywordChosen(index); });
}

CPrpPrinterParamSetup::~CPrpPrinterParamSetup() { CloseDriver(); }

std::u16string CPrpPrinterParamSetup::ParametersText() const { return parameters_->currentText().toStdU16String(); }

bool CPrpPrinterParamSetup::LoadDriver() {
  if (loaded_) return true;
  loaded_ = driver_.Load(record_.driverFile);
  if (!loaded_) return false;
  driver_.Function(&PrinterQuestions::CountryCode, 0);
  driver_.TextFunction(&PrinterQuestions::DriverParameters, ModelAndParameters(record_.model, record_.driverParams));
  return true;
}

void CPrpPrinterParamSetup::initializePage() {
  CloseDriver();
  for (QWidget* w : std::initializer_list<QWidget*>{charTable_, charTableCaption_, parameters_}) w->show();
  parameters_->setEnabled(true);
  charTable_->setEnabled(true);
  parameters_->clear();
  if (LoadDriver()) {
    PrnWord list = 0;
    driver_.Function(&PrinterQuestions::ParameterWords, ToPrnWord(&list));
    for (const std::u16string& word : DriverKeywords(reinterpret_cast<const char* const*>(list)))
      parameters_->addItem(Q(word.substr(0, 400)));
    if (firstActivation_ && record_.driverParams.empty() && !record_.catalogueParams.empty())
      record_.driverParams = record_.catalogueParams;
  } else {
    QApplication::beep();
  }
  parameters_->setCurrentIndex(-1);
  // what the store cannot keep is refused as it is typed, never cut when it is saved
  parameters_->lineEdit()->setMaxLength(static_cast<int>(ParamTextLimit(record_.model)));
  parameters_->setEditText(Q(record_.driverParams));
  charTable_->setText(QString::number(record_.charTable));
  firstActivation_ = false;
  ShowDriverDialog();
  information_->setVisible(!record_.driverFile.empty());
  defaults_->setVisible(static_cast<bool>(defaultSettings));
}

void CPrpPrinterParamSetup::ShowDriverDialog() {
  if (!loaded_) return;
  driver_.TextFunction(&PrinterQuestions::PortText, record_.port);
  std::array<PrnWord, kSetupWindowBytes / sizeof(PrnWord)> window{};
  window[0] = static_cast<PrnWord>(kSetupWindowBytes);
  window[1] = portList_ ? DriverWindowWord<IDriverList>(portList_) : 0;
  driver_.Function(&PrinterQuestions::Capabilities2, ToPrnWord(window.data()));
  const auto caps = static_cast<std::uint32_t>(driver_.Function(&PrinterQuestions::Capabilities, 0));
  if (!(caps & prncap::kOwnParameterDialog)) return;
  QString caption = caption_->text();
  if (const qsizetype dash = caption.indexOf(" - "); dash > 0) caption.truncate(dash);
  caption_->setText(caption + " - " + Q(record_.model));
  PRNIO_DRIVERPARAMS block{};
  block.size = kDriverParamsSize;
  const std::string model = QString::fromStdU16String(record_.model).toStdString();
  std::strncpy(block.model, model.c_str(), sizeof block.model - 3);
  block.parent = ToPrnWord(static_cast<QWidget*>(frame_));
  block.parameterText = DriverWindowWord<IDriverHostText>(parameterText_.get());
  block.codePageText = DriverWindowWord<IDriverHostText>(charTableText_.get());
  block.captionText = DriverWindowWord<IDriverHostText>(captionText_.get());
  if (driver_.Function(&PrinterQuestions::ParameterDialog, ToPrnWord(&block)) == 0) return;
  panelOpen_ = true;
  parameters_->setEnabled(false);
  charTable_->setEnabled(false);
}

void CPrpPrinterParamSetup::CloseDriver() {
  if (panelOpen_) {
    PRNIO_DRIVERPARAMS close{};
    close.size = kDriverParamsSize;
    close.close = 1;
    panelOpen_ = false;
    driver_.Function(&PrinterQuestions::ParameterDialog, ToPrnWord(&close));
  }
  if (loaded_) {
    loaded_ = false;
    driver_.Unload();
  }
  unlocked_ = false;
}

void CPrpPrinterParamSetup::StorePage() {
  record_.driverParams = parameters_->currentText().toStdU16String();
  record_.charTable = StoredCharTable(charTable_->text());
}

void CPrpPrinterParamSetup::KeywordChosen(int index) {
  const std::u16string keyword = parameters_->itemText(index).toStdU16String();
  std::u16string text = currentText_ == keyword ? previousText_ : currentText_;
  if (!AppendKeyword(text, keyword, ParamTextLimit(record_.model))) QApplication::beep();
  // set after the list has put its own text into the edit
  QTimer::singleShot(0, this, [this, text] {
    parameters_->setCurrentIndex(-1);
    parameters_->setEditText(Q(text));
  });
}

void CPrpPrinterParamSetup::InformationClicked(Qt::KeyboardModifiers modifiers) {
  if (!loaded_) {
    QApplication::beep();
    return;
  }
  const bool shift = modifiers & Qt::ShiftModifier, control = modifiers & Qt::ControlModifier;
  if (shift && control) {
    unlocked_ = !unlocked_;
    parameters_->setEnabled(unlocked_ || !panelOpen_);
    charTable_->setEnabled(unlocked_ || !panelOpen_);
    if (unlocked_) QApplication::beep();
    return;
  }
  if (shift || !manufacturerHelp || !manufacturerHelp(record_.manufacturerId))
    driver_.Function(&PrinterQuestions::InfoDialog, 0);
}

void CPrpPrinterParamSetup::cleanupPage() { CloseDriver(); }

bool CPrpPrinterParamSetup::validatePage() { return true; }

}  // namespace designer
