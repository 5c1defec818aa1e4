// The tool's main window under Qt offscreen, its settings and port table in a fresh
// folder, the ticket printer model on a pseudo-terminal listed as the search's one
// candidate. The waits the windows ask for are recorded and cut to 50 ms (the model
// answers at once), the event loop running meanwhile; boxes and file dialogs that open
// are answered from queues, so a test drives the windows as a user would.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "testsupport/TempFolder.h"
#include "testsupport/ticket/TicketPrinterPeer.h"
#include "tools/mzr/program/MainWindow.h"
#include "ui/tests/UiTestApp.h"

namespace mzrtest {

// Keeps the event loop running until the condition holds or the wait is over.
inline bool Until(const std::function<bool()>& f, std::chrono::milliseconds wait = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!f() && std::chrono::steady_clock::now() < until) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return f();
}

// Answers the modal windows that open: message boxes (their text kept, OK or Cancel as
// queued, OK when nothing is), file dialogs (the next queued name) and other dialogs
// (`onDialog`, which must close them).
class ModalAnswers {
 public:
  ModalAnswers() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start();
  }
  std::vector<QString> boxes;
  std::deque<bool> boxOk;
  std::deque<QString> files;
  std::function<void(QDialog*)> onDialog;

 private:
  void Answer() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      boxes.push_back(box->text());
      const bool ok = boxOk.empty() || boxOk.front();
      if (!boxOk.empty()) boxOk.pop_front();
      box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
      if (files.empty()) {
        dialog->reject();
        return;
      }
      uitest::ChooseFile(dialog, files.front());
      files.pop_front();
    } else if (auto* other = qobject_cast<QDialog*>(w); other && onDialog) {
      onDialog(other);
    }
  }
  QTimer timer_;
};

// Made first, so that every other member finds the application.
struct AppFirst {
  AppFirst() { uitest::EnsureApp(); }
};

struct WindowHost {
  explicit WindowHost(testsupport::TicketPrinterPeer::Line line = testsupport::TicketPrinterPeer::Line::Pty)
      : printer(line) {
    std::ofstream(tmp / "ports.ini") << "[devices]\n"
                                     << (line == testsupport::TicketPrinterPeer::Line::Pty
                                             ? "COM1=" + printer.TerminalPath() + "\n"
                                             : std::string())
                                     << "COM2=" << idle.TerminalPath() << "\n";
    const bool pty = line == testsupport::TicketPrinterPeer::Line::Pty;
    std::ofstream(tmp / "MZR.ini") << "[Serial]\nCandidates=" << (pty ? "COM1" : "")
                                   << "\n[Remote]\nPort=0\nFolder=" << (tmp / "allowed").string() << "\n";
    std::filesystem::create_directories(tmp / "allowed");
    window = std::make_unique<mzr::MainWindow>(mzr::MzrSettings(tmp / "MZR.ini"), tmp / "ports.ini", [this](int ms) {
      waits.push_back(ms);
      if (onWait) onWait(ms);
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(ms, 50));
      while (std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    window->resize(window->minimumSize());
    window->show();
    // The window fills its edits from the settings when it first becomes active.
    Until([&] { return window->isActiveWindow(); }, std::chrono::seconds(2));
  }
  ~WindowHost() { window.reset(); }

  template <class T = QWidget>
  T* Find(const char* name) const {
    return window->findChild<T*>(name);
  }
  void Click(const char* name) { Find<QPushButton>(name)->click(); }
  QString History() const { return Find<QTextEdit>("RichEdit_Comm")->toPlainText(); }
  // Searches the listed port and waits for the link.
  void Connect() {
    Click("Button_Connect");
    ASSERT_TRUE(window->Link().IsSerial()) << Find<QLineEdit>("Edit_Status")->text().toStdString();
    waits.clear();
  }
  // The printer's commands from the `from`-th on, once it has `count` of them at least.
  std::vector<std::string> CommandsSince(std::size_t from, std::size_t count = 0) {
    Until([&] { return printer.Commands().size() >= from + count; });
    const auto all = printer.Commands();
    return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
  }

  AppFirst app;
  testsupport::TempFolder tmp;
  testsupport::TicketPrinterPeer printer;
  // Another device on a port the search was not given.
  testsupport::PtyPair idle;
  std::vector<int> waits;
  std::function<void(int ms)> onWait;
  ModalAnswers answers;
  std::unique_ptr<mzr::MainWindow> window;
};

}  // namespace mzrtest
