#include "PrinterDrivers/drvrs485/Rs485InfoDialogs.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "PrinterDrivers/drvrs485/Rs485Languages.h"
#include "PrinterDrivers/drvrs485/Rs485Models.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

constexpr int kTitleModelInfo = 2242, kCancel = 2243, kAvailableText = 2244;
constexpr int kUnknown = 700, kDefaultModel = 600, kModelWord = 601, kFirstModelText = 610;
constexpr int kDriverInfoTitle = 507, kExamplesText = 2226, kOptionalText = 2227, kModelsText = 2228;
constexpr int kFirstHelpLine = 2260;
constexpr const char* kDriverVersion = "3.10";
constexpr int kOkId = 1, kCancelId = 2;

QString Padded(const QString& text) { return text.rightJustified(4, u' '); }

// A model without a description of its own: its head and density from the table.
QString Described(const Rs485ModelRow& m) {
  const int tenths = m.dotsPer10mm % 10, whole = m.dotsPer10mm / 10;
  const QString density = tenths ? QString::asprintf("%2d.%d", whole, tenths) : QString::asprintf("%2d", whole);
  return Padded(QString::number(m.width)) + QStringLiteral(" dots, ") + Padded(density) + QStringLiteral(" dots/mm");
}

QDialogButtonBox* Buttons(DriverDialog* d, const Rs485Words& words) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  buttons->button(QDialogButtonBox::Cancel)->setText(words(kCancel));
  // the buttons by the numbers hosts and tests know them by
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(kOkId));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(kCancelId));
  QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return buttons;
}

}  // namespace

QStringList Rs485ModelLines(const Rs485Words& words) {
  QStringList lines{words(kDefaultModel)};
  bool described = true;
  for (int i = 0; i < kRs485Models; ++i) {
    const char letter = char('A' + i);
    QString text = described ? words(kFirstModelText + i) : QString();
    if (text.isEmpty()) {
      described = false;
      const Rs485ModelRow& m = Rs485Model(letter);
      if (m.width == 0) continue;
      text = Described(m);
    }
    lines << words(kModelWord) + QChar(letter) + u'\t' + text;
  }
  return lines;
}

Rs485ModelInfoDialog::Rs485ModelInfoDialog(QWidget* parent, Rs485Words words, char connected, char configured)
    : DriverDialog(parent, QStringLiteral("MODELINFO")),
      words_(std::move(words)),
      connected_(connected),
      configured_(configured) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Add(new QLabel(this), kAvailable));
  layout->addWidget(Add(new QListWidget(this), kModels));
  layout->addWidget(Add(new QLabel(this), kConnectedLabel));
  layout->addWidget(Add(new QLabel(this), kConnected));
  layout->addWidget(Add(new QLabel(this), kConfiguredLabel));
  layout->addWidget(Add(new QLabel(this), kConfigured));
  layout->addWidget(Buttons(this, words_));
}

bool Rs485ModelInfoDialog::OnInitDialog() {
  setWindowTitle(words_(kTitleModelInfo));
  for (int i = 0; i < 3; ++i) Control<QLabel>(kAvailable + i)->setText(words_(kAvailableText + i));
  Control<QLabel>(kConfigured)->setText(configured_ ? QString(QChar(configured_)) : QString());
  bool okEnabled = false;
  if (connected_ == '?') {
    Control<QLabel>(kConnected)->setText(words_(kUnknown));
    okEnabled = configured_ == 0;
  } else {
    Control<QLabel>(kConnected)->setText(QString(QChar(connected_)));
  }
  findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->setEnabled(okEnabled);
  Control<QListWidget>(kModels)->addItems(Rs485ModelLines(words_));
  return true;
}

Rs485DriverInfoDialog::Rs485DriverInfoDialog(QWidget* parent, Rs485Words words)
    : DriverDialog(parent, QStringLiteral("DRIVERINFO")), words_(std::move(words)) {
  auto* layout = new QVBoxLayout(this);
  auto* group = Add(new QGroupBox(this), kExamples);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(Add(new QLabel(group), kOptional));
  auto* help = Add(new QListWidget(group), kHelp);
  help->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  inner->addWidget(help);
  inner->addWidget(Add(new QLabel(group), kModelsLabel));
  inner->addWidget(Add(new QListWidget(group), kModels));
  layout->addWidget(group);
  layout->addWidget(Add(new QPushButton(this), kLanguages));
  layout->addWidget(Buttons(this, words_));
}

bool Rs485DriverInfoDialog::OnInitDialog() {
  setWindowTitle(words_(kDriverInfoTitle) + u' ' + QLatin1String(kDriverVersion));
  Control<QGroupBox>(kExamples)->setTitle(words_(kExamplesText));
  Control<QLabel>(kOptional)->setText(words_(kOptionalText));
  Control<QLabel>(kModelsLabel)->setText(words_(kModelsText));
  auto* help = Control<QListWidget>(kHelp);
  for (int n = kFirstHelpLine;; ++n) {
    const QString line = words_(n);
    if (line.isEmpty()) break;
    help->addItem(line);
  }
  // the models the language describes
  QStringList models{words_(kDefaultModel)};
  for (int i = 0; i < kRs485Models; ++i) {
    const QString text = words_(kFirstModelText + i);
    if (text.isEmpty()) break;
    models << words_(kModelWord) + QChar(char('A' + i)) + u'\t' + text;
  }
  Control<QListWidget>(kModels)->addItems(models);
  Control<QPushButton>(kLanguages)->hide();
  return true;
}

void Rs485DriverInfoDialog::OnCommand(int id, int) {
  if (id != kLanguages) return;
  Rs485CountryInfoDialog languages(this);
  languages.Start();
  languages.exec();
}

Rs485CountryInfoDialog::Rs485CountryInfoDialog(QWidget* parent) : DriverDialog(parent, QStringLiteral("COUNTRYINFO")) {
  auto* layout = new QVBoxLayout(this);
  auto* list = Add(new QListWidget(this), kList);
  // the languages' own names, from the module's files
  const std::vector<std::u16string> names = Rs485LanguageNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    list->addItem(QString::number(i) + QStringLiteral(" = ") + QString::fromStdU16String(names[i]));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(kOkId));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(kCancelId));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool Rs485CountryInfoDialog::OnInitDialog() {
  // the parent's button that opened it names it
  if (auto* parent = parentWidget())
    if (auto* button = parent->findChild<QPushButton*>(QString::number(Rs485DriverInfoDialog::kLanguages)))
      if (!button->text().isEmpty()) setWindowTitle(button->text().left(79));
  ui::CenterWindowInWorkArea(this);
  return true;
}

namespace {
struct PanelButton {
  int id, text;
};
constexpr PanelButton kPanelButtons[] = {
    {Rs485ControlPanel::kStopPrint, 2232}, {Rs485ControlPanel::kUtility, 2233}, {Rs485ControlPanel::kMeasure, 2234},
    {Rs485ControlPanel::kPhotocell, 2235}, {Rs485ControlPanel::kReset, 2236},   {Rs485ControlPanel::kTrueType, 2237},
};
constexpr const char* kPanelTitle = "QV10";
}  // namespace

Rs485ControlPanel::Rs485ControlPanel(QWidget* parent, Rs485Words words, bool trueType,
                                     std::function<void()> startUtility)
    : DriverDialog(parent, QStringLiteral("ETIPACK")),
      words_(std::move(words)),
      trueType_(trueType),
      startUtility_(std::move(startUtility)) {
  auto* layout = new QVBoxLayout(this);
  for (const PanelButton& b : kPanelButtons) layout->addWidget(Add(new QPushButton(this), b.id));
  layout->addWidget(Buttons(this, words_));
}

bool Rs485ControlPanel::OnInitDialog() {
  setWindowTitle(QLatin1String(kPanelTitle));
  for (const PanelButton& b : kPanelButtons) Control<QPushButton>(b.id)->setText(words_(b.text));
  Control<QPushButton>(kTrueType)->setEnabled(trueType_);
  ui::CenterWindowInWorkArea(this);
  return true;
}

// The utility program, or the service buttons' work.
void Rs485ControlPanel::OnCommand(int id, int) {
  if (id == kUtility && startUtility_) startUtility_();
  if (id != kUtility && service_) service_(id);
}
