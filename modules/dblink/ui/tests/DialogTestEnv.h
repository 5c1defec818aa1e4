// What the dialog tests share: the one offscreen application, a session on a connection
// folder with the module's English texts, and the message boxes a dialog opens, answered
// and recorded.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QString>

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

}  // namespace dialogtest
