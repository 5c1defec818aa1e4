/*
 * Sets up the program's state, replaces one panel window by the next and runs the exchanges that
 * several windows share. Command builds the window asked for, and Show makes it window_ and
 * deletes the old one later. The exchanges here open the port first and close it again before they
 * return, also when the labeller does not answer as hoped. The driver's notices arrive in event,
 * which stops, resumes or pauses through the status window.
 */
#include "tools/etipackutil/program/Panel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "platform/secret/Credential.h"
#include "tools/etipackutil/core/PrinterList.h"
#include "tools/etipackutil/program/ConfigWindow.h"
#include "tools/etipackutil/program/MainWindow.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/StatusWindow.h"
#include "tools/etipackutil/program/WorkingWindow.h"

namespace etipack {
namespace {

// The pause action carries this number as its object name, by which UpdatePauseItems finds it in
// the open window.
constexpr int kPauseItem = 1706;

}  // namespace

// The order matters: the boxes come first because a driver that does not load is reported through
// errorBox, and the language base is set before that message is looked up. The config must be read
// before the link, which takes its timings.
std::unique_ptr<Panel> Panel::Create(const Start& start) {
  std::unique_ptr<Panel> p(new Panel);
  p->errorBox = [](QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::critical(owner, caption, text);
  };
  p->question = [](QWidget* owner, const QString& caption, const QString& text) {
    return int(QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
  };
  p->okCancel = [](QWidget* owner, const QString& caption, const QString& text) {
    return QMessageBox::critical(owner, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
  p->infoBox = [](QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::information(owner, caption, text);
  };
  p->folders = FindFolders(start.programFolder);
  SetLanguageBase(LanguageBase(p->folders));
  const std::filesystem::path driverFile =
      (start.driverFolder.empty() ? start.programFolder : start.driverFolder) / "DrvRs485.d32";
  p->driver_ = DriverLink::Load(driverFile);
  if (!p->driver_) {
    p->errorBox(nullptr, Text(504), Text(900) + "\n" + QString::fromStdString(driverFile.string()));
    return nullptr;
  }
  p->setupFile = p->folders.setupFolder / "ETIPANEL.INI";
  // The full size is set once, so Current() is valid even with no labeller loaded. kSavedPrinters
  // must not exceed it, since the loop indexes without a check.
  p->records.resize(100);
  for (int i = 0; i < kSavedPrinters; ++i)
    if (!LoadSetupRecord(p->setupFile, i, p->records[std::size_t(i)])) break;
  p->config = ReadPanelConfig(p->setupFile);
  p->gate = std::make_unique<PasswordGate>(
      start.serviceCredentialFile ? start.serviceCredentialFile : plat::ServiceGate::DefaultFile(),
      ReadUserPasswordHash(p->setupFile));
  p->openCatalog = start.openCatalog;
  p->closeCatalog = start.closeCatalog;
  p->LoadCatalogue();
  // The panel's own address identifies the port's holder, so the object must stay where it is for
  // as long as the port exists. Moving the unique_ptr does not change that address.
  p->port_ = std::make_unique<PrinterPort>(*p->driver_, reinterpret_cast<DriverLink::Word>(p.get()));
  Panel* self = p.get();
  p->link_ = std::make_unique<LabellerLink>(
      *p->port_, p->config.timings,
      LabellerLink::WaitWindow{[self] { self->OpenWaitWindow(); }, [self] { self->CloseWaitWindow(); }});
  p->setWindowTitle("ETIPANEL");
  return p;
}

Panel::~Panel() {
  // The window refers to the panel and goes while link and port still exist. The link was built on
  // the port and so goes before it; the driver is released last, with the members.
  delete window_.data();
  link_.reset();
  port_.reset();
}

void Panel::LoadCatalogue() {
  void* session = openCatalog ? openCatalog() : nullptr;
  // The list is loaded with a null session too, when no catalogue could be opened; only a session
  // that was opened is closed.
  LoadPrinterList(session, records);
  if (session && closeCatalog) closeCatalog(session);
}

bool Panel::OpenPort(QWidget* owner) {
  if (port_->Open(Current().portText, Current().lineParameters)) return true;
  errorBox(owner, Text(504), Text(505) + ": \"" + QString::fromStdString(Current().portText) + "\"");
  return false;
}

bool Panel::SaveSetup() {
  if (!SaveSetupFile(setupFile, records, gate->UserHash())) return false;
  setupChanged = false;
  return true;
}

bool Panel::OpenSetupFile(const std::filesystem::path& file) {
  // The file is opened only to see that it can be read, and is closed at once. On failure the
  // setup file, records and password stay as they were.
  if (!QFile(QString::fromStdString(file.string())).open(QIODevice::ReadOnly)) return false;
  setupFile = file;
  for (int i = 0; i < kSavedPrinters; ++i)
    if (!LoadSetupRecord(file, i, records[std::size_t(i)])) break;
  gate->SetUserHash(ReadUserPasswordHash(file));
  return true;
}

void Panel::SendFailed(QWidget* owner, SendResult result) {
  if (result != SendResult::kSent) errorBox(owner, Text(504), Text(result == SendResult::kLinkError ? 548 : 549));
}

bool Panel::AskSendChanges(QWidget* owner) {
  PrinterRecord& r = Current();
  if (!r.modified) return true;
  const int answer = question(owner, Text(503), Text(533));
  if (answer == QMessageBox::Cancel) return false;
  // The modified mark stays set after "No", so the question returns when a window is next left.
  if (answer == QMessageBox::No) return true;
  if (!OpenPort(owner)) return false;
  if (link_->PreparePrinter()) {
    LabellerCommands commands(*link_);
    // The three parts go out in turn, and a failure skips the rest. The user has then seen the box
    // and may still leave: only "Cancel" or a port that does not open returns false.
    SendResult sent = commands.SendConfiguration(r, config.BuiltInConfiguration());
    if (sent == SendResult::kSent) sent = commands.SendWorkingParameters(r, false);
    if (sent == SendResult::kSent) sent = commands.SendCountersAndAlarmMasks(r);
    SendFailed(owner, sent);
    // the changes stay marked until they reached the labeller
    if (sent == SendResult::kSent) r.modified = false;
  } else {
    errorBox(nullptr, Text(509), Text(506));
  }
  ClosePort();
  return true;
}

bool Panel::TogglePause(QWidget* owner, std::optional<std::int64_t> count) {
  PrinterRecord& r = Current();
  if (!OpenPort(owner)) return false;
  LabellerLink& link = *link_;
  bool started = false;
  if (r.paused) {
    // A resume sends the counts and alarm masks before the driver is told to go on.
    SendFailed(owner, Commands().SendCountersAndAlarmMasks(r));
    link.FlushInput();
    Port().Service(rs485service::kResume);
    r.paused = false;
  } else {
    // Old input is dropped first, or a leftover byte could be taken for the answer to ENQ.
    link.FlushInput();
    link.SendBytes(std::string(1, ctl::kEnq));
    char last = 0;
    if (link.WaitForByte(ctl::kAck, &last)) {
      // An ACK to ENQ allows a new count. Without a count in 1 to 999999 nothing starts; the upper
      // limit keeps the number within the frame's six digits.
      if (count && *count > 0 && *count <= 999999) {
        r.toPrint = std::int32_t(*count);
        char frame[16];
        // A count of 250 gives ">N000250", eight characters and the end mark, well inside the
        // buffer.
        std::snprintf(frame, sizeof frame, ">N%06lld", static_cast<long long>(*count));
        // the count, then the same frame led by ETX, which starts the run
        link.SendCommand(frame);
        link.SendBytes(std::string(1, ctl::kEtx) + frame + "\r\n");
        started = true;
      }
    } else {
      // Without an ACK this asks for the pause. GS confirms it, EM is accepted silently with the
      // record left unpaused, and any other outcome brings the error box.
      link.SendBytes(std::string{ctl::kEtb, ctl::kEnq});
      if (link.WaitForByte(ctl::kGs, &last)) {
        r.paused = true;
      } else if (last != ctl::kEm) {
        errorBox(owner, Text(504), Text(506));
      }
    }
  }
  Commands().ReadCountersAndAlarmMasks(r, false);
  ClosePort();
  UpdatePauseItems();
  return started;
}

bool Panel::DownloadFile(QWidget* owner) {
  if (busy) return false;
  // Taken before the dialog opens, because the dialog runs its own event loop and another
  // operation could be asked for meanwhile.
  Busy guard(*this);
  QFileDialog dialog(owner, {}, "*.PRN", TextFilter(501));
  dialog.setObjectName("DownloadFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("PRN");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QFile file(dialog.selectedFiles().first());
  if (!file.open(QIODevice::ReadOnly)) return false;
  if (!OpenPort(owner)) return false;
  bool sent = false;
  if (link_->PreparePrinter()) {
    const QByteArray bytes = file.readAll();
    // An empty file sends nothing and returns false without a box.
    if (!bytes.isEmpty()) {
      sent = link_->SendBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())));
      if (!sent) errorBox(owner, Text(504), Text(548));
    }
  } else {
    errorBox(nullptr, Text(509), Text(506));
  }
  ClosePort();
  return sent;
}

void Panel::OpenWaitWindow() {
  // One waiting window at a time. It is shown without exec, so the call returns and the exchange
  // can go on.
  if (wait_) return;
  auto* w = new QDialog(this, Qt::Window);
  w->setObjectName("DTWAIT");
  w->setWindowTitle(Text(540));
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(new QLabel(Text(671), w));
  auto* cancel = new QPushButton(Text(669), w);
  cancel->setObjectName("2");
  layout->addWidget(cancel);
  // the exchange ends at its next turn
  connect(cancel, &QPushButton::clicked, w, [this] {
    link_->Cancel();
    CloseWaitWindow();
  });
  wait_ = w;
  w->show();
}

void Panel::CloseWaitWindow() {
  if (!wait_) return;
  wait_->hide();
  // Deleted later, since this may run inside the click of the window's own cancel button.
  wait_->deleteLater();
  wait_ = nullptr;
}

StatusWindow* Panel::Status() const { return dynamic_cast<StatusWindow*>(window_.data()); }

QString Panel::TitleWithPort(int text) {
  const PrinterRecord& r = Current();
  const QString port = QString::fromStdString(r.portText);
  // A port text starting with COM is replaced by the number from the record: serialPortIndex 2
  // shows "COM3". Other texts appear unchanged.
  return Text(text) + " - " +
         (port.startsWith("COM", Qt::CaseInsensitive) ? QString("COM%1").arg(r.serialPortIndex + 1) : port);
}

void Panel::Decorate(QWidget* window, int titleText) {
  window->setWindowTitle(TitleWithPort(titleText));
  // the program's icon, which a minimised window shows
  window->setWindowIcon(window->style()->standardIcon(QStyle::SP_ComputerIcon));
  auto* pause = new QAction(window);
  pause->setObjectName(QString::number(kPauseItem));
  window->addAction(pause);
  window->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(pause, &QAction::triggered, window, [this, window] {
    // The status window has its own TogglePause; the other windows pause or resume without a
    // count.
    if (auto* status = dynamic_cast<StatusWindow*>(window))
      status->TogglePause();
    else
      TogglePause(window, std::nullopt);
  });
  UpdatePauseItems();
  // The size is settled first, because the centred position is worked out from it.
  window->adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
}

void Panel::UpdatePauseItems() {
  if (!window_) return;
  if (auto* item = window_->findChild<QAction*>(QString::number(kPauseItem)))
    item->setText(Text(Current().paused ? 532 : 531));
}

void Panel::LeaveTo(QWidget* window, int command) {
  window->hide();
  // The panel is the timer's context, so the command still runs whatever becomes of the window
  // that asked.
  QTimer::singleShot(0, this, [this, command] { Command(command); });
}

void Panel::Show(QWidget* w) {
  if (window_) window_->deleteLater();
  window_ = w;
  // Decorate runs in the window's constructor, when window_ still names the old window, so the new
  // pause item gets its text only here.
  UpdatePauseItems();
  w->show();
}

void Panel::Command(int command) {
  switch (command) {
    case kOpenMain:
      Show(new MainWindow(*this));
      break;
    case kOpenStatus:
      Show(new StatusWindow(*this));
      break;
    case kOpenWorking:
      Show(new WorkingWindow(*this));
      break;
    case kOpenConfig:
      if (config.BuiltInConfiguration())
        Show(new ConfigWindow(*this));
      else
        RunConfigProgram();
      break;
    case kQuit:
      if (window_) window_->deleteLater();
      QApplication::quit();
      break;
    default:
      break;
  }
}

bool Panel::RunConfigProgram() {
  const std::string& name = config.runConfig;
  // only a program of the setup folder, named without a path, started without a shell
  if (name.empty() || config.BuiltInConfiguration() || name.find_first_of("/\\") != std::string::npos ||
      name == "." || name == "..")
    return false;
  const std::filesystem::path program = folders.setupFolder / name;
  // With the error code a missing file or an unreadable folder gives false instead of an
  // exception.
  std::error_code error;
  if (!std::filesystem::is_regular_file(program, error)) return false;
  const PrinterRecord& r = Current();
  // The program runs on independently of the panel; true says only that it started. Index 0 is
  // passed as "COM1", followed by the line parameters.
  return QProcess::startDetached(QString::fromStdString(program.string()),
                                 {QString("COM%1").arg(r.serialPortIndex + 1),
                                  QString::fromStdString(FormatLineParameters(r.lineParameters))},
                                 QString::fromStdString(folders.setupFolder.string()));
}

bool Panel::event(QEvent* e) {
  // The notices are numbered above QEvent::User, clear of Qt's own events.
  switch (int(e->type())) {
    case kReleasePort:
      // Remembers whether monitoring ran, so that the retake notice restarts only what was stopped
      // here.
      monitoringAtRelease_ = Status() && Status()->Monitoring();
      if (monitoringAtRelease_) Status()->StopMonitoring();
      return true;
    case kRetakePort:
      if (monitoringAtRelease_ && Status()) Status()->StartMonitoring(true);
      monitoringAtRelease_ = false;
      return true;
    case kPausePrinter:
      // Cleared first, so that TogglePause takes the pausing branch; with the mark set it would
      // resume the labeller.
      Current().paused = false;
      if (Status()) {
        Status()->showNormal();
        Status()->TogglePause();
      } else {
        // Set before the status window is created, so the request already stands when its
        // constructor runs.
        pauseOnOpening = true;
        Command(kOpenStatus);
      }
      return true;
    default:
      return QWidget::event(e);
  }
}

}  // namespace etipack
