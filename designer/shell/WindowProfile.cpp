#include "designer/shell/WindowProfile.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cstdint>

namespace designer {
namespace {

constexpr char kPart[] = "ovn";
constexpr char kPlacement[] = "ovn/WorkSpace/WindowPlacement/";
constexpr char kRecent[] = "ovn/Recent File List/File";

QByteArray RectBytes(const WindowPlacement& p) {
  QByteArray bytes;
  for (int v : {p.left, p.top, p.right, p.bottom}) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((u >> (8 * i)) & 0xFF));
  }
  return bytes;
}

int WordAt(const QByteArray& bytes, int index) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[index * 4 + i])) << (8 * i);
  return static_cast<int>(u);
}

}  // namespace

WindowProfile::WindowProfile(QString file, QString executable)
    : file_(std::move(file)), executable_(std::move(executable)) {}

QString WindowProfile::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/OrvaneAS/Orvane7.ini";
}

// "OrvaneAS/Orvane7" is the file; the installation's group is the executable's path.
QString WindowProfile::Group() const {
  QString path = QDir::fromNativeSeparators(executable_);
  while (path.startsWith('/')) path.remove(0, 1);
  return path;
}

bool WindowProfile::WriteDefaultPlacementOnce() {
  {
    QSettings settings(file_, QSettings::IniFormat);
    settings.beginGroup(Group());
    if (settings.childGroups().contains(kPart)) return false;
  }
  return WritePlacement(WindowPlacement());
}

bool WindowProfile::WritePlacement(const WindowPlacement& p) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  settings.setValue(QString(kPlacement) + "MainWindowRect", RectBytes(p));
  settings.setValue(QString(kPlacement) + "Flags", p.flags);
  settings.setValue(QString(kPlacement) + "ShowCmd", p.showCmd);
  settings.endGroup();
  settings.sync();
  return settings.status() == QSettings::NoError;
}

int WindowProfile::ReadLook(int fallback) const {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  bool ok = false;
  const int look = settings.value(QString(kPart) + "/ApplicationLook").toInt(&ok);
  return ok ? look : fallback;
}

void WindowProfile::WriteLook(int look) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  settings.setValue(QString(kPart) + "/ApplicationLook", look);
}

QByteArray WindowProfile::ReadDockState() const {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  return settings.value(QString(kPart) + "/WorkSpace/DockState").toByteArray();
}

void WindowProfile::WriteDockState(const QByteArray& state) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  settings.setValue(QString(kPart) + "/WorkSpace/DockState", state);
}

WindowProfile::RibbonState WindowProfile::ReadRibbonState() const {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  RibbonState state;
  for (const QString& c : settings.value(QString(kPart) + "/Ribbon/QuickAccess").toString().split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = c.toInt(&ok);
    if (ok) state.quickAccess.push_back(id);
  }
  state.below = settings.value(QString(kPart) + "/Ribbon/Below", false).toBool();
  state.minimised = settings.value(QString(kPart) + "/Ribbon/Minimised", false).toBool();
  return state;
}

void WindowProfile::WriteRibbonState(const RibbonState& state) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  QStringList ids;
  for (int id : state.quickAccess) ids << QString::number(id);
  settings.setValue(QString(kPart) + "/Ribbon/QuickAccess", ids.join(','));
  settings.setValue(QString(kPart) + "/Ribbon/Below", state.below);
  settings.setValue(QString(kPart) + "/Ribbon/Minimised", state.minimised);
}

QStringList WindowProfile::RecentFiles() const {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  QStringList files;
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString file = settings.value(QString(kRecent) + QString::number(i)).toString();
    if (!file.isEmpty()) files << file;
  }
  return files;
}

void WindowProfile::AddRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  files.prepend(path);
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  for (int i = 1; i <= kRecentFiles; ++i) {
    const QString key = QString(kRecent) + QString::number(i);
    if (i <= files.size()) {
      settings.setValue(key, files[i - 1]);
    } else {
      settings.remove(key);
    }
  }
  settings.endGroup();
  settings.sync();
}

bool WindowProfile::ReadPlacement(WindowPlacement& placement) const {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(Group());
  const QByteArray rect = settings.value(QString(kPlacement) + "MainWindowRect").toByteArray();
  if (rect.size() != 16) return false;
  placement.left = WordAt(rect, 0);
  placement.top = WordAt(rect, 1);
  placement.right = WordAt(rect, 2);
  placement.bottom = WordAt(rect, 3);
  placement.flags = settings.value(QString(kPlacement) + "Flags", placement.flags).toInt();
  placement.showCmd = settings.value(QString(kPlacement) + "ShowCmd", placement.showCmd).toInt();
  return true;
}

}  // namespace designer
