#include "modules/dblink/ui/tests/DialogTestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "modules/dblink/entry/DbConSession.h"
#include "platform/file/FileIO.h"
#include "testsupport/TestPaths.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/tests/UiTestApp.h"

namespace dialogtest {

void EnsureApp() { uitest::EnsureApp(); }

std::shared_ptr<DbConSession> MakeSession(const std::filesystem::path& connectionFolder) {
  // The driver manager reads where its configuration is once, at the first ODBC call of the
  // process, which any dialog may make.
  testsupport::db::UseTestOdbcConfig();
  EnsureApp();
  auto session = std::make_shared<DbConSession>(0, 0, plat::WideFromPath(connectionFolder),
                                                plat::WideFromPath(testsupport::BinDir()));
  session->LoadSessionLanguage(u"ENG");
  return session;
}

std::u16string Text(DbConSession& session, int number) { return session.LoadModuleText(number); }

void AddCustomSetting(DbConSession& session, const std::u16string& key, bool oneColumnOnly,
                      const std::u16string& display) {
  session.customSettings.push_back({key, oneColumnOnly ? 1 : 0, display});
}

class MessageBoxes::Watcher {
 public:
  explicit Watcher(std::vector<QString>& texts) : texts_(texts) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts_.push_back(box->text());
        box->done(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
      }
    });
    timer_.start();
  }

 private:
  std::vector<QString>& texts_;
  QTimer timer_;
};

class ModalSteps::Driver {
 public:
  explicit Driver(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      QWidget* top = QApplication::activeModalWidget();
      if (!top || top == last_ || next_ >= steps_.size() || pending_) return;
      last_ = top;
      pending_ = true;
      QPointer<QWidget> target(top);
      QTimer::singleShot(0, [this, target] {
        pending_ = false;
        if (target && steps_[next_](target.data())) ++next_;
      });
    });
    timer_.start();
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QWidget* last_ = nullptr;
  bool pending_ = false;
  QTimer timer_;
};

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return condition();
}

ModalSteps::ModalSteps(std::vector<Step> steps) : driver_(std::make_unique<Driver>(std::move(steps))) {}
ModalSteps::~ModalSteps() = default;
std::size_t ModalSteps::Ran() const { return driver_->next_; }

MessageBoxes::MessageBoxes() : watcher_(std::make_unique<Watcher>(texts)) {}
MessageBoxes::~MessageBoxes() = default;

}  // namespace dialogtest
