// The coder's service sheet under a test: the modal windows of one sub-code 161 call, each
// handled by the step that names it, and a fixture whose administrator's credential lives in
// a private folder of the test's own.
#pragma once
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "platform/secret/Credential.h"
#include "testsupport/TempFolder.h"
#include "testsupport/coder/CoderLinePeer.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace coderservice {

inline constexpr const char* kCredential = "Service7";

// The modal windows the call opens, each handled by the next step that names it.
class ModalSteps {
 public:
  struct Step {
    QString window;
    std::function<void(QWidget*)> act;
  };
  explicit ModalSteps(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
    timer_.start(20);
  }
  bool Done() const { return steps_.empty(); }

 private:
  void Next() {
    QWidget* w = QApplication::activeModalWidget();
    if (steps_.empty() || !w || w->objectName() != steps_.front().window || busy_) return;
    busy_ = true;
    Step step = steps_.front();
    steps_.pop_front();
    step.act(w);
    busy_ = false;
  }
  std::deque<Step> steps_;
  QTimer timer_;
  bool busy_ = false;
};

inline void TypePassword(QWidget* w, const char* text) {
  QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("1270")), text);
  w->findChild<QPushButton*>(QStringLiteral("1"))->click();
}
inline QWidget* Page(QWidget* sheet, const char* name) { return sheet->findChild<QWidget*>(QString::fromLatin1(name)); }
template <class T>
T* On(QWidget* sheet, const char* page, int id) {
  return Page(sheet, page)->findChild<T*>(QString::number(id));
}
inline void Quit(QWidget* sheet) { static_cast<QDialog*>(sheet)->reject(); }

}  // namespace coderservice

class CoderService : public CoderComPort {
 protected:
  void SetUp() override {
    CoderComPort::SetUp();
    EnsureDialogTestApp();
    if (const char* was = std::getenv("XDG_CONFIG_HOME")) saved_ = was;
    ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    CoderComPort::TearDown();
  }
  void SetCredential() {
    const auto file = plat::ServiceGate::DefaultFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(plat::ServiceGate(*file).Set(coderservice::kCredential));
  }
  // The service on COM1, where `coder` answers.
  PrnWord Service(testsupport::CoderLinePeer& coder, const char16_t* params,
                  std::vector<coderservice::ModalSteps::Step> steps) {
    devices.clear();  // each case's coder alone on COM1
    lines.clear();
    Map("COM1", coder.TerminalPath());
    Params(params);
    Function(subcode::PortText, reinterpret_cast<PrnWord>(u"COM1"));
    coderservice::ModalSteps driver(std::move(steps));
    const PrnWord answer = Function(subcode::ServiceDialog);
    EXPECT_TRUE(driver.Done());
    return answer;
  }
  // Every query the coder heard, once it has heard all the driver wrote.
  std::vector<std::string> Sent(testsupport::CoderLinePeer& coder) {
    EXPECT_TRUE(coder.WaitUntilHeard());
    return coder.Device().queries;
  }
  static testsupport::CoderDeviceState LongFormCoder() {
    testsupport::CoderDeviceState d;
    d.longForm = true;
    d.printerType = 2;
    return d;
  }

  testsupport::TempFolder config_;
  std::string saved_;
};
