#include "tools/mzr/program/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "tools/mzr/core/Diagnostics.h"
#include "tools/mzr/program/Boxes.h"
#include "tools/mzr/program/CommandEditor.h"
#include "tools/mzr/program/CustomerWindow.h"
#include "tools/mzr/program/FilePick.h"
#include "tools/mzr/program/FontsWindow.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/ParametersWindow.h"
#include "tools/mzr/program/PrinterPicture.h"
#include "tools/mzr/program/ProductionWindow.h"
#include "tools/mzr/program/SendFailure.h"
#include "tools/mzr/program/SerialNoWindow.h"
#include "tools/mzr/program/SerialSetupWindow.h"

namespace mzr {

namespace {

constexpr int kPanelWidth = 230;
constexpr int kHistoryLeft = 710;

QPushButton* Button(const char* key, const char* name, QWidget* parent = nullptr) {
  auto* b = new QPushButton(Text(key), parent);
  b->setObjectName(name);
  return b;
}

bool Readable(const QString& file) {
  QFile f(file);
  return !file.isEmpty() && f.open(QIODevice::ReadOnly);
}

}  // namespace

MainWindow::MainWindow(MzrSettings settings, std::filesystem::path portTable, TicketLink::Pause pause)
    : settings_(settings), portTable_(std::move(portTable)), tool_(std::move(settings), std::move(pause)) {
  setObjectName("Form_MZR");
  Build();
  parameters_ = std::make_unique<ParametersWindow>(tool_);
  fonts_ = std::make_unique<FontsWindow>(tool_);
  customer_ = std::make_unique<CustomerWindow>(tool_);
  serialNo_ = std::make_unique<SerialNoWindow>(tool_, this);
  serialSetup_ = std::make_unique<SerialSetupWindow>(tool_, portTable_);
  production_ = std::make_unique<ProductionWindow>(tool_, portTable_, this);
  customer_->clearHistory = [this] { ClearHistory(); };
  customer_->serialNumbers = [this] { serialNo_->exec(); };
  customer_->parametersSent = [this](const std::filesystem::path& file) { parameters_->ShowFile(file); };
  serialSetup_->opened = [this] { LinkUp(); };
  production_->portChanged = [this](bool open) {
    status_->clear();
    EnablePrinterButtons(false);
    close_->setEnabled(open);
  };
  tool_.progress = [this](int at, int of) { ShowFileProgress(at, of); };
  // The link's own message (a dropped connection) has its words in the texts file.
  tool_.onHistory = [this](bool sent, const QString& text) {
    AddHistory(sent, sent ? text : Text(text.toStdString()));
  };
  tool_.onDebug = [this](const QString& line) { debugList_->appendPlainText(line); };
  tool_.onDropped = [this] { LinkDown(); };
  ctsTimer_.setInterval(1000);
  connect(&ctsTimer_, &QTimer::timeout, this, &MainWindow::UpdateCtsLamp);
  ctsTimer_.start();
  sensorTimer_.setInterval(1000);
  connect(&sensorTimer_, &QTimer::timeout, this, &MainWindow::PollStatus);
  LoadSettings();
  EnablePrinterButtons(false);
  StartServer();
}

MainWindow::~MainWindow() {
  settings_.Write("TCPIP", "Address", address_->text().toStdString());
  settings_.Write("TCPIP", "Port", port_->text().toStdString());
  for (const auto& e : editors_) delete e.data();
}

void MainWindow::Build() {
  setWindowTitle(Text("MAIN_CAPTION"));
  setMinimumSize(1026, 628);
  picture_ = new PrinterPicture(this);
  linkPanel_ = new QWidget(this);
  auto* panel = new QVBoxLayout(linkPanel_);
  panel->setContentsMargins(0, 0, 0, 0);
  status_ = new QLineEdit;
  status_->setObjectName("Edit_Status");
  status_->setReadOnly(true);
  firmware_ = new QLineEdit;
  firmware_->setObjectName("Edit_FW");
  firmware_->setReadOnly(true);
  connect_ = Button("MAIN_CONNECT", "Button_Connect");
  close_ = Button("MAIN_CLOSE", "Button_Close");
  serialSetupButton_ = Button("MAIN_SERIAL_SETUP", "Button_SerialSetup");
  auto* linkButtons = new QHBoxLayout;
  linkButtons->addWidget(connect_);
  linkButtons->addWidget(close_);
  panel->addWidget(status_);
  panel->addLayout(linkButtons);
  panel->addWidget(serialSetupButton_);
  tcpLabel_ = Button("MAIN_TCP_LABEL", "Label_TCPIP");
  tcpLabel_->setFlat(true);
  address_ = new QLineEdit;
  address_->setObjectName("Edit_IPAddress");
  port_ = new QLineEdit;
  port_->setObjectName("Edit_IPPort");
  tcpConnect_ = Button("MAIN_TCP_CONNECT", "Button_TCPIP_Connect");
  ctsLamp_ = new QFrame;
  ctsLamp_->setObjectName("Shape_CTS");
  ctsLamp_->setFixedSize(16, 16);
  auto* tcpRow = new QHBoxLayout;
  tcpRow->addWidget(tcpLabel_);
  tcpRow->addWidget(ctsLamp_);
  panel->addLayout(tcpRow);
  panel->addWidget(address_);
  panel->addWidget(port_);
  panel->addWidget(tcpConnect_);
  panel->addWidget(firmware_);
  auto* grid = new QGridLayout;
  const std::pair<const char*, const char*> functions[] = {
      {"MAIN_FW_VERSION", "Button_FW"},         {"MAIN_RESET", "Button_Reset"},
      {"MAIN_FONTS", "Button_Fonts"},           {"MAIN_TEST_PRINT", "Button_TestPrint"},
      {"MAIN_POLL_ON", "Button_PollSensors"},   {"MAIN_COMMAND_EDITOR", "Button_Command"},
      {"MAIN_PARAMETERS", "Button_Parameters"}, {"MAIN_CUSTOMER", "Button_CustomerConfig"}};
  int at = 0;
  for (const auto& [key, name] : functions) {
    QPushButton* b = Button(key, name);
    functionButtons_.push_back(b);
    grid->addWidget(b, at / 2, at % 2);
    ++at;
  }
  panel->addLayout(grid);
  fwFile_ = new QLineEdit;
  fwFile_->setObjectName("Edit_FWFile");
  auto* fwChoose = Button("MAIN_FW_FILE", "Button_FWFile");
  loadFw_ = Button("MAIN_LOAD_FW", "Button_LoadFW");
  functionButtons_.push_back(fwChoose);
  functionButtons_.push_back(loadFw_);
  auto* fwRow = new QHBoxLayout;
  fwRow->addWidget(fwFile_, 1);
  fwRow->addWidget(fwChoose);
  panel->addLayout(fwRow);
  panel->addWidget(loadFw_);
  progress_ = new QProgressBar;
  progress_->setObjectName("ProgressBar_FW");
  panel->addWidget(progress_);
  auto* production = Button("MAIN_PRODUCTION", "Button_Production");
  production->setFlat(true);
  panel->addWidget(production);
  debugButton_ = Button("MAIN_DEBUG", "BitBtn_Debug");
  debugButton_->setCheckable(true);
  panel->addWidget(debugButton_);
  panel->addStretch(1);

  historyPanel_ = new QWidget(this);
  auto* right = new QVBoxLayout(historyPanel_);
  right->setContentsMargins(0, 0, 0, 0);
  history_ = new QTextEdit;
  history_->setObjectName("RichEdit_Comm");
  history_->setReadOnly(true);
  displayMode_ = new QComboBox;
  displayMode_->setObjectName("ComboBox_DisplayMode");
  displayMode_->addItem(Text("MAIN_DISPLAY_ASCII"));
  displayMode_->addItem(Text("MAIN_DISPLAY_HEX"));
  auto* clearHistory = Button("MAIN_CLEAR", "Button_CommClear");
  auto* modeRow = new QHBoxLayout;
  modeRow->addWidget(displayMode_);
  modeRow->addWidget(clearHistory);
  right->addWidget(history_, 3);
  right->addLayout(modeRow);
  debugPanel_ = new QWidget;
  debugPanel_->setObjectName("Panel_Debug");
  auto* debug = new QVBoxLayout(debugPanel_);
  debug->setContentsMargins(0, 0, 0, 0);
  debugList_ = new QPlainTextEdit;
  debugList_->setObjectName("Memo_Status");
  debugList_->setReadOnly(true);
  auto* clearDebug = Button("MAIN_CLEAR", "Button_Clear");
  debug->addWidget(debugList_);
  debug->addWidget(clearDebug);
  debugPanel_->hide();
  right->addWidget(debugPanel_, 2);

  connect(connect_, &QPushButton::clicked, this, &MainWindow::Search);
  connect(close_, &QPushButton::clicked, this, &MainWindow::CloseLink);
  connect(serialSetupButton_, &QPushButton::clicked, this, [this] {
    serialSetup_->show();
    serialSetup_->raise();
  });
  connect(tcpLabel_, &QPushButton::clicked, this, [this] {
    address_->setText(kDefaultAddress);
    port_->setText(kDefaultPort);
  });
  connect(tcpConnect_, &QPushButton::clicked, this, &MainWindow::ConnectTcp);
  connect(functionButtons_[0], &QPushButton::clicked, this, &MainWindow::AskFirmware);
  connect(functionButtons_[1], &QPushButton::clicked, this, [this] {
    tool_.Debug("Reset Command.");
    Link().Send("\x18");
  });
  connect(functionButtons_[2], &QPushButton::clicked, this, [this] {
    fonts_->show();
    fonts_->raise();
  });
  testPrint_ = functionButtons_[3];
  connect(testPrint_, &QPushButton::clicked, this, &MainWindow::TestPrint);
  pollSensors_ = functionButtons_[4];
  connect(pollSensors_, &QPushButton::clicked, this, &MainWindow::ToggleSensors);
  connect(functionButtons_[5], &QPushButton::clicked, this, [this] { NewCommandEditor()->show(); });
  connect(functionButtons_[6], &QPushButton::clicked, this, [this] {
    parameters_->show();
    parameters_->raise();
    parameters_->ReadButton()->setFocus();
  });
  connect(functionButtons_[7], &QPushButton::clicked, this, [this] {
    customer_->show();
    customer_->raise();
  });
  connect(fwChoose, &QPushButton::clicked, this, &MainWindow::ChooseFirmware);
  connect(loadFw_, &QPushButton::clicked, this, &MainWindow::LoadFirmware);
  connect(production, &QPushButton::clicked, this, [this] { production_->exec(); });
  connect(debugButton_, &QPushButton::clicked, this, &MainWindow::ToggleDebug);
  connect(clearHistory, &QPushButton::clicked, this, &MainWindow::ClearHistory);
  connect(clearDebug, &QPushButton::clicked, debugList_, &QPlainTextEdit::clear);
  connect(displayMode_, &QComboBox::currentIndexChanged, this,
          [this](int i) { Link().mode = i == 1 ? DisplayMode::Hex : DisplayMode::Ascii; });
  status_->setText(Text(Link().Status()));
  UpdateCtsLamp();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  picture_->setGeometry(rect());
  linkPanel_->setGeometry(8, 8, kPanelWidth, height() - 16);
  historyPanel_->setGeometry(kHistoryLeft, 8, width() - kHistoryLeft - 8, height() - 16);
  QWidget::resizeEvent(e);
}

void MainWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) LoadSettings();
  QWidget::changeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // The tool ends with its main window.
  for (QWidget* w :
       std::initializer_list<QWidget*>{parameters_.get(), fonts_.get(), customer_.get(), serialSetup_.get()})
    w->close();
  for (CommandEditor* editor : CommandEditors()) editor->close();
  remoteNotifier_.reset();
  remote_.reset();
  sensorTimer_.stop();
  tool_.Close();
  QWidget::closeEvent(e);
}

void MainWindow::LoadSettings() {
  setWindowTitle(Text("MAIN_CAPTION"));
  // A link that is up keeps the address it was made with.
  if (!Link().IsTcp()) {
    address_->setText(QString::fromStdString(settings_.Read("TCPIP", "Address")));
    port_->setText(QString::fromStdString(settings_.Read("TCPIP", "Port")));
  }
  fwFile_->setText(QString::fromStdString(settings_.Read("Path", "FW")));
}

void MainWindow::EnablePrinterButtons(bool on) {
  for (QPushButton* b : functionButtons_) b->setEnabled(on);
  if (on && !Readable(fwFile_->text())) {
    loadFw_->setEnabled(false);
    fwFile_->clear();
  }
}

void MainWindow::LinkUp() {
  status_->setText(Text(Link().Status()));
  ShowFirmware(Link().Firmware());
  connect_->setEnabled(false);
  tcpConnect_->setEnabled(false);
  close_->setEnabled(true);
  EnablePrinterButtons(true);
  tool_.StartPolling();
  UpdateCtsLamp();
}

void MainWindow::LinkDown() {
  if (sensorTimer_.isActive()) ToggleSensors();
  tool_.Close();
  connect_->setEnabled(true);
  tcpConnect_->setEnabled(true);
  close_->setEnabled(false);
  address_->setEnabled(true);
  port_->setEnabled(true);
  address_->setReadOnly(false);
  port_->setReadOnly(false);
  EnablePrinterButtons(false);
  status_->setText(Text(Link().Status()));
  ShowFirmware({});
  UpdateCtsLamp();
}

void MainWindow::Search() {
  connect_->setEnabled(false);
  tcpConnect_->setEnabled(false);
  tool_.Close();
  ShowFirmware({});
  // Only ports the user listed are written to: a search writes to whatever hangs on a port.
  const std::vector<SerialPortName> candidates = SearchCandidates(settings_, portTable_);
  if (candidates.empty()) {
    status_->setText(Text("MAIN_NO_CANDIDATES"));
    connect_->setEnabled(true);
    tcpConnect_->setEnabled(true);
    return;
  }
  status_->setText(Text(Link().Status()));
  if (Link().DetectPrinter(candidates)) {
    LinkUp();
    return;
  }
  status_->setText(Text(Link().Status()));
  connect_->setEnabled(true);
  tcpConnect_->setEnabled(true);
  EnablePrinterButtons(false);
}

void MainWindow::ConnectTcp() {
  if (Link().IsTcp()) return;
  tool_.StopPolling();
  connect_->setEnabled(false);
  tcpConnect_->setEnabled(false);
  if (!Link().ConnectTcp(address_->text().toStdString(), port_->text().toInt(), std::chrono::seconds(5))) {
    connect_->setEnabled(true);
    tcpConnect_->setEnabled(true);
    status_->setText(Text(Link().Status()));
    return;
  }
  tool_.WatchSocket();
  address_->setReadOnly(true);
  port_->setReadOnly(true);
  address_->setEnabled(false);
  port_->setEnabled(false);
  LinkUp();
}

void MainWindow::CloseLink() {
  close_->setEnabled(false);
  LinkDown();
}

void MainWindow::AskFirmware() {
  Link().ForgetAnswer();
  Link().Send("!U\r\n");
  tool_.Wait(1000);
  Link().PollAnswer();
  ShowFirmware(Link().LastAnswerText());
}

void MainWindow::ShowFirmware(const std::string& text) {
  // The version is counted from the end of the printer's own text, line end included.
  firmwareText_ = text;
  firmware_->setText(QString::fromLatin1(text).trimmed());
}

void MainWindow::TestPrint() {
  testPrint_->setEnabled(false);
  tool_.StopPolling();
  AddHistory(true, Text("MAIN_TEST_PRINT"));
  mzr::TestPrint(Link());
  tool_.StartPolling();
  testPrint_->setEnabled(true);
}

void MainWindow::ToggleSensors() {
  if (sensorTimer_.isActive()) {
    sensorTimer_.stop();
    pollSensors_->setText(Text("MAIN_POLL_ON"));
    picture_->HideLamps();
    return;
  }
  const std::string& text = firmwareText_;
  const std::optional<int> version = FirmwareVersion(text);
  if (!version) {
    ErrorBox(this, Text("MAIN_NO_VERSION").arg(QString::fromStdString(text).trimmed()));
    return;
  }
  sensorVersion_ = *version;
  pollSensors_->setText(Text("MAIN_POLL_OFF"));
  picture_->ShowLamps(SensorLamps(sensorVersion_, std::string()));
  sensorTimer_.start();
}

void MainWindow::PollStatus() {
  tool_.Debug("Status Command.");
  // The lamps show the answer to the previous status command, which the polling took.
  const std::string answer = Link().LastAnswer();
  Link().Ring().Clear();
  Link().Send(StatusCommand(sensorVersion_));
  picture_->ShowLamps(SensorLamps(sensorVersion_, answer));
}

void MainWindow::ChooseFirmware() {
  const QString name = PickFile(this, Text("MAIN_FW_DIALOG"), fwFile_->text(), Text("MAIN_FW_FILTER"), Pick::Open);
  if (name.isEmpty()) return;
  fwFile_->setText(name);
  settings_.Write("Path", "FW", name.toStdString());
  loadFw_->setEnabled(true);
}

void MainWindow::LoadFirmware() {
  loadFw_->setEnabled(false);
  ShowFirmware({});
  progress_->setMaximum(100);
  progress_->setValue(25);
  tool_.StopPolling();
  const FirmwareLoad done = mzr::LoadFirmware(Link(), fwFile_->text().toStdString(), true,
                                              [this](int at, int of) { ShowFileProgress(at, of); });
  tool_.StartPolling();
  progress_->setValue(0);
  if (done.send != FileSend::Sent) {
    ErrorBox(this, SendFailure(done.send, fwFile_->text()));
  } else if (!done.Done()) {
    ErrorBox(this, Text("MAIN_LOAD_NO_VERSION"));
  } else {
    ShowFirmware(done.firmwareText);
  }
  loadFw_->setEnabled(true);
}

void MainWindow::ShowFileProgress(int position, int maximum) {
  progress_->setMaximum(std::max(maximum, 1));
  progress_->setValue(position);
}

void MainWindow::UpdateCtsLamp() {
  const bool on = Link().LampOn();
  ctsLamp_->setStyleSheet(on ? "background: #00c800; border-radius: 8px;" : "background: #e60000; border-radius: 8px;");
  ctsLamp_->setProperty("lampOn", on);
}

void MainWindow::AddHistory(bool sent, const QString& text) {
  // Plain text with its colour: blanks and line breaks stay as the printer sent them.
  QTextCursor at(history_->document());
  at.movePosition(QTextCursor::End);
  if (sent) at.insertBlock();
  if (!history_->document()->isEmpty()) at.insertBlock();
  QTextCharFormat colour;
  colour.setForeground(sent ? Qt::red : Qt::blue);
  at.insertText(text, colour);
  history_->verticalScrollBar()->setValue(history_->verticalScrollBar()->maximum());
}

void MainWindow::ClearHistory() { history_->clear(); }

void MainWindow::ToggleDebug() {
  Link().debug = debugButton_->isChecked();
  if (!Link().debug) debugList_->clear();
  debugPanel_->setVisible(Link().debug);
}

std::vector<CommandEditor*> MainWindow::CommandEditors() const {
  std::vector<CommandEditor*> out;
  for (const auto& e : editors_)
    if (e && e->objectName() == "Form_Command") out.push_back(e.data());
  return out;
}

CommandEditor* MainWindow::NewCommandEditor() {
  auto* editor = new CommandEditor(tool_, ++editorsMade_);
  editors_.push_back(editor);
  return editor;
}

void MainWindow::StartServer() {
  const std::string portText = settings_.Read("Remote", "Port");
  const int port = portText.empty() ? kRemotePort : std::stoi(portText);
  // This machine only, unless the settings name another address.
  remote_ = RemoteServer::Listen(settings_.Read("Remote", "Address"), port);
  if (!remote_) return;
  remoteNotifier_ = std::make_unique<QSocketNotifier>(remote_->Socket(), QSocketNotifier::Read);
  connect(remoteNotifier_.get(), &QSocketNotifier::activated, this, &MainWindow::TakeRequests);
  // Clients' sockets are not watched one by one: their requests are taken every 100 ms.
  auto* clients = new QTimer(this);
  clients->setInterval(100);
  connect(clients, &QTimer::timeout, this, &MainWindow::TakeRequests);
  clients->start();
}

void MainWindow::TakeRequests() {
  if (!remote_) return;
  for (const std::string& text : remote_->TakeRequests()) {
    tool_.Debug("ClientRead");
    tool_.Debug(text);
    raise();
    if (const auto request = ParseRemoteRequest(text)) HandleRequest(*request);
  }
}

void MainWindow::HandleRequest(const RemoteRequest& request) {
  const std::filesystem::path allowed = settings_.Read("Remote", "Folder");
  const std::filesystem::path base = requestFolders_[0].empty() ? allowed : requestFolders_[0];
  if (request.kind == RemoteRequest::Kind::SetFolder) {
    const auto folder = RequestedPath(allowed, allowed, request.text);
    if (!folder) {
      ErrorBox(this, Text("BOX_REQUEST_REFUSED").arg(QString::fromStdString(request.text)));
      return;
    }
    requestFolders_[request.folder - 1] = *folder;
    return;
  }
  const auto file = RequestedPath(allowed, base, request.text);
  if (!file) {
    ErrorBox(this, Text("BOX_REQUEST_REFUSED").arg(QString::fromStdString(request.text)));
    return;
  }
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(*file, ec);
  if (request.kind == RemoteRequest::Kind::OpenCommandFile) {
    for (CommandEditor* old : CommandEditors()) {
      // An editor still running ends after its cycle and goes once it has.
      old->setObjectName(QString());
      old->hide();
      if (old->Running())
        old->RunButton()->click();
      else
        old->deleteLater();
    }
    CommandEditor* editor = NewCommandEditor();
    editor->show();
    if (exists)
      editor->LoadFile(QString::fromStdString(file->string()));
    else
      ErrorBox(this, Text("BOX_FILE_MISSING").arg(QString::fromStdString(file->string())));
    return;
  }
  if (!exists) {
    customer_->show();
    ErrorBox(this, Text("BOX_FILE_MISSING").arg(QString::fromStdString(file->string())));
    return;
  }
  auto folder = [&](int i) { return requestFolders_[i].empty() ? file->parent_path() : requestFolders_[i]; };
  customer_->OpenRequested(*file, {folder(0), folder(1), folder(2)});
}

}  // namespace mzr
