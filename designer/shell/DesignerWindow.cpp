#include "designer/shell/DesignerWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindowStateChangeEvent>

#include "designer/shell/AboutBox.h"
#include "designer/shell/DesignerLanguage.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/HelpMessage.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/Codepage.h"

namespace designer {
namespace {

constexpr int kRestoreToMaximised = 2;
constexpr int kShowNormal = 1;
constexpr int kShowMinimised = 2;
constexpr int kShowMaximised = 3;

QPoint WorkAreaOrigin() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().topLeft() : QPoint();
}

}  // namespace

bool OnSomeScreen(const QRect& rect) {
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().intersects(rect)) return true;
  return false;
}

// A window can be moved back only by its title bar: the top edge's middle must lie on a
// screen's work area.
bool TitleOnSomeWorkArea(const QRect& frame) {
  const QPoint title(frame.left() + frame.width() / 2, frame.top());
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().contains(title)) return true;
  return false;
}

QRect CentredOnWorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return QRect(0, 0, 800, 600);
  const QRect area = screen->availableGeometry();
  // most of the work area, room left for the frame the window manager adds
  const QSize size(std::max(std::min(area.width() * 4 / 5, 1600), std::min(800, area.width() - 40)),
                   std::max(std::min(area.height() * 4 / 5, 1100), std::min(600, area.height() - 60)));
  return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
               size.width(), size.height());
}

DesignerWindow::DesignerWindow(DesignerStartup& state, WindowProfile& profile) : state_(state), profile_(profile) {
  setWindowTitle(QString::fromStdU16String(state_.programTitle));
  setWindowIcon(ProgramIcon(windowTitle()));
}

void DesignerWindow::ShowFirst() {
  WindowPlacement stored;
  const bool known = profile_.ReadPlacement(stored) && !state_.firstStart;
  const QPoint origin = WorkAreaOrigin();
  const QRect frame(stored.left + origin.x(), stored.top + origin.y(), stored.right - stored.left,
                    stored.bottom - stored.top);
  // the placement is the frame's corner and the inside's size, as it was stored
  const QRect place = known && frame.width() > 0 && frame.height() > 0 && TitleOnSomeWorkArea(frame)
                          ? frame
                          : CentredOnWorkArea();
  resize(place.size());
  move(place.topLeft());
  const bool storedMaximised =
      known && (stored.showCmd == kShowMaximised || (stored.showCmd == kShowMinimised && (stored.flags & kRestoreToMaximised)));
  CommandLineSwitches& s = state_.switches;
  if (s.printerConfigOnly) {
    s.minimise = true;
    hide();
    QTimer::singleShot(0, this, [this] { RunPrinterConfigurationOnly(); });
    return;
  }
  if (s.remoteStart || s.w64 || s.minimise) {
    setWindowState(storedMaximised ? Qt::WindowMinimized | Qt::WindowMaximized : Qt::WindowMinimized);
    show();
  } else if (s.maximise || storedMaximised) {
    showMaximized();
  } else {
    show();
  }
  shown_ = true;
}

void DesignerWindow::WriteMaximized(int maximized) {
  if (state_.settingsFile.empty()) return;
  state_.setup.Data().Maximized = maximized;
  state_.setup.MainTableWriteSetupData(state_.settingsFile.c_str(), "WindowSize");
}

// The user's maximising and restoring are written at once, not only at the end; the first
// show is not the user's.
void DesignerWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && shown_) {
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
    if ((now & Qt::WindowMaximized) && !(now & Qt::WindowMinimized) && !(before & Qt::WindowMaximized)) {
      WriteMaximized(1);
    } else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) && !(before & Qt::WindowMinimized) &&
               (before & Qt::WindowMaximized)) {
      WriteMaximized(0);
    }
  }
  QMainWindow::changeEvent(event);
}

void DesignerWindow::PreSaveState() {
  const CommandLineSwitches& s = state_.switches;
  if (!(s.remoteStart || s.w64) || !(windowState() & Qt::WindowMinimized)) return;
  const bool maximised = windowState() & Qt::WindowMaximized;
  setWindowState(windowState() & ~Qt::WindowMinimized);
  if (maximised) WriteMaximized(1);
}

WindowPlacement DesignerWindow::CurrentPlacement() const {
  WindowPlacement p;
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  const QPoint origin = WorkAreaOrigin();
  // the frame's corner, as the next start moves the window there
  const QPoint corner = normal.topLeft() - (geometry().topLeft() - frameGeometry().topLeft());
  p.left = corner.x() - origin.x();
  p.top = corner.y() - origin.y();
  p.right = p.left + normal.width();
  p.bottom = p.top + normal.height();
  const Qt::WindowStates state = windowState();
  p.flags = (state & Qt::WindowMaximized) ? kRestoreToMaximised : 0;
  p.showCmd = (state & Qt::WindowMinimized) ? kShowMinimised : (state & Qt::WindowMaximized) ? kShowMaximised : kShowNormal;
  return p;
}

void DesignerWindow::OpenAboutBox() {
  // the language code stands after "Ovn" in the language file's name
  const std::u16string file = state_.setup.Data().CountryDLL;
  const std::string language = file.size() >= 6 ? plat::Utf16ToUtf8(file.substr(3, 3)) : std::string();
  const std::filesystem::path folder = state_.programFolder;
  const auto text = [this](int number) { return state_.language ? state_.language->Text(number) : std::u16string(); };
  AboutBox box(windowTitle(), QString::fromStdU16String(text(engtext::IDS_CLOSE)), {}, this);
  box.SetHelp([folder, language, text, &box](int topic) { ShowHelpOrSayWhy(folder, language, topic, text, &box); });
  box.exec();
}

// The window was never shown: no placement of it is stored.
void DesignerWindow::RunPrinterConfigurationOnly() {
  if (state_.printerConfiguration) state_.printerConfiguration();
  close();
  QCoreApplication::quit();
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
  if (!state_.switches.printerConfigOnly) {
    PreSaveState();
    profile_.WritePlacement(CurrentPlacement());
  }
  QMainWindow::closeEvent(event);
}

}  // namespace designer
