#include "platform/gdi/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace plat::gdi {

bool SetClipboardText(std::u16string_view text) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return false;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

}  // namespace plat::gdi
