#include "tools/mzr/program/CustomerWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/mzr/program/Boxes.h"
#include "tools/mzr/program/FilePick.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/ToolLink.h"

namespace mzr {

CustomerWindow::CustomerWindow(ToolLink& tool) : tool_(tool) {
  setObjectName("Form_CustomerConfig");
  setWindowTitle(Text("CUST_CAPTION"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* top = new QVBoxLayout(this);
  group_ = new QGroupBox(Text("CUST_GROUP"));
  QFont bold = group_->font();
  bold.setBold(true);
  group_->setFont(bold);
  auto* inGroup = new QHBoxLayout(group_);
  list_ = new QListWidget;
  QFont plain = bold;
  plain.setBold(false);
  list_->setFont(plain);
  list_->setMinimumSize(320, 200);
  auto* buttons = new QVBoxLayout;
  choose_ = new QPushButton(Text("CUST_CHOOSE"));
  load_ = new QPushButton(Text("CUST_LOAD"));
  cancel_ = new QPushButton(Text("CUST_CANCEL"));
  for (QPushButton* b : {choose_, load_, cancel_}) {
    b->setFont(plain);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  load_->setEnabled(false);
  cancel_->setEnabled(false);
  inGroup->addWidget(list_, 1);
  inGroup->addLayout(buttons);
  top->addWidget(group_, 1);
  progress_ = new QProgressBar;
  top->addWidget(progress_);
  connect(choose_, &QPushButton::clicked, this, &CustomerWindow::Choose);
  connect(load_, &QPushButton::clicked, this, &CustomerWindow::Load);
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void CustomerWindow::Choose() {
  const QString name =
      PickFile(this, Text("CUST_DIALOG"), QString::fromStdString(tool_.Settings().Read("Path", "Customer")),
               Text("CUST_FILTER"), Pick::Open);
  if (name.isEmpty()) return;
  tool_.Settings().Write("Path", "Customer", name.toStdString());
  const std::filesystem::path list = name.toStdString();
  Show(list, CustomerFolders::AllIn(list.parent_path()), " " + QString::fromStdString(list.stem().string()) + " ");
}

void CustomerWindow::OpenRequested(const std::filesystem::path& list, const CustomerFolders& folders) {
  load_->setEnabled(false);
  list_->clear();
  lines_.clear();
  group_->setTitle(Text("CUST_GROUP"));
  show();
  raise();
  Show(list, folders, " " + QString::fromStdString(list.string()) + " ");
}

void CustomerWindow::Show(const std::filesystem::path& list, const CustomerFolders& folders, const QString& caption) {
  listFile_ = list;
  folders_ = folders;
  group_->setTitle(caption);
  lines_ = ReadCustomerList(list);
  list_->clear();
  for (const std::string& line : lines_) list_->addItem(QString::fromStdString(line));
  Check();
}

void CustomerWindow::Check() {
  int row = 0;
  const bool all = CheckCustomerFiles(lines_, folders_, [this, &row](const std::string& line) {
    for (; row < list_->count() && list_->item(row)->text().toStdString() != line; ++row) {
    }
    list_->setCurrentRow(row);
    return ErrorBox(this, Text("BOX_FILE_NOT_FOUND").arg(QString::fromStdString(line)));
  });
  load_->setEnabled(all && !lines_.empty());
  list_->setCurrentRow(0);
}

void CustomerWindow::Load() {
  load_->setEnabled(false);
  choose_->setEnabled(false);
  cancel_->setEnabled(true);
  cancelled_ = false;
  if (clearHistory) clearHistory();
  // The load reads every answer itself: the polling would take its progress lines.
  tool_.StopPolling();
  CustomerLoadHooks hooks;
  hooks.progress = [this](int at, int of) {
    progress_->setMaximum(of);
    progress_->setValue(at);
  };
  hooks.highlight = [this](std::size_t row) { list_->setCurrentRow(int(row)); };
  hooks.serialNumbers = serialNumbers;
  hooks.parametersSent = parametersSent;
  hooks.cancel = &cancelled_;
  const CustomerLoadResult result = LoadCustomer(tool_.Link(), listFile_.parent_path(), lines_, hooks);
  progress_->setValue(0);
  tool_.StartPolling();
  cancel_->setEnabled(false);
  choose_->setEnabled(true);
  load_->setEnabled(true);
  if (!result.done) ErrorBox(this, Text("CUST_FAILED").arg(Text(result.failure)));
}

}  // namespace mzr
