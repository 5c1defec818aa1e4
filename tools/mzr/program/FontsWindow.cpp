#include "tools/mzr/program/FontsWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/mzr/core/Diagnostics.h"
#include "tools/mzr/core/PrinterWindows.h"
#include "tools/mzr/program/Boxes.h"
#include "tools/mzr/program/FilePick.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/SendFailure.h"
#include "tools/mzr/program/ToolLink.h"

namespace mzr {

namespace {

void Fill(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(QString::fromLatin1(line));
}

}  // namespace

FontsWindow::FontsWindow(ToolLink& tool) : tool_(tool) {
  setObjectName("Form_Fonts");
  setWindowTitle(Text("FONTS_CAPTION"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* top = new QVBoxLayout(this);
  auto* group = new QGroupBox(Text("FONTS_GROUP"));
  auto* inGroup = new QHBoxLayout(group);
  list_ = new QListWidget;
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setMinimumSize(300, 320);
  auto* groupButtons = new QVBoxLayout;
  read_ = new QPushButton(Text("FONTS_READ"));
  erase_ = new QPushButton(Text("FONTS_ERASE"));
  groupButtons->addWidget(read_);
  groupButtons->addWidget(erase_);
  groupButtons->addStretch(1);
  inGroup->addWidget(list_, 1);
  inGroup->addLayout(groupButtons);
  top->addWidget(group, 1);
  auto* fileRow = new QHBoxLayout;
  file_ = new QLineEdit;
  auto* choose = new QPushButton(Text("FONTS_FILE"));
  load_ = new QPushButton(Text("FONTS_LOAD"));
  load_->setEnabled(false);
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(choose);
  fileRow->addWidget(load_);
  top->addLayout(fileRow);
  progress_ = new QProgressBar;
  top->addWidget(progress_);
  connect(read_, &QPushButton::clicked, this, &FontsWindow::Read);
  connect(erase_, &QPushButton::clicked, this, &FontsWindow::Erase);
  connect(choose, &QPushButton::clicked, this, &FontsWindow::ChooseFile);
  connect(load_, &QPushButton::clicked, this, &FontsWindow::Load);
  file_->setText(QString::fromStdString(tool_.Settings().Read("Path", "Fonts")));
  load_->setEnabled(!file_->text().isEmpty());
}

void FontsWindow::Read() {
  read_->setEnabled(false);
  tool_.StopPolling();
  list_->clear();
  Fill(list_, ReadFonts(tool_.Link()));
  tool_.StartPolling();
  read_->setEnabled(true);
}

void FontsWindow::Erase() {
  erase_->setEnabled(false);
  list_->clear();
  EraseFonts(tool_.Link());
  Fill(list_, FixedFontLines());
  erase_->setEnabled(true);
}

void FontsWindow::ChooseFile() {
  const QString name = PickFile(this, Text("FONTS_DIALOG"), file_->text(), Text("FONTS_FILTER"), Pick::Open);
  if (name.isEmpty()) return;
  file_->setText(name);
  tool_.Settings().Write("Path", "Fonts", name.toStdString());
  load_->setEnabled(true);
}

void FontsWindow::Load() {
  load_->setEnabled(false);
  // A failed load is said on the screen, not only in the debug list.
  const FileSend sent = LoadFontFile(tool_.Link(), file_->text().toStdString(), [this](int at, int of) {
    progress_->setMaximum(of);
    progress_->setValue(at);
  });
  progress_->setValue(0);
  if (sent != FileSend::Sent) ErrorBox(this, SendFailure(sent, file_->text()));
  load_->setEnabled(true);
}

}  // namespace mzr
