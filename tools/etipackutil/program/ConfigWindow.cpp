#include "tools/etipackutil/program/ConfigWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/PasswordDialogs.h"
#include "tools/etipackutil/program/SpinField.h"
#include "tools/etipackutil/program/SubWindows.h"

namespace etipack {
namespace {

struct Choice {
  int id, text, value;
};

QButtonGroup* Radios(QWidget* owner, QGridLayout* grid, int row, int title, std::initializer_list<Choice> choices) {
  auto* box = new QGroupBox(Text(title), owner);
  auto* line = new QHBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (const Choice& c : choices) {
    auto* radio = new QRadioButton(Text(c.text), box);
    radio->setObjectName(QString::number(c.id));
    group->addButton(radio, c.value);
    line->addWidget(radio);
  }
  grid->addWidget(box, row, 0, 1, 2);
  return group;
}

QComboBox* List(QWidget* owner, QGridLayout* grid, int row, int id, int title, int firstText) {
  auto* list = new QComboBox(owner);
  list->setObjectName(QString::number(id));
  for (int i = 0; i < 8; ++i) list->addItem(Text(firstText + i));
  grid->addWidget(new QLabel(Text(title), owner), row, 0);
  grid->addWidget(list, row, 1);
  return list;
}

void Check(QButtonGroup* group, int value) {
  // an exclusive group lets go of its last button only when it is not exclusive for a moment
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == value);
  group->setExclusive(true);
}

}  // namespace

ConfigWindow::ConfigWindow(Panel& panel) : FormWindow(panel, "DTCONFIG") {
  auto* grid = new QGridLayout(this);
  auto* name = new QLineEdit(QString::fromStdString(panel.Current().name), this);
  name->setObjectName("1330");
  name->setEnabled(false);
  grid->addWidget(PanelLogo(this), 0, 0);
  grid->addWidget(name, 0, 1);
  mode_ = Radios(this, grid, 1, 699, {{700, 680, 0}, {701, 681, 1}, {702, 682, 7}, {703, 683, 6}});
  // the fourth mode is offered in the English and Spanish sets only
  if (LanguageBaseOf() != 0 && LanguageBaseOf() != 4000) mode_->button(6)->hide();
  foil_ = new QCheckBox(Text(684), this);
  foil_->setObjectName("704");
  grid->addWidget(foil_, 2, 0, 1, 2);
  stop_ = Radios(this, grid, 3, 700, {{800, 685, 0}, {801, 686, 1}, {802, 687, 2}});
  consent_ = List(this, grid, 4, 900, 688, 580);
  accessory_ = List(this, grid, 5, 1000, 689, 570);
  batch_ = Radios(this, grid, 6, 701, {{1100, 690, 0}, {1101, 691, 1}, {1102, 692, 2}});
  applicator_ = List(this, grid, 7, 1200, 693, 560);
  monitor_ = new QCheckBox(Text(694), this);
  monitor_->setObjectName("1331");
  grid->addWidget(monitor_, 8, 0, 1, 2);
  grid->addWidget(new QLabel(Text(695), this), 9, 0);
  cut_ = new SpinField(this, 1332, 5126, kValueSpin);
  grid->addWidget(cut_, 9, 1);

  auto* signal = Button(this, 906, 696);
  auto* timers = Button(this, 1006, 697);
  auto* advanced = Button(this, 1340, 698);
  send_ = Button(this, 1710, 666);
  auto* receive = Button(this, 1713, 667);
  auto* working = Button(this, 1300, 674);
  auto* status = Button(this, 500, 676);
  ok_ = Button(this, 1, 668);
  auto* cancel = Button(this, 2, 669);
  int row = 10;
  for (auto [a, b] : {std::pair{signal, timers}, {advanced, send_}, {receive, working}, {status, ok_}}) {
    grid->addWidget(a, row, 0);
    grid->addWidget(b, row++, 1);
  }
  grid->addWidget(cancel, row, 1);

  connect(signal, &QPushButton::clicked, this, [this] {
    if (!Unlocked()) return;
    SignalLevelDialog d(this, panel_);
    d.exec();
  });
  connect(timers, &QPushButton::clicked, this, [this] {
    if (!Unlocked()) return;
    TimersDialog d(this, panel_);
    d.exec();
  });
  connect(advanced, &QPushButton::clicked, this, [this] {
    if (!Unlocked()) return;
    SendFromForm();
    MaintenanceDialog d(this, panel_, false);
    d.exec();
  });
  connect(send_, &QPushButton::clicked, this, [this] {
    if (Unlocked()) SendFromForm();
  });
  connect(receive, &QPushButton::clicked, this, [this] { Receive(); });
  connect(ok_, &QPushButton::clicked, this, [this] { Leave(kOpenMain); });
  connect(status, &QPushButton::clicked, this, [this] { Leave(kOpenStatus); });
  connect(working, &QPushButton::clicked, this, [this] { Leave(kOpenWorking); });
  connect(cancel, &QPushButton::clicked, this, [this] { panel_.LeaveTo(this, kOpenMain); });

  panel_.gate->ForgetUser();
  Receive();
  panel_.Decorate(this, 542);
}

void ConfigWindow::Receive() {
  ReceiveWith([](LabellerCommands& c, PrinterRecord& r) { return c.ReadPrinterSettings(r); });
}

void ConfigWindow::ShowValues() {
  const PrinterRecord& r = panel_.Current();
  Check(mode_, r.operationMode);
  foil_->setChecked(r.foilSaver != 0);
  Check(stop_, r.stopMode);
  auto select = [](QComboBox* list, int value) { list->setCurrentIndex(value >= 0 && value < 8 ? value : 0); };
  select(consent_, r.consent);
  select(accessory_, r.guillotine);
  select(applicator_, r.applicatorMode);
  Check(batch_, r.batchMode);
  monitor_->setChecked(r.continuousMonitor);
  cut_->Edit()->setText(QString::number(r.labelsBetweenCut));
}

void ConfigWindow::TakeForm(PrinterRecord& r) const {
  auto radio = [](const QButtonGroup* g) { return std::max(g->checkedId(), 0); };
  r.operationMode = radio(mode_);
  r.foilSaver = foil_->isChecked() ? 1 : 0;
  r.stopMode = radio(stop_);
  if (consent_->currentIndex() >= 0) r.consent = consent_->currentIndex();
  if (accessory_->currentIndex() >= 0) r.guillotine = accessory_->currentIndex();
  if (applicator_->currentIndex() >= 0) r.applicatorMode = applicator_->currentIndex();
  r.batchMode = radio(batch_);
  r.continuousMonitor = monitor_->isChecked();
  if (const auto v = FieldNumber(cut_->Edit()->text().toStdString()); v && *v <= 0xFFFFFFFF)
    r.labelsBetweenCut = std::uint32_t(*v);
}

void ConfigWindow::SendFromForm() {
  SendFormWith([](LabellerCommands& c, const PrinterRecord& r) { return c.SendConfiguration(r, true); });
}

bool ConfigWindow::Unlocked() {
  const int answer = RequirePassword(this, panel_);
  if (answer < 0) panel_.LeaveTo(this, kOpenMain);
  return answer > 0;
}

}  // namespace etipack
