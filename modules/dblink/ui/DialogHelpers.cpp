#include "modules/dblink/ui/DialogHelpers.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "platform/WinMath.h"
#include "platform/event/Beep.h"

namespace dblink {

namespace {

QWidget* FindControl(QWidget* dialog, int id) {
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    QVariant v = w->property(kControlIdProperty);
    if (v.isValid() && v.toInt() == id) return w;
  }
  return nullptr;
}

}  // namespace

int CreateDialogToolTips(QWidget* dialog, const ToolTipEntry* table, const std::function<std::u16string(int)>& text) {
  if (!dialog || !table) return 0;
  int count = 0;
  for (const ToolTipEntry* e = table; e->textNumber != 0; ++e) {
    std::u16string tip = text(e->textNumber);
    if (e->controlId == -1) {
      if (e[1].textNumber == 0) break;
      ++e;
      tip += u" / " + text(e->textNumber);
    }
    if (QWidget* control = FindControl(dialog, e->controlId)) {
      control->setToolTip(QString::fromStdU16String(tip));
      ++count;
    }
  }
  return count;
}

void DbBeep() { MessageBeep(0); }

QImage ScaleBitmapPercent(const QImage& bitmap, int percent) {
  if (bitmap.isNull()) return {};
  int w = plat::MulDiv(bitmap.width(), percent, 100);
  int h = plat::MulDiv(bitmap.height(), percent, 100);
  if (w <= 0 || h <= 0) return {};
  return bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace dblink
