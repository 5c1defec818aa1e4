// What every connection dialog shares: captions by text number from the session's
// language (a control keeps its own caption when the text is empty), the error message
// box, and F1 opening the module's help at the dialog's topic.
#pragma once
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "modules/dblink/services/DbLinkTexts.h"

class DbConSession;

namespace dblink {

class DbDialog : public QDialog {
 public:
  DbDialog(DbConSession& session, int helpTopicKind, QWidget* parent);

  // The language text of the number, or the fallback when it is empty.
  QString Text(dblinktext::Id number, const QString& fallback = {}) const;
  // A modal message box with the error icon: text number and the caption IDS_ERROR.
  void ShowError(dblinktext::Id textNumber);
  DbConSession& Session() const { return session_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  DbConSession& session_;
  int helpTopicKind_;
};

// The text of a language number for a session, or the fallback when it is empty.
QString SessionText(DbConSession& session, dblinktext::Id number, const QString& fallback = {});

// Opens the module's help at the topic of the kind (F1 of the dialogs and wizard pages).
void ShowSessionHelp(DbConSession& session, QWidget* window, int helpTopicKind);

// The custom column settings the host enabled for the session. (The dialogs that show
// the shared list controls reach the session only through these functions: the ODBC
// headers behind the session and the Windows-style types of the lists do not mix in one
// translation unit.)
struct CustomColumnSetting {
  std::u16string key;
  std::u16string display;
  bool oneColumnOnly = false;
};
std::vector<CustomColumnSetting> SessionCustomSettings(DbConSession& session);

}  // namespace dblink
