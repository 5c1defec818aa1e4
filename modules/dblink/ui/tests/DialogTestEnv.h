// What the dialog tests share: the one offscreen application, a session on a connection
// folder with the module's English texts, and the message boxes a dialog opens, answered
// and recorded.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

class DbConSession;

namespace dialogtest {

void EnsureApp();

// The session's language text.
std::u16string Text(DbConSession& session, int number);

// A session on the folder, its texts loaded from the module's language file. (Shared so
// that test sources which show the list controls need not include the session's ODBC
// headers.)
std::shared_ptr<DbConSession> MakeSession(const std::filesystem::path& connectionFolder);

// Enables a custom column setting for the session.
void AddCustomSetting(DbConSession& session, const std::u16string& key, bool oneColumnOnly,
                      const std::u16string& display);

// Answers every message box that opens while it lives (with its default button) and keeps
// their texts.
class MessageBoxes {
 public:
  MessageBoxes();
  ~MessageBoxes();
  std::vector<QString> texts;

 private:
  class Watcher;
  std::unique_ptr<Watcher> watcher_;
};

// Runs each step on the next modal window that comes to the top (a dialog started with
// exec(), also the same dialog when control comes back to it), from its event loop, so
// that a step may itself start a modal dialog. A step made with On<T> waits for a window of
// its type: others that come to the top meanwhile (a parent between two of its dialogs)
// are passed by.
class ModalSteps {
 public:
  using Step = std::function<bool(QWidget*)>;
  explicit ModalSteps(std::vector<Step> steps);
  ~ModalSteps();
  // How many steps have run.
  std::size_t Ran() const;

 private:
  class Driver;
  std::unique_ptr<Driver> driver_;
};

template <class T, class F>
ModalSteps::Step On(F fn) {
  return [fn](QWidget* w) {
    T* t = dynamic_cast<T*>(w);
    if (!t) return false;
    fn(t);
    return true;
  };
}

// Lets the event loop run until the condition holds (false when it still fails after the
// wait).
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000);

// Counts the warning sounds while it lives.
class BeepCounter {
 public:
  BeepCounter();
  ~BeepCounter();
  int count = 0;
};

}  // namespace dialogtest
