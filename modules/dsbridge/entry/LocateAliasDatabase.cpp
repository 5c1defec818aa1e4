#include "modules/dsbridge/entry/LocateAliasDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace dsbridge {

int LocateAliasDatabase(const std::u16string& title, std::u16string& file) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return -1;
  QFileDialog dialog(nullptr, QString::fromStdU16String(title), QDir::currentPath(),
                     QStringLiteral("ALDB.MDB (ALDB.MDB)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("MDB"));
  dialog.selectFile(QStringLiteral("ALDB.MDB"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
  const QString chosen = dialog.selectedFiles().first();
  file.assign(reinterpret_cast<const char16_t*>(chosen.utf16()), static_cast<std::size_t>(chosen.size()));
  return 1;
}

}  // namespace dsbridge
