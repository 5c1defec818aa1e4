#include "tools/etipackutil/program/WorkingWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/SpinField.h"
#include "tools/etipackutil/program/SubWindows.h"

namespace etipack {
namespace {

// The number fields in their order: control, first spin button, label text.
struct NumberField {
  int id, spin, text;
};
constexpr NumberField kFields[] = {{1610, 5100, 735}, {1611, 5102, 736}, {1612, 5104, 737}, {1613, 5106, 738},
                                   {1614, 5108, 739}, {1615, 5110, 740}, {1616, 5112, 741}, {1617, 5114, 742},
                                   {1618, 5116, 743}, {1619, 5118, 744}, {1620, 5120, 745}, {1332, 5126, 695}};

// Where each field's value lives in the record.
int& Value(PrinterRecord& r, std::size_t i) {
  switch (i) {
    case 0: case 1: case 2: case 3: return r.energy[i];
    case 4: return r.speed;
    case 5: return r.continuousLength;
    case 6: return r.paperLength;
    case 7: return r.printLength;
    case 8: return r.xOffset;
    case 9: return r.yOffset;
    default: return r.gap;
  }
}

}  // namespace

WorkingWindow::WorkingWindow(Panel& panel) : FormWindow(panel, "DTWORKINGPARAMS") {
  auto* grid = new QGridLayout(this);
  grid->addWidget(PanelLogo(this), 0, 0);
  int row = 1;
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    const NumberField& f = kFields[i];
    fields_[i] = new SpinField(this, f.id, f.spin, i < 4 ? kEnergySpin : kValueSpin);
    grid->addWidget(new QLabel(Text(f.text), this), row, 0);
    grid->addWidget(fields_[i], row++, 1);
  }
  continuous_ = new QRadioButton(Text(680), this);
  continuous_->setObjectName("700");
  label_ = new QRadioButton(Text(681), this);
  label_->setObjectName("701");
  auto* modes = new QButtonGroup(this);
  modes->addButton(continuous_, 0);
  modes->addButton(label_, 1);
  foil_ = new QCheckBox(Text(684), this);
  foil_->setObjectName("704");
  grid->addWidget(continuous_, row, 0);
  grid->addWidget(label_, row++, 1);
  grid->addWidget(foil_, row++, 0, 1, 2);
  more_ = Button(this, 1623, 746);
  auto* serial = Button(this, 1622, 747);
  auto* download = Button(this, 1621, 748);
  send_ = Button(this, 1710, 666);
  auto* receive = Button(this, 1713, 667);
  auto* config = Button(this, 1601, 675);
  auto* status = Button(this, 500, 676);
  ok_ = Button(this, 1, 668);
  auto* cancel = Button(this, 2, 669);
  for (auto [a, b] : {std::pair{more_, serial}, {download, send_}, {receive, config}, {status, ok_}}) {
    grid->addWidget(a, row, 0);
    grid->addWidget(b, row++, 1);
  }
  grid->addWidget(cancel, row, 1);
  config->setVisible(!panel_.config.runConfig.empty());

  connect(more_, &QPushButton::clicked, this, [this] {
    SendFromForm();
    MaintenanceDialog d(this, panel_, true);
    d.exec();
  });
  connect(serial, &QPushButton::clicked, this, [this] { SerialParameters(); });
  connect(download, &QPushButton::clicked, this, [this] { panel_.DownloadFile(this); });
  connect(send_, &QPushButton::clicked, this, [this] { SendFromForm(); });
  connect(receive, &QPushButton::clicked, this, [this] { Receive(); });
  connect(config, &QPushButton::clicked, this, [this] {
    if (panel_.config.BuiltInConfiguration()) Leave(kOpenConfig);
  });
  connect(status, &QPushButton::clicked, this, [this] { Leave(kOpenStatus); });
  connect(ok_, &QPushButton::clicked, this, [this] { Leave(kOpenMain); });
  connect(cancel, &QPushButton::clicked, this, [this] { panel_.LeaveTo(this, kOpenMain); });

  Receive();
  panel_.Decorate(this, 541);
}

SpinField* WorkingWindow::Field(int id) const {
  for (std::size_t i = 0; i < std::size(kFields); ++i)
    if (kFields[i].id == id) return fields_[i];
  return nullptr;
}

void WorkingWindow::Receive() {
  ReceiveWith([](LabellerCommands& c, PrinterRecord& r) { return c.ReadWorkingParameters(r); });
}

void WorkingWindow::ShowValues() {
  PrinterRecord& r = panel_.Current();
  for (std::size_t i = 0; i + 1 < std::size(kFields); ++i) fields_[i]->Edit()->setText(QString::number(Value(r, i)));
  fields_.back()->Edit()->setText(QString::number(r.labelsBetweenCut));
  // a printing group chooses its own mode: no button stands for it
  const bool group = r.operationMode == 7;
  for (QWidget* w : std::initializer_list<QWidget*>{continuous_, label_, foil_, more_}) w->setEnabled(!group);
  continuous_->group()->setExclusive(false);
  continuous_->setChecked(!group && r.operationMode == 0);
  label_->setChecked(!group && r.operationMode == 1);
  continuous_->group()->setExclusive(true);
  foil_->setChecked(r.foilSaver != 0);
}

void WorkingWindow::TakeForm(PrinterRecord& r) const {
  for (std::size_t i = 0; i + 1 < std::size(kFields); ++i)
    if (const auto v = FieldNumber(fields_[i]->Edit()->text().toStdString()); v && *v <= 0x7FFFFFFF)
      Value(r, i) = int(*v);
  if (const auto v = FieldNumber(fields_.back()->Edit()->text().toStdString()); v && *v <= 0xFFFFFFFF)
    r.labelsBetweenCut = std::uint32_t(*v);
  if (continuous_->isEnabled() && label_->isEnabled()) r.operationMode = label_->isChecked() ? 1 : 0;
  if (foil_->isEnabled()) r.foilSaver = foil_->isChecked() ? 1 : 0;
}

void WorkingWindow::SendFromForm() {
  SendFormWith([](LabellerCommands& c, const PrinterRecord& r) { return c.SendWorkingParameters(r, true); });
}

void WorkingWindow::SerialParameters() {
  const PrinterRecord& r = panel_.Current();
  const QString port = QString::fromStdString(r.portText);
  if (!port.startsWith("IP:", Qt::CaseInsensitive)) {
    LineDialog d(this, panel_);
    d.exec();
    return;
  }
  const QString rest = port.mid(3);
  const qsizetype colon = rest.indexOf(':');
  const QString host = rest.left(colon);
  const QString number = colon < 0 ? QString() : rest.mid(colon + 1);
  bool digits = !number.isEmpty();
  for (QChar c : number) digits &= c.isDigit();
  QString text;
  if (!r.name.empty()) text += QString::fromStdString(r.name) + "\n\n";
  text += Text(545) + "\n\n" + Text(546) + host + "\n" + Text(547) + (digits ? number : "0");
  panel_.infoBox(this, Text(540), text);
}

}  // namespace etipack
