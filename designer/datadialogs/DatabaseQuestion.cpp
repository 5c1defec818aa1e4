#include "designer/datadialogs/DatabaseQuestion.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/RecordSource.h"
#include "engine/core/language/EngineTextIds.h"

namespace designer {
namespace {

bool KeepAnyway(const DialogHost& host, QWidget* owner) {
  const TaskMessage question{host.Text(engtext::IDS_NODATABASE_SERVER), host.Text(engtext::IDS_WARNING),
                             kIconWarning, kButtonsYesNo};
  return host.Message(question, owner) == kResultYes;
}

}  // namespace

int EnsureDatabaseOpen(RecordSource& source, const DialogHost& host, QWidget* window, int connection) {
  if (source.Usable(connection)) return 1;
  return KeepAnyway(host, window) ? 1 : 0;
}

int OpenOrAskDBconnection(RecordSource& source, const DialogHost& host, QWidget* owner, int kind) {
  if (source.Usable(kind)) return kind;
  return KeepAnyway(host, owner) ? -1 : 0;
}

}  // namespace designer
