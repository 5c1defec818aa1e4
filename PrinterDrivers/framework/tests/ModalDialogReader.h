// A driver's modal dialog read while the call that shows it runs: the first dialog of the
// name that becomes the active modal one is handed to `read`, then closed by its OK button
// (1), or rejected without one.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <functional>

inline void ReadModalDialog(const QString& name, const std::function<void(QDialog*)>& read,
                            const std::function<void()>& open) {
  QTimer closer;
  bool seen = false;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (seen || !d || d->objectName() != name) return;
    seen = true;
    read(d);
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("1")))
      ok->click();
    else
      d->reject();
  });
  closer.start(20);
  open();
  closer.stop();
}
