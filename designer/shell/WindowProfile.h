// The designer's profile of window state: an ini file under the user's configuration folder,
// one group per installation (the executable's full path), the designer's part "ovn".
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace designer {

struct WindowPlacement {
  int left = 0, top = 0, right = 800, bottom = 600;
  int flags = 2;    // restore to maximised
  int showCmd = 1;  // normal
};

class WindowProfile {
 public:
  // The profile file and the executable whose installation it keeps apart.
  WindowProfile(QString file, QString executable);
  // The user's profile file: <configuration folder>/OrvaneAS/Orvane7.ini.
  static QString DefaultFile();

  // On the first start of this installation (no "ovn" part yet) the default placement is
  // written; true when it was. Later starts write nothing.
  bool WriteDefaultPlacementOnce();
  // The stored placement, when there is one.
  bool ReadPlacement(WindowPlacement& placement) const;
  bool WritePlacement(const WindowPlacement& placement);

  // The application look (210 to 218), or `fallback` when none is stored.
  int ReadLook(int fallback) const;
  void WriteLook(int look);
  // The docked panes' layout as the window saves it; empty when none is stored.
  QByteArray ReadDockState() const;
  void WriteDockState(const QByteArray& state);

  // The ribbon's quick access commands, their place below the ribbon, and the minimised
  // ribbon.
  struct RibbonState {
    std::vector<int> quickAccess;
    bool below = false;
    bool minimised = false;
  };
  RibbonState ReadRibbonState() const;
  void WriteRibbonState(const RibbonState& state);

  // The recent-file list: at most this many, the newest first.
  static constexpr int kRecentFiles = 8;
  QStringList RecentFiles() const;
  // Puts the file first (once); the oldest beyond the limit drops off.
  void AddRecentFile(const QString& path);

 private:
  QString Group() const;

  QString file_;
  QString executable_;
};

}  // namespace designer
