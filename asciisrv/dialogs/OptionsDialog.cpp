#include "asciisrv/dialogs/OptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "asciisrv/core/KeyTable.h"
#include "asciisrv/core/SetupFile.h"

namespace asciisrv {

using namespace optionctl;

namespace {

constexpr char16_t kOptions[] = u"Options";
// "..." is a sign, not a text: it stays in every language.
constexpr char kBrowse[] = "...";

}  // namespace

OptionsDialog::OptionsDialog(ServerSetup& block, std::u16string settingsFile, const TextSource& text,
                             std::function<void(const std::u16string&)> setupFolder, QWidget* parent)
    : QDialog(parent), block_(block), settingsFile_(std::move(settingsFile)), setupFolder_(std::move(setupFolder)) {
  Build();
  SetDialogTexts(*this, OptionsDialogTexts(), text);
  initialising_ = true;
  TableFillControlsFromSetupData(block_, kOptions, *this, ProgramSettingsKeys());
  initialising_ = false;
  Rules();
}

void OptionsDialog::Build() {
  auto check = [this](int id) {
    auto* b = new QCheckBox(this);
    controls_[id] = b;
    return b;
  };
  auto edit = [this](int id) {
    auto* e = new QLineEdit(this);
    controls_[id] = e;
    connect(e, &QLineEdit::textChanged, this, [this] { Rules(); });
    return e;
  };
  auto label = [this](int id) {
    auto* l = new QLabel(this);
    controls_[id] = l;
    return l;
  };
  auto button = [this](int id) {
    auto* b = new QPushButton(QString::fromLatin1(kBrowse), this);
    controls_[id] = b;
    return b;
  };
  auto* outer = new QVBoxLayout(this);
  auto* files = new QGroupBox(this);
  controls_[kFileHandling] = files;
  auto* grid = new QGridLayout(files);
  grid->addWidget(check(kDelete), 0, 0, 1, 3);
  grid->addWidget(check(kRename), 1, 0, 1, 3);
  grid->addWidget(label(kFileTypeLabel), 2, 0);
  grid->addWidget(edit(kFileType), 2, 1, 1, 2);
  grid->addWidget(check(kTimeStamp), 3, 0, 1, 3);
  grid->addWidget(check(kCopy), 4, 0, 1, 3);
  grid->addWidget(label(kBackupLabel), 5, 0);
  grid->addWidget(edit(kBackupDir), 5, 1);
  grid->addWidget(button(kBrowseBackup), 5, 2);
  outer->addWidget(files);
  auto* rest = new QGridLayout;
  rest->addWidget(label(kDataDirLabel), 0, 0);
  rest->addWidget(edit(kDataDir), 0, 1);
  rest->addWidget(button(kBrowseDataDir), 0, 2);
  rest->addWidget(check(kShowData), 1, 0, 1, 3);
  rest->addWidget(check(kToTray), 2, 0, 1, 3);
  rest->addWidget(check(kUseTcp), 3, 0, 1, 3);
  rest->addWidget(label(kAddressLabel), 4, 0);
  rest->addWidget(edit(kAddress), 4, 1, 1, 2);
  rest->addWidget(label(kPortLabel), 5, 0);
  QLineEdit* port = edit(kPort);
  port->setValidator(new QIntValidator(0, 65535, port));
  rest->addWidget(port, 5, 1, 1, 2);
  rest->addWidget(check(kDoNotStart), 6, 0, 1, 3);
  outer->addLayout(rest);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  controls_[1] = ok_;
  controls_[2] = cancel;
  outer->addWidget(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (int id : {kDelete, kRename, kCopy})
    connect(static_cast<QCheckBox*>(controls_[id]), &QCheckBox::clicked, this, [this, id] {
      if (!initialising_) ClickOptionsAction(*this, id);
    });
  connect(static_cast<QCheckBox*>(controls_[kUseTcp]), &QCheckBox::clicked, this, [this] { Rules(); });
  connect(static_cast<QPushButton*>(controls_[kBrowseBackup]), &QPushButton::clicked, this,
          [this] { Browse(kBackupDir, false); });
  connect(static_cast<QPushButton*>(controls_[kBrowseDataDir]), &QPushButton::clicked, this,
          [this] { Browse(kDataDir, true); });
}

void OptionsDialog::Rules() {
  if (initialising_) return;
  bool complete = ApplyOptionsRules(*this);
  // A port is a number of its range: none typed keeps OK disabled rather than storing 1.
  if (complete && Checked(kUseTcp)) {
    const IniKey* key = FindKey(ProgramSettingsKeys(), kOptions, u"IpPort");
    complete = key && ParseKeyNumber(*key, Text(kPort)).has_value();
  }
  EnableOk(complete);
}

void OptionsDialog::Browse(int edit, bool startInIt) {
  QFileDialog chooser(this);
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  if (startInIt) chooser.setDirectory(QString::fromStdU16String(Text(edit)));
  if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
    SetText(edit, chooser.selectedFiles().front().toStdU16String());
  Rules();
}

void OptionsDialog::Accept() {
  Rules();
  if (!ok_->isEnabled()) return;
  ServerSetup edited = block_;
  if (!TableGetSetupDataFromControls(edited, kOptions, *this, ProgramSettingsKeys())) return;
  block_ = edited;
  WriteProgramSettings(block_, kOptions, settingsFile_);
  if (setupFolder_) setupFolder_(block_.dataFileDir);
  accept();
}

QWidget* OptionsDialog::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void OptionsDialog::SetText(int control, const std::u16string& text) {
  if (auto* e = qobject_cast<QLineEdit*>(Control(control))) e->setText(QString::fromStdU16String(text));
}

std::u16string OptionsDialog::Text(int control) const {
  auto* e = qobject_cast<QLineEdit*>(Control(control));
  return e ? e->text().toStdU16String() : std::u16string();
}

void OptionsDialog::SetChecked(int control, bool checked) {
  if (auto* b = qobject_cast<QCheckBox*>(Control(control))) b->setChecked(checked);
}

bool OptionsDialog::Checked(int control) const {
  auto* b = qobject_cast<QCheckBox*>(Control(control));
  return b && b->isChecked();
}

void OptionsDialog::SetShown(int control, bool shown) {
  if (QWidget* w = Control(control)) w->setVisible(shown);
}

void OptionsDialog::EnableOk(bool enabled) { ok_->setEnabled(enabled); }

void OptionsDialog::SetTitle(const std::u16string& text) { setWindowTitle(QString::fromStdU16String(text)); }

void OptionsDialog::SetControlText(int control, const std::u16string& text) {
  const QString t = QString::fromStdU16String(text);
  QWidget* w = Control(control);
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(t);
}

}  // namespace asciisrv
