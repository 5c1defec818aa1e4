#include "tools/mzr/program/CommandEditor.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "tools/mzr/core/PrinterWindows.h"
#include "tools/mzr/program/Boxes.h"
#include "tools/mzr/program/FilePick.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/ToolLink.h"

namespace mzr {

CommandEditor::CommandEditor(ToolLink& tool, int n) : tool_(tool) {
  setObjectName("Form_Command");
  setWindowTitle(Text("CMD_CAPTION") + " " + QString::number(n));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumSize(548, 200);
  move(120 + 20 * n, 120 + 20 * n);
  auto* top = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  file_ = new QLineEdit;
  file_->setReadOnly(true);
  open_ = new QPushButton(Text("CMD_OPEN"));
  save_ = new QPushButton(Text("CMD_SAVE"));
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(open_);
  fileRow->addWidget(save_);
  top->addLayout(fileRow);
  editor_ = new QPlainTextEdit;
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  top->addWidget(editor_, 1);
  auto* runRow = new QHBoxLayout;
  run_ = new QPushButton(Text("CMD_RUN"));
  delay_ = new QComboBox;
  for (int s = 0; s <= 10; ++s) delay_->addItem(QString::number(s));
  cycles_ = new QComboBox;
  cycles_->setEditable(true);
  for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 75, 100, 250, 500, 1000})
    cycles_->addItem(QString::number(c));
  count_ = new QLineEdit;
  count_->setReadOnly(true);
  control_ = new QComboBox;
  control_->addItem(Text("CMD_CONTROL"));
  for (const std::string& name : ControlCharacterNames()) control_->addItem(QString::fromLatin1(name));
  runRow->addWidget(run_);
  runRow->addWidget(new QLabel(Text("CMD_DELAY")));
  runRow->addWidget(delay_);
  runRow->addWidget(new QLabel(Text("CMD_CYCLES")));
  runRow->addWidget(cycles_);
  runRow->addWidget(new QLabel(Text("CMD_COUNT")));
  runRow->addWidget(count_);
  runRow->addWidget(control_);
  top->addLayout(runRow);
  connect(run_, &QPushButton::clicked, this, &CommandEditor::Run);
  connect(open_, &QPushButton::clicked, this, &CommandEditor::Open);
  connect(save_, &QPushButton::clicked, this, &CommandEditor::Save);
  connect(control_, &QComboBox::activated, this, &CommandEditor::InsertControl);
}

void CommandEditor::InsertControl(int index) {
  // Entry 1 is NUL, which inserts nothing; entry k + 1 is the byte k.
  if (index >= 2) editor_->insertPlainText(QString(QChar(index - 1)));
  control_->setCurrentIndex(0);
  editor_->setFocus();
}

bool CommandEditor::LoadFile(const QString& name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return false;
  editor_->setPlainText(QString::fromLatin1(f.readAll()));
  file_->setText(name);
  return true;
}

void CommandEditor::Open() {
  const std::string cmd = tool_.Settings().Read("Path", "CMD");
  const QString start =
      cmd.empty() ? QString() : QString::fromStdString(std::filesystem::path(cmd).parent_path().string());
  const QString name = PickFile(this, Text("CMD_DIALOG_OPEN"), start, Text("CMD_FILTER"), Pick::Open);
  if (name.isEmpty()) return;
  tool_.Settings().Write("Path", "CMD", name.toStdString());
  if (!LoadFile(name)) ErrorBox(this, Text("CMD_CANNOT_READ").arg(name));
}

void CommandEditor::Save() {
  const QString name = PickFile(this, Text("CMD_DIALOG_SAVE"), file_->text(), Text("CMD_FILTER"), Pick::Save);
  if (name.isEmpty()) return;
  tool_.Settings().Write("Path", "CMD", name.toStdString());
  QFile f(QString::fromStdString(CommandFileName(name.toStdString()).string()));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(editor_->toPlainText().toLatin1());
  file_->setText(name);
}

void CommandEditor::Run() {
  if (running_) {
    cancel_ = true;
    return;
  }
  running_ = true;
  cancel_ = false;
  run_->setText(Text("CMD_CANCEL"));
  for (QWidget* w : std::initializer_list<QWidget*>{open_, save_, delay_, cycles_}) w->setEnabled(false);
  count_->setText("0");
  tool_.StopPolling();
  std::vector<std::string> lines;
  const QString text = editor_->toPlainText();
  // An empty editor sends nothing.
  if (!text.isEmpty())
    for (const QString& line : text.split('\n')) lines.push_back(line.toLatin1().toStdString());
  RunCommands(tool_.Link(), lines, cycles_->currentText().toInt(), delay_->currentText().toInt(), &cancel_,
              [this](int done) { count_->setText(QString::number(done)); });
  tool_.StartPolling();
  run_->setText(Text("CMD_RUN"));
  for (QWidget* w : std::initializer_list<QWidget*>{open_, save_, delay_, cycles_}) w->setEnabled(true);
  running_ = false;
}

}  // namespace mzr
