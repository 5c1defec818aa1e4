#include "modules/dsbridge/ui/WizardLaunch.h"

#include <QApplication>

#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/ui/DsWizard.h"

namespace dsbridge {

namespace {

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The session's wizard-running flag while a wizard runs.
class WizardRunning {
 public:
  explicit WizardRunning(CDbIfSession& s) : s_(s) { s_.Core().SetWizardRunning(true); }
  ~WizardRunning() { s_.Core().SetWizardRunning(false); }
  WizardRunning(const WizardRunning&) = delete;
  WizardRunning& operator=(const WizardRunning&) = delete;

 private:
  CDbIfSession& s_;
};

}  // namespace

int RunDataSourceWizard(CDbIfSession& session, bool aliasMode, std::u16string& aliasName,
                        std::u16string& sourceName) {
  if (!HaveWidgets()) {
    aliasName.clear();
    sourceName.clear();
    return 0;
  }
  const WizardRunning running(session);
  CUIDSPropSheet sheet(session, aliasName, aliasMode ? CUIDSPropSheet::kAliasMode : CUIDSPropSheet::kConnectionMode,
                       aliasMode ? QStringLiteral("Alias Wizard Connection")
                                 : QStringLiteral("Data Source Selection Wizard"));
  sheet.exec();
  const bool ok = aliasMode ? !sheet.aliasName.empty() && !sheet.sourceName.empty() : !sheet.aliasName.empty();
  aliasName = ok ? sheet.aliasName : std::u16string();
  sourceName = ok ? sheet.sourceName : std::u16string();
  return ok ? 1 : 0;
}

}  // namespace dsbridge
