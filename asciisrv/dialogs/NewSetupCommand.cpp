#include "asciisrv/dialogs/NewSetupCommand.h"

#include <QFileDialog>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/SetupFile.h"
#include "ui/QtText.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

bool ChooseNewSetupFile(ServerSetup& setup, std::u16string& setupFile, const std::u16string& programSettingsFile,
                        const TextSource& text, QWidget* parent) {
  QFileDialog dialog(parent, Q(text(IDS_NEW)), Q(setup.dataFileDir),
                     Q(text(IDS_FILESAVEASFILTER)) + QStringLiteral("(*.dqz *.DQZ)"));
  dialog.setObjectName(QStringLiteral("NewSetupFile"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setDefaultSuffix(QStringLiteral("dqz"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  setupFile = dialog.selectedFiles().front().toStdU16String();
  WriteSetupFile(setup, nullptr, setupFile);
  setup.lastUsedSetupFile = setupFile;
  if (!programSettingsFile.empty()) WriteProgramSettings(setup, u"LastUsedDataFile", programSettingsFile);
  return true;
}

void RunNewSetup(ServerSetup& setup, const NewSetupSteps& steps) {
  const DataFileSetup before = setup.file;
  setup.file.fields.clear();
  setup.file.dataFieldCount = 0;
  setup.file.noCompositeFields = 0;
  const auto back = [&] {
    setup.file = before;
    if (steps.restored) steps.restored();
  };
  if (!steps.dataFile || !steps.dataFile()) return back();
  if (!steps.fields || !steps.fields()) return back();
  if (steps.label) steps.label();
}

}  // namespace asciisrv
