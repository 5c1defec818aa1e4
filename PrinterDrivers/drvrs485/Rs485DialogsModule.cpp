// The entry points of the labeller's dialogs module: the DRIVERPARAMS page, and the
// holder's notices posted to its window as Qt events of the notice's number (1125 give the
// port up, 1126 it is free again, 1127 stop).
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <memory>
#include <mutex>
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Dialogs.h"
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485InfoDialogs.h"
#include "PrinterDrivers/drvrs485/Rs485PanelButtons.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "ui/widgets/WindowPlacement.h"
#include <QApplication>

#include "platform/process/StartProgram.h"
#include "PrinterDrivers/drvrs485/porttable/PortNotices.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "platform/module/Export.h"

namespace {

// The window the notices go to, forgotten (under the lock) as soon as it goes.
struct NoticeTarget {
  std::mutex lock;
  QObject* window = nullptr;
};

struct Listener {
  std::shared_ptr<NoticeTarget> target;
  QMetaObject::Connection gone;
  std::unique_ptr<rs485::PortNoticeListener> socket;
};

}  // namespace

OVN_EXPORT void* Rs485Dialogs_Listen(PrnWord owner, std::string* name) {
  auto* window = FromPrnWord<QWidget>(owner);
  if (!window) return nullptr;
  auto target = std::make_shared<NoticeTarget>();
  target->window = window;
  auto listener = std::make_unique<Listener>();
  listener->target = target;
  listener->gone = QObject::connect(window, &QObject::destroyed, [target] {
    std::lock_guard lock(target->lock);
    target->window = nullptr;
  });
  listener->socket = rs485::PortNoticeListener::Open([target](int notice) {
    std::lock_guard lock(target->lock);
    if (target->window) QCoreApplication::postEvent(target->window, new QEvent(QEvent::Type(notice)));
  });
  if (!listener->socket) {
    QObject::disconnect(listener->gone);
    return nullptr;
  }
  if (name) *name = listener->socket->Name();
  return listener.release();
}

OVN_EXPORT void Rs485Dialogs_StopListening(void* handle) {
  std::unique_ptr<Listener> listener(static_cast<Listener*>(handle));
  if (!listener) return;
  listener->socket.reset();
  QObject::disconnect(listener->gone);
}

OVN_EXPORT PrnWord Rs485Dialogs_ParamsRequest(Rs485State& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  const char detected = z.detectedModel;
  return holder->Request(record, [detected](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    return new Rs485ParamsPage(r, detected);
  });
}

OVN_EXPORT void Rs485Dialogs_DropParamsPage(Rs485State& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}

namespace {
QWidget* Owner(PrnWord owner) { return owner ? FromPrnWord<QWidget>(owner) : QApplication::activeWindow(); }
Rs485Words WordsOf(const Rs485State& z) {
  return [&z](int number) { return QString::fromStdU16String(Rs485LanguageText(z.language, number)); };
}
int Shown(DriverDialog& d) {
  d.Start();
  d.adjustSize();
  ui::CenterWindowInWorkArea(&d);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
}  // namespace

OVN_EXPORT int Rs485Dialogs_ModelInfo(Rs485State& z, PrnWord owner) {
  Rs485ModelInfoDialog d(Owner(owner), WordsOf(z), z.connectedModel ? z.connectedModel : '?', z.configuredModel);
  return Shown(d);
}

OVN_EXPORT int Rs485Dialogs_DriverInfo(Rs485State& z, PrnWord owner) {
  Rs485DriverInfoDialog d(Owner(owner), WordsOf(z));
  return Shown(d);
}

OVN_EXPORT int Rs485Dialogs_CountryInfo(PrnWord owner) {
  Rs485CountryInfoDialog d(Owner(owner));
  return Shown(d);
}

static_assert(Rs485ControlPanel::kStopPrint == rs485panel::kStopPrint && Rs485ControlPanel::kPhotocell == rs485panel::kPhotocell &&
              Rs485ControlPanel::kMeasure == rs485panel::kMeasure && Rs485ControlPanel::kReset == rs485panel::kReset &&
              Rs485ControlPanel::kTrueType == rs485panel::kTrueType);
OVN_EXPORT int Rs485Dialogs_ControlPanel(Rs485State& z, PrnWord owner, const std::string* utility) {
  const std::string program = utility ? *utility : std::string();
  // the utility by its full path in the program folder, its arguments as a list: no shell
  Rs485ControlPanel d(Owner(owner), WordsOf(z), z.print.twoWay && z.settings.trueTypeFonts, [program] {
    if (!program.empty() && !plat::StartProgramDetached({program})) DriverTrace("the labeller's utility did not start");
  });
  d.SetServiceButtons([&z, &d](int id) { Rs485Dialogs_PanelButton(z, id, d, WordsOf(z)); });
  return Shown(d);
}
