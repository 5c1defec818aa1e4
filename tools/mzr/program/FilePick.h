// The tool's file dialogs: Qt's own dialog (the same on every desktop), titled and
// filtered as each window asks; an empty name when the user cancelled.
#pragma once
#include <QFileDialog>
#include <QString>

namespace mzr {

enum class Pick { Open, Save };

inline QString PickFile(QWidget* parent, const QString& title, const QString& start, const QString& filter, Pick pick) {
  QFileDialog dialog(parent, title, start, filter);
  dialog.setObjectName("MzrFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(pick == Pick::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(pick == Pick::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (pick == Pick::Save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace mzr
