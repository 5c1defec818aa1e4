// OVN, the label designer: the start-up before any window, the main window, the shut-down.
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "designer/shell/DesignerStartup.h"
#include "designer/shell/FieldControlModule.h"
#include "designer/shell/QtTaskMessage.h"
#include "designer/shell/WindowProfile.h"

namespace {

void ShowFirst(QMainWindow& window, const designer::CommandLineSwitches& s) {
  if (s.remoteStart || s.w64 || s.minimise) {
    window.showMinimized();
  } else if (s.maximise) {
    window.showMaximized();
  } else {
    window.show();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The command line is read before the toolkit takes its own options out of it.
  const std::u16string commandLine = designer::JoinArguments(argc, argv);
  QApplication application(argc, argv);
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);

  auto state = std::make_unique<designer::DesignerStartup>();
  state->executable = executable;
  state->commandLine = commandLine;
  state->message = designer::MakeQtTaskMessage();
  state->chooseLanguage = designer::MakeLanguageChooser(executable.parent_path());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    state->screenScale = static_cast<int>(screen->logicalDotsPerInchX()) * 100 / 96;
  std::unique_ptr<plat::Module> fieldControl = designer::LoadFieldControl(executable.parent_path(), nullptr);

  designer::WindowProfile profile(designer::WindowProfile::DefaultFile(), QString::fromStdString(executable.string()));
  profile.WriteDefaultPlacementOnce();

  if (!designer::RunStartup(*state)) return 1;

  QMainWindow window;
  window.setWindowTitle(QString::fromStdU16String(state->programTitle));
  designer::WindowPlacement placement;
  if (profile.ReadPlacement(placement) && placement.right > placement.left && placement.bottom > placement.top) {
    const QRect work = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    window.setGeometry(placement.left + work.left(), placement.top + work.top(), placement.right - placement.left,
                       placement.bottom - placement.top);
  }
  ShowFirst(window, state->switches);
  designer::FinishStartup(*state);

  const int result = application.exec();
  designer::RunShutdown(*state);
  state.reset();
  fieldControl.reset();
  return result;
}
