// The tool's main window: the link panel (search, serial set-up, TCP), the printer's
// function buttons, the exchange history and the debug list, the printer picture with its
// sensor lamps, and the request server through which another program opens files here.
#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <vector>

#include "tools/mzr/core/RemoteRequests.h"
#include "tools/mzr/program/ToolLink.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QFrame;
class QSocketNotifier;

namespace mzr {

class CommandEditor;
class CustomerWindow;
class FontsWindow;
class ParametersWindow;
class PrinterPicture;
class ProductionWindow;
class SerialNoWindow;
class SerialSetupWindow;

class MainWindow : public QWidget {
 public:
  // `portTable` maps the COM names; `pause` replaces the waits (tests).
  MainWindow(MzrSettings settings, std::filesystem::path portTable, TicketLink::Pause pause = {});
  ~MainWindow() override;

  ToolLink& Tool() { return tool_; }
  TicketLink& Link() { return tool_.Link(); }
  const std::filesystem::path& PortTable() const { return portTable_; }
  ParametersWindow& Parameters() { return *parameters_; }
  FontsWindow& Fonts() { return *fonts_; }
  CustomerWindow& Customer() { return *customer_; }
  SerialNoWindow& SerialNo() { return *serialNo_; }
  SerialSetupWindow& SerialSetup() { return *serialSetup_; }
  ProductionWindow& Production() { return *production_; }
  PrinterPicture& Picture() { return *picture_; }
  // The open command editors, oldest first.
  std::vector<CommandEditor*> CommandEditors() const;
  CommandEditor* NewCommandEditor();
  // The port the request server listens on; 0 when it does not.
  int RemotePort() const { return remote_ ? remote_->Port() : 0; }
  void ClearHistory();

  // The link came up (a search, the serial set-up, TCP) or went down.
  void LinkUp();
  void LinkDown();
  void EnablePrinterButtons(bool on);

 protected:
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Build();
  void LoadSettings();
  void Search();
  void ConnectTcp();
  void CloseLink();
  void AskFirmware();
  void ShowFirmware(const std::string& text);
  void TestPrint();
  void ToggleSensors();
  void PollStatus();
  void ChooseFirmware();
  void LoadFirmware();
  void UpdateCtsLamp();
  void AddHistory(bool sent, const QString& text);
  void ToggleDebug();
  void StartServer();
  void TakeRequests();
  void HandleRequest(const RemoteRequest& request);
  void ShowFileProgress(int position, int maximum);

  MzrSettings settings_;
  std::filesystem::path portTable_;
  ToolLink tool_;
  PrinterPicture* picture_ = nullptr;
  QWidget* linkPanel_ = nullptr;
  QWidget* historyPanel_ = nullptr;
  QLineEdit *status_ = nullptr, *firmware_ = nullptr, *address_ = nullptr, *port_ = nullptr, *fwFile_ = nullptr;
  QPushButton *connect_ = nullptr, *close_ = nullptr, *serialSetupButton_ = nullptr, *tcpConnect_ = nullptr;
  QPushButton *tcpLabel_ = nullptr, *debugButton_ = nullptr, *pollSensors_ = nullptr, *loadFw_ = nullptr;
  QPushButton* testPrint_ = nullptr;
  std::vector<QPushButton*> functionButtons_;
  QFrame* ctsLamp_ = nullptr;
  QTextEdit* history_ = nullptr;
  QComboBox* displayMode_ = nullptr;
  QWidget* debugPanel_ = nullptr;
  QPlainTextEdit* debugList_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTimer ctsTimer_, sensorTimer_;
  int sensorVersion_ = 0;
  std::string firmwareText_;
  std::unique_ptr<ParametersWindow> parameters_;
  std::unique_ptr<FontsWindow> fonts_;
  std::unique_ptr<CustomerWindow> customer_;
  std::unique_ptr<SerialNoWindow> serialNo_;
  std::unique_ptr<SerialSetupWindow> serialSetup_;
  std::unique_ptr<ProductionWindow> production_;
  std::vector<QPointer<CommandEditor>> editors_;
  int editorsMade_ = 0;
  std::unique_ptr<RemoteServer> remote_;
  std::unique_ptr<QSocketNotifier> remoteNotifier_;
  // The folders "!P1" to "!P3" set for the files requests name.
  std::filesystem::path requestFolders_[3];
};

}  // namespace mzr
