#include "logoeditor/LogoEditor.h"

#include <QApplication>
#include <QEventLoop>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "logoeditor/LogoFrame.h"

namespace {

// The run log's opening and closing lines, with the local time.
std::string TimeLine(const char* what) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char line[128];
  std::snprintf(line, sizeof line, "%s on-Date%d-Month%d-Hour%d-Minite%d-Second%d\n", what, local.tm_mday,
                local.tm_mon + 1, local.tm_hour, local.tm_min, local.tm_sec);
  return line;
}

// A host without a Qt application gets one for the run.
struct RunApplication {
  RunApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "LogoEditor";
    static char* argv[] = {name, nullptr};
    own = std::make_unique<QApplication>(argc, argv);
  }
  bool Usable() const { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
  std::unique_ptr<QApplication> own;
};

}  // namespace

HBITMAP OvLogoEditor(QWidget* owner, HBITMAP logoBitmap, int* logoSize, BOOL blackWhite,
                     logo::HostTextCallback hostText, const logo::PresetShape* shapes, int count) {
  auto state = logo::EditorState::Open({.blackWhite = blackWhite != 0,
                                        .logoSize = logoSize,
                                        .bitmap = logoBitmap,
                                        .presets = shapes,
                                        .presetCount = count,
                                        .hostText = hostText});
  if (!state) return nullptr;
  const bool logged = state->log.Create();
  if (logged) state->Trace(TimeLine("DLL loaded"));
  RunApplication app;
  if (app.Usable()) {
    auto frame = std::make_unique<logo::LogoFrame>(*state, owner);
    QEventLoop loop;
    frame->ended = [&loop] { loop.quit(); };
    frame->SetLocaleMenu();
    frame->show();
    if (!frame->Ended()) loop.exec();
    frame.reset();
  }
  HBITMAP result = state->HandBack();
  if (logged) {
    state->Trace(TimeLine("DLL unloaded"));
    // the log stays only after a run that did not end
    state->log.Remove();
  }
  return result;
}
