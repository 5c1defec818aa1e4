// The waits of the panel's link dispatch the Qt events, so its windows stay alive and the
// driver's notices arrive while it waits.
#pragma once
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/event/MessagePump.h"

namespace etipack {

inline void InstallQtMessagePump() {
  plat::SetMessagePump([](unsigned ms) {
    QCoreApplication::processEvents();
    if (!ms) return;
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec();
  });
}

}  // namespace etipack
