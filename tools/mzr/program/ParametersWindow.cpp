#include "tools/mzr/program/ParametersWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "tools/mzr/core/ParameterExchange.h"
#include "tools/mzr/program/Boxes.h"
#include "tools/mzr/program/FilePick.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/ToolLink.h"

namespace mzr {

namespace {

QString Folder(const std::string& file) {
  return file.empty() ? QString() : QString::fromStdString(std::filesystem::path(file).parent_path().string());
}

}  // namespace

ParametersWindow::ParametersWindow(ToolLink& tool) : tool_(tool) {
  setObjectName("Form_Parameters");
  setWindowTitle(Text("PARAM_CAPTION"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* top = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  file_ = new QLineEdit;
  file_->setReadOnly(true);
  auto* open = new QPushButton(Text("PARAM_OPEN"));
  auto* save = new QPushButton(Text("PARAM_SAVE"));
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(open);
  fileRow->addWidget(save);
  top->addLayout(fileRow);
  pages_ = new QTabWidget;
  top->addWidget(pages_, 1);
  const int ranges[4][2] = {{1, 16}, {17, 32}, {33, 50}, {0, -1}};
  const char* titles[4] = {"PARAM_PAGE1", "PARAM_PAGE2", "PARAM_PAGE3", "PARAM_PAGE4"};
  for (int page = 0; page < 4; ++page) {
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    grid->addWidget(new QLabel(Text("PARAM_NUMBER")), 0, 0);
    grid->addWidget(new QLabel(Text("PARAM_DESCRIPTION")), 0, 1);
    grid->addWidget(new QLabel(Text("PARAM_SETTING")), 0, 2);
    auto* all = new QPushButton(Text("PARAM_DEFAULT_ALL"));
    all->setObjectName(QString("Button_DefaultAll%1").arg(page + 1));
    grid->addWidget(all, 0, 3);
    connect(all, &QPushButton::clicked, this, &ParametersWindow::DefaultAll);
    for (int n = ranges[page][0]; n <= ranges[page][1]; ++n) {
      const ParameterInfo& info = Parameters()[std::size_t(n - 1)];
      const int row = n - ranges[page][0] + 1;
      grid->addWidget(new QLabel(QString::number(n)), row, 0);
      grid->addWidget(new QLabel(QString::fromLatin1(info.description)), row, 1);
      auto* choice = new QComboBox;
      choice->setObjectName(QString("ComboBox_P%1").arg(n));
      choice->addItem(QString());
      for (const std::string& c : info.choices) choice->addItem(QString::fromStdString(c));
      choice->setMinimumWidth(150);
      grid->addWidget(choice, row, 2);
      connect(choice, &QComboBox::activated, this,
              [this, n, choice] { set_.Select(n, choice->currentText().toStdString()); });
      auto* def = new QPushButton(Text("PARAM_DEFAULT"));
      grid->addWidget(def, row, 3);
      connect(def, &QPushButton::clicked, this, [this, n] {
        set_.SelectDefaults(n, n);
        Refresh();
      });
      choices_[std::size_t(n - 1)] = choice;
      defaults_[std::size_t(n - 1)] = def;
    }
    grid->setRowStretch(grid->rowCount(), 1);
    pages_->addTab(sheet, Text(titles[page]));
  }
  auto* buttons = new QHBoxLayout;
  read_ = new QPushButton(Text("PARAM_READ"));
  setButton_ = new QPushButton(Text("PARAM_SET"));
  store_ = new QPushButton(Text("PARAM_STORE"));
  for (QPushButton* b : {read_, setButton_, store_}) buttons->addWidget(b);
  top->addLayout(buttons);
  connect(read_, &QPushButton::clicked, this, &ParametersWindow::Read);
  connect(setButton_, &QPushButton::clicked, this, &ParametersWindow::SendToPrinter);
  connect(store_, &QPushButton::clicked, this, &ParametersWindow::Store);
  connect(open, &QPushButton::clicked, this, &ParametersWindow::Open);
  connect(save, &QPushButton::clicked, this, &ParametersWindow::Save);
  pages_->setCurrentIndex(0);
}

void ParametersWindow::Refresh() {
  for (int n = 1; n <= kParameterCount; ++n) {
    QComboBox* c = choices_[std::size_t(n - 1)];
    const int at = c->findText(QString::fromStdString(set_.Selected(n)));
    c->setCurrentIndex(at < 0 ? 0 : at);
  }
}

void ParametersWindow::Read() {
  read_->setEnabled(false);
  tool_.StopPolling();
  ReadParameters(tool_.Link(), set_);
  Refresh();
  tool_.StartPolling();
  read_->setEnabled(true);
}

void ParametersWindow::SendToPrinter() {
  tool_.StopPolling();
  SendParameters(tool_.Link(), set_);
  tool_.StartPolling();
}

void ParametersWindow::Store() { StoreParameters(tool_.Link()); }

void ParametersWindow::DefaultAll() {
  set_.SelectDefaults(1, kParameterCount);
  Refresh();
}

bool ParametersWindow::ShowFile(const std::filesystem::path& file) {
  if (!set_.Open(file)) return false;
  Refresh();
  return true;
}

void ParametersWindow::Open() {
  const QString name = PickFile(this, Text("PARAM_DIALOG_OPEN"), Folder(tool_.Settings().Read("Path", "Parameters")),
                                Text("PARAM_FILTER"), Pick::Open);
  if (name.isEmpty()) return;
  file_->setText(name);
  tool_.Settings().Write("Path", "Parameters", name.toStdString());
  if (!ShowFile(name.toStdString())) ErrorBox(this, Text("PARAM_CANNOT_READ").arg(name));
}

void ParametersWindow::Save() {
  const QString name = PickFile(this, Text("PARAM_DIALOG_SAVE"), file_->text(), Text("PARAM_FILTER"), Pick::Save);
  if (name.isEmpty()) return;
  tool_.Settings().Write("Path", "Parameters", name.toStdString());
  const std::filesystem::path file = ParameterSet::FileName(name.toStdString());
  if (!set_.Save(file)) ErrorBox(this, Text("PARAM_CANNOT_WRITE").arg(QString::fromStdString(file.string())));
  file_->setText(name);
}

}  // namespace mzr
