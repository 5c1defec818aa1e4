#include "asciisrv/dialogs/LabelCommand.h"

#include "asciisrv/dialogs/LabelSetupDialog.h"

namespace asciisrv {

void RunLabelSetup(MainWindow& window, ServerSetup& setup, const std::u16string& setupFile, DesignerChannel& channel,
                   const TextSource& text, const std::function<bool()>& reloadLanguage) {
  LabelSetupDialog dialog(setup, setupFile, &channel, text, &window, window.Line().editAndEnd);
  dialog.afterEdit = [&] {
    const bool changed = reloadLanguage && reloadLanguage();
    window.TakeUpAfterLabelEdit(changed);
    return changed;
  };
  const bool accepted = dialog.exec() == QDialog::Accepted;
  window.LabelSetupEnded();
  if (accepted) window.SetupChanged();
}

}  // namespace asciisrv
