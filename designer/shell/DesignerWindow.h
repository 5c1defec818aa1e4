// The designer's main window as far as the start and the end of the program concern it:
// its first placement and show state, `[WindowSize] Maximized` kept as the user maximises
// and restores, and the placement stored in the profile when it closes.
#pragma once
#include <QMainWindow>

#include "designer/shell/WindowProfile.h"

namespace designer {

struct DesignerStartup;

// Whether some part of the rectangle lies on a screen attached now (a placement stored on
// a screen that is gone is not used).
bool OnSomeScreen(const QRect& rect);

class DesignerWindow : public QMainWindow {
 public:
  DesignerWindow(DesignerStartup& state, WindowProfile& profile);

  // The stored placement, then the first show: minimised for a remote start, "w64" or the
  // minimise option; else maximised for the maximise option or a window stored maximised.
  // A printer-configuration-only start shows no window: the printer configuration runs
  // once the event loop does, and the window closes when it ends.
  void ShowFirst();
  // The about box (command 57664), modal; its help opens the page of its topic in the
  // language in use.
  void OpenAboutBox();

 protected:
  WindowProfile& Profile() const { return profile_; }
  DesignerStartup& State_() const { return state_; }
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void WriteMaximized(int maximized);
  // A minimised window of a remote start is restored first, so that the state saved is
  // that of a normal window; a maximised result is kept in `[WindowSize] Maximized`.
  void PreSaveState();
  WindowPlacement CurrentPlacement() const;
  void RunPrinterConfigurationOnly();

  DesignerStartup& state_;
  WindowProfile& profile_;
  bool shown_ = false;
};

}  // namespace designer
