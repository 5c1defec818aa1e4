#include "modules/dblink/ui/tests/DialogTestEnv.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "modules/dblink/entry/DbConSession.h"
#include "platform/file/FileIO.h"
#include "testsupport/TestPaths.h"
#include "ui/tests/UiTestApp.h"

namespace dialogtest {

void EnsureApp() { uitest::EnsureApp(); }

std::shared_ptr<DbConSession> MakeSession(const std::filesystem::path& connectionFolder) {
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
    QObject::connect(&timer_, &QTimer::timeout, [this] {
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

MessageBoxes::MessageBoxes() : watcher_(std::make_unique<Watcher>(texts)) {}
MessageBoxes::~MessageBoxes() = default;

}  // namespace dialogtest
