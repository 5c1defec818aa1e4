// Runs of the editor through its entry point, driven by a script that runs inside the
// run's loop, with the user's folders moved to a temporary folder of the test's own.
#pragma once
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logoeditor/LogoEditor.h"
#include "logoeditor/LogoFrame.h"
#include "testsupport/TempFolder.h"
#include "ui/tests/UiTestApp.h"

namespace logotest {

// XDG_STATE_HOME and XDG_CONFIG_HOME in a folder of the test while it lives.
class UserFolders {
 public:
  UserFolders() {
    for (const char* name : {"XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
      const char* was = std::getenv(name);
      saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
      setenv(name, (dir.path() / name).c_str(), 1);
    }
  }
  ~UserFolders() {
    for (const auto& [name, was] : saved_)
      if (was)
        setenv(name.c_str(), was->c_str(), 1);
      else
        unsetenv(name.c_str());
  }
  std::filesystem::path LogFile() const { return dir / "XDG_STATE_HOME" / "orvane" / "LogoEditor.log"; }
  testsupport::TempFolder dir;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

inline logo::LogoFrame* OpenFrame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* frame = dynamic_cast<logo::LogoFrame*>(w); frame && frame->isVisible() && !frame->Ended()) return frame;
  return nullptr;
}

// The save questions still waited for; a run that ends drops them, so that no answer is
// left for a later run.
inline std::vector<QPointer<QTimer>>& PendingAnswers() {
  static std::vector<QPointer<QTimer>> pending;
  return pending;
}
inline void DropPendingAnswers() {
  for (const QPointer<QTimer>& t : PendingAnswers()) delete t.data();
  PendingAnswers().clear();
}

// The next save question is answered with `button` once it shows; its text goes to `text`.
// The question is looked for a bounded time only.
inline void AnswerQuestion(QMessageBox::StandardButton button, QString* text = nullptr) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, button, text, tries] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible() || box->objectName() != "LogoSaveQuestion") continue;
      if (text) *text = box->text();
      timer->stop();
      timer->deleteLater();
      box->button(button)->click();
      return;
    }
    if (++*tries > 3000) {
      timer->stop();
      timer->deleteLater();
    }
  });
  PendingAnswers().emplace_back(timer);
  timer->start(10);
}

// The next top-level widget of type W named `name` handled by `act` once it shows, looked
// for a bounded time; `shown` counts the ones handled.
template <class W>
void WhenShown(const char* name, std::function<void(W*)> act, int* shown = nullptr) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* found = dynamic_cast<W*>(w);
      if (!found || !found->isVisible() || found->objectName() != name) continue;
      timer->stop();
      timer->deleteLater();
      if (shown) ++*shown;
      act(found);
      return;
    }
    if (++*tries > 3000) timer->stop(), timer->deleteLater();
  });
  logotest::PendingAnswers().emplace_back(timer);
  timer->start(10);
}

inline void PickFile(const char* dialog, const std::filesystem::path& file, int* shown = nullptr) {
  WhenShown<QFileDialog>(
      dialog,
      [file](QFileDialog* d) {
        if (file.empty())
          d->reject();
        else
          uitest::ChooseFile(d, QString::fromStdString(file.string()));
      },
      shown);
}

// Calls the entry point with `script` run on the open frame once the run's loop runs.
struct RunArgs {
  HBITMAP logo = nullptr;
  int* logoSize = nullptr;
  bool blackWhite = false;
  logo::HostTextCallback hostText = nullptr;
  const logo::PresetShape* shapes = nullptr;
  int count = 0;
  QWidget* owner = nullptr;
};
inline HBITMAP RunEditor(const RunArgs& a, std::function<void(logo::LogoFrame&)> script) {
  QTimer::singleShot(0, [script] {
    logo::LogoFrame* frame = OpenFrame();
    if (frame) script(*frame);
  });
  HBITMAP back = OvLogoEditor(a.owner, a.logo, a.logoSize, a.blackWhite ? 1 : 0, a.hostText, a.shapes, a.count);
  DropPendingAnswers();
  return back;
}

// A run of the editor with `body` on its frame; the run is left without saving. The caller
// moves the user's folders (UserFolders) first, so that the run's ini file is the test's.
inline void OnFrame(const std::function<void(logo::LogoFrame&)>& body, bool bw = false, int w = 120, int h = 60) {
  uitest::EnsureApp();
  int size[2] = {w, h};
  RunEditor({.logoSize = size, .blackWhite = bw}, [&](logo::LogoFrame& f) {
    f.resize(1000, 700);
    QApplication::processEvents();
    body(f);
    AnswerQuestion(QMessageBox::No);
    f.Action(logo::kCmdFileExit)->trigger();
  });
}

}  // namespace logotest
