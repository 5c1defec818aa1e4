/*
 * Lists the labellers in use, makes the chosen line the panel's current record and leads on to the
 * other windows. Fill builds the list and rows_ together, and Select turns a line into a record
 * index through rows_. Opening another setup and quitting first pass AskSaveChanges, which can
 * stop them. The panel replaces and deletes this window; the buttons only ask it for a command.
 */
#include "tools/etipackutil/program/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QEventLoop>
#include <QProcess>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelControls.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/PasswordDialogs.h"
#include "tools/etipackutil/program/SubWindows.h"

namespace etipack {

MainWindow::MainWindow(Panel& panel) : panel_(panel) {
  setObjectName("DTMAIN");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* file = bar->addMenu(Text(655));
  file->setObjectName("MAINMENU");
  auto item = [this, file](int id, int text, void (MainWindow::*run)()) {
    QAction* a = file->addAction(Text(text));
    a->setObjectName(QString::number(id));
    connect(a, &QAction::triggered, this, run);
  };
  item(2001, 656, &MainWindow::OpenSetup);
  item(2002, 657, &MainWindow::SaveSetup);
  item(2003, 658, &MainWindow::SaveSetupAs);
  item(2005, 597, &MainWindow::ChangePassword);
  item(2000, 660, &MainWindow::About);
  file->addSeparator();
  item(2004, 661, &MainWindow::Quit);
  list_ = new QListWidget(this);
  list_->setObjectName("501");
  name_ = new QLabel(this);
  name_->setObjectName("518");
  status_ = Button(this, 500, 650);
  auto* working = Button(this, 521, 651);
  config_ = Button(this, 522, 652);
  quit_ = Button(this, 2, 653);
  portSetup_ = Button(this, 524, 654);
  password_ = new QPushButton(Text(597), this);
  layout->addWidget(PanelLogo(this));
  layout->addWidget(list_);
  layout->addWidget(name_);
  for (QPushButton* b : {status_, working, config_, quit_, portSetup_, password_}) layout->addWidget(b);
  // a shared setup is the administrator's to change
  portSetup_->setVisible(!panel_.folders.sharedSetup);
  config_->setVisible(!panel_.config.runConfig.empty());
  connect(portSetup_, &QPushButton::clicked, this, [this] { PortSetup(); });
  connect(password_, &QPushButton::clicked, this, [this] { ChangePassword(); });
  Fill();
  // Connected after the first Fill, which calls Select itself, so building the list here does not
  // select twice.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { Select(row); });
  // the panel replaces this window once the click is done
  connect(status_, &QPushButton::clicked, this, [this] { panel_.LeaveTo(this, kOpenStatus); });
  connect(working, &QPushButton::clicked, this, [this] { panel_.LeaveTo(this, kOpenWorking); });
  connect(config_, &QPushButton::clicked, this, [this] {
    // An outside program opens no panel window, so it is started without LeaveTo, which would hide
    // this window with nothing to follow it.
    if (panel_.config.BuiltInConfiguration())
      panel_.LeaveTo(this, kOpenConfig);
    else
      panel_.Command(kOpenConfig);
  });
  connect(quit_, &QPushButton::clicked, this, [this] { Quit(); });
  panel_.Decorate(this, 540);
  Select(list_->currentRow());
}

void MainWindow::Quit() {
  // The timer belongs to the panel and the lambda holds the panel's pointer, not this window's,
  // because the command disposes of the window.
  if (AskSaveChanges()) QTimer::singleShot(0, &panel_, [p = &panel_] { p->Command(kQuit); });
}

void MainWindow::ChangePassword() { ChangeUserPassword(this, panel_); }

void MainWindow::About() {
  AboutBox box(this, false);
  box.exec();
}

namespace {

// Returns an empty string when the user cancels. A name typed without a suffix gets INI.
QString PickSetupFile(QWidget* owner, const QString& start, bool save) {
  QFileDialog dialog(owner, {}, start, TextFilter(500));
  dialog.setObjectName("SetupFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setDefaultSuffix("INI");
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

void MainWindow::OpenSetup() {
  if (!AskSaveChanges()) return;
  const QString name = PickSetupFile(this, "*.INI", false);
  if (name.isEmpty()) return;
  if (panel_.OpenSetupFile(name.toStdString())) Select(list_->currentRow());
}

void MainWindow::SaveSetup() {
  if (!panel_.SaveSetup()) panel_.errorBox(this, Text(504), Text(776) + QString::fromStdString(panel_.setupFile.string()));
}

void MainWindow::SaveSetupAs() {
  const QString name = PickSetupFile(this, QString::fromStdString(panel_.setupFile.filename().string()), true);
  if (name.isEmpty()) return;
  QFile file(name);
  // Opening for writing proves that the path can be used before setupFile changes. When it fails,
  // later saves still go to the former file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    panel_.errorBox(this, Text(504), Text(776) + name);
    return;
  }
  file.close();
  panel_.setupFile = name.toStdString();
  SaveSetup();
}

void MainWindow::Fill() {
  list_->clear();
  rows_.clear();
  for (std::size_t i = 0; i < panel_.records.size() && panel_.records[i].inUse; ++i) {
    const PrinterRecord& r = panel_.records[i];
    // Record 0 with port text "COM2" and parameters "9600,N" becomes "1 - com2 (9600,n)". The loop
    // ends at the first record not in use, so the used ones must stand together from index 0.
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
  // An empty list gives row -1, which falls back to record 0, so that Current() stays valid.
  panel_.current = row >= 0 && std::size_t(row) < rows_.size() ? rows_[std::size_t(row)] : 0;
  const PrinterRecord& r = panel_.Current();
  setWindowTitle(panel_.TitleWithPort(540));
  name_->setText(r.ipAddress.empty() ? QString::fromStdString(r.name)
                                     : QString("         (IP: %1 - %2)").arg(QString::fromStdString(r.ipAddress)).arg(r.ipPort));
}

void MainWindow::PortSetup() {
  QProcess config;
  config.setProgram(QString::fromStdString((panel_.folders.setupFolder / "OvConfig").string()));
  config.setArguments({"-l"});
  config.setWorkingDirectory(QString::fromStdString(panel_.folders.setupFolder.string()));
  // The local loop keeps events running, the driver's notices among them, while the outside
  // program is open. Either signal ends it.
  QEventLoop wait;
  connect(&config, &QProcess::finished, &wait, &QEventLoop::quit);
  connect(&config, &QProcess::errorOccurred, &wait, &QEventLoop::quit);
  config.start();
  if (!config.waitForStarted()) {
    QApplication::beep();
    return;
  }
  hide();
  // A program that has already ended sent its signal before the loop ran, and waiting for it now
  // would never return.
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
  // "No" goes on but leaves the changed mark set, so the question comes again next time. After
  // "Yes" a failed save returns false and stops the caller.
  if (answer == QMessageBox::No) return true;
  return panel_.SaveSetup();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // The close is refused because the user may still cancel in Quit; the window goes only with the
  // quit command.
  e->ignore();
  Quit();
}

}  // namespace etipack
