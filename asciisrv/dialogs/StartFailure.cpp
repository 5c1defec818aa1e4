#include "asciisrv/dialogs/StartFailure.h"

#include <QMessageBox>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/dialogs/OptionsDialog.h"

namespace asciisrv {

void ShowDesignerUnreachable(ServerSetup& block, const std::u16string& message, const std::u16string& settingsFile,
                             const TextSource& text, std::function<void(const std::u16string&)> setupFolder) {
  QMessageBox box(QMessageBox::Critical, QString::fromStdU16String(text(asciitext::IDS_ERROR)),
                  QString::fromStdU16String(message), QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
  if (!block.useIpCommunication) return;
  OptionsDialog options(block, settingsFile, text, std::move(setupFolder));
  options.exec();
}

}  // namespace asciisrv
