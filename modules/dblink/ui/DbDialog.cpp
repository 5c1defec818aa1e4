#include "modules/dblink/ui/DbDialog.h"

#include <QKeyEvent>
#include <QMessageBox>

#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/services/DbLinkHelp.h"
#include "modules/dblink/services/DbLinkTexts.h"

namespace dblink {

QString SessionText(DbConSession& session, dblinktext::Id number, const QString& fallback) {
  QString text = QString::fromStdU16String(session.LoadModuleText(number));
  return text.isEmpty() ? fallback : text;
}

std::vector<CustomColumnSetting> SessionCustomSettings(DbConSession& session) {
  std::vector<CustomColumnSetting> out;
  for (const DbConCustomSetting& c : session.customSettings) out.push_back({c.name, c.display, c.flag != 0});
  return out;
}

void ShowSessionHelp(DbConSession& session, QWidget* window, int helpTopicKind) {
  ShowDbLinkHelpTopic(session.moduleFolder, window, helpTopicKind, session.language.CurrentCode());
}

DbDialog::DbDialog(DbConSession& session, int helpTopicKind, QWidget* parent)
    : QDialog(parent), session_(session), helpTopicKind_(helpTopicKind) {}

QString DbDialog::Text(dblinktext::Id number, const QString& fallback) const {
  return SessionText(session_, number, fallback);
}

void DbDialog::ShowError(dblinktext::Id textNumber) {
  QMessageBox box(QMessageBox::Critical, Text(dblinktext::IDS_ERROR, QStringLiteral("Error")), Text(textNumber),
                  QMessageBox::Ok, this);
  box.exec();
}

void DbDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    ShowSessionHelp(session_, this, helpTopicKind_);
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace dblink
