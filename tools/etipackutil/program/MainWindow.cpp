#include "tools/etipackutil/program/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProcess>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/PasswordDialogs.h"

namespace etipack {

MainWindow::MainWindow(Panel& panel) : panel_(panel) {
  setObjectName("DTMAIN");
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  name_ = new QLabel(this);
  status_ = new QPushButton(Text(550), this);
  quit_ = new QPushButton(Text(553), this);
  portSetup_ = new QPushButton(Text(554), this);
  layout->addWidget(list_);
  layout->addWidget(name_);
  layout->addWidget(status_);
  layout->addWidget(quit_);
  layout->addWidget(portSetup_);
  // a shared setup is the administrator's to change
  portSetup_->setVisible(!panel_.folders.sharedSetup);
  connect(portSetup_, &QPushButton::clicked, this, [this] { PortSetup(); });
  password_ = new QPushButton(Text(597), this);
  layout->addWidget(password_);
  connect(password_, &QPushButton::clicked, this, [this] { ChangeUserPassword(this, panel_); });
  Fill();
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { Select(row); });
  connect(status_, &QPushButton::clicked, this, [this] {
    // the panel replaces this window once the click is done
    QTimer::singleShot(0, &panel_, [p = &panel_] { p->Command(kOpenStatus); });
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    if (AskSaveChanges()) QTimer::singleShot(0, &panel_, [p = &panel_] { p->Command(kQuit); });
  });
}

void MainWindow::Fill() {
  list_->clear();
  rows_.clear();
  for (std::size_t i = 0; i < panel_.records.size() && panel_.records[i].inUse; ++i) {
    const PrinterRecord& r = panel_.records[i];
    list_->addItem(QString("%1 - %2 (%3)")
                       .arg(i + 1)
                       .arg(QString::fromStdString(r.portText), QString::fromStdString(r.driverParameters))
                       .toLower());
    rows_.push_back(int(i));
  }
  if (!rows_.empty()) list_->setCurrentRow(0);
  Select(list_->currentRow());
}

void MainWindow::Select(int row) {
  panel_.current = row >= 0 && std::size_t(row) < rows_.size() ? rows_[std::size_t(row)] : 0;
  const PrinterRecord& r = panel_.Current();
  name_->setText(r.ipAddress.empty() ? QString::fromStdString(r.name)
                                     : QString("         (IP: %1 - %2)").arg(QString::fromStdString(r.ipAddress)).arg(r.ipPort));
  const QString port = QString::fromStdString(r.portText);
  setWindowTitle(Text(540) + " - " +
                 (port.startsWith("COM", Qt::CaseInsensitive) ? QString("COM%1").arg(r.serialPortIndex + 1) : port));
}

void MainWindow::PortSetup() {
  QProcess config;
  config.setProgram(QString::fromStdString((panel_.folders.setupFolder / "OvConfig").string()));
  config.setArguments({"-l"});
  config.setWorkingDirectory(QString::fromStdString(panel_.folders.setupFolder.string()));
  QEventLoop wait;
  connect(&config, &QProcess::finished, &wait, &QEventLoop::quit);
  connect(&config, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
  config.start();
  if (!config.waitForStarted()) {
    QApplication::beep();
    return;
  }
  hide();
  if (config.state() != QProcess::NotRunning) wait.exec();
  panel_.LoadCatalogue();
  Fill();
  show();
}

bool MainWindow::AskSaveChanges() {
  if (!panel_.setupChanged) return true;
  const int answer =
      panel_.question(this, Text(503), Text(502) + QString::fromStdString(panel_.setupFile.string()));
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::No) return true;
  return panel_.SaveSetup();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (AskSaveChanges()) QTimer::singleShot(0, &panel_, [p = &panel_] { p->Command(kQuit); });
}

}  // namespace etipack
