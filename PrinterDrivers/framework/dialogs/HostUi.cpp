#include "PrinterDrivers/framework/dialogs/HostUi.h"

#include <QApplication>
#include <QMessageBox>
#include <mutex>
#include <string>

#include "PrinterDrivers/framework/dialogs/RetryCancelBox.h"
#include "platform/trace/Trace.h"

namespace {

std::mutex gLock;
HostResponder gResponder;

int ShowOnScreen(const HostQuestion& q) {
  const std::string title(q.title), text(q.text), detail(q.detail);
  if (q.buttons == HostButtons::RetryCancel)
    return RetryCancelBox(title.c_str(), text.c_str(), detail.c_str(), q.closeAfterSeconds);
  QMessageBox box(q.buttons == HostButtons::YesNo ? QMessageBox::Question : QMessageBox::Information,
                  QString::fromLocal8Bit(title.c_str()),
                  QString::fromLocal8Bit(detail.empty() ? text.c_str() : (text + "\n" + detail).c_str()),
                  q.buttons == HostButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName(QString::fromUtf8(q.id.data(), static_cast<int>(q.id.size())));
  const int answer = box.exec();
  return answer == QMessageBox::Yes || answer == QMessageBox::Ok ? 1 : 0;
}

}  // namespace

int HostAsk(const HostQuestion& q) {
  HostResponder responder;
  {
    std::lock_guard lock(gLock);
    responder = gResponder;
  }
  if (responder) return responder(q);
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return ShowOnScreen(q);
  const int answer = q.buttons == HostButtons::Ok ? -1 : 0;
  plat::Trace("hostui", std::string("no screen for \"") + std::string(q.title) + "\": " + std::string(q.text) +
                            (q.detail.empty() ? "" : " " + std::string(q.detail)) +
                            (answer < 0 ? " (not shown)" : " (answered no)"));
  return answer;
}

void SetHostResponder(HostResponder responder) {
  std::lock_guard lock(gLock);
  gResponder = std::move(responder);
}

HostAnswerTable::HostAnswerTable(std::vector<std::pair<std::string, int>> rows) : rows_(std::move(rows)) {
  SetHostResponder([this](const HostQuestion& q) {
    asked_.push_back({std::string(q.id), std::string(q.title), std::string(q.text), std::string(q.detail)});
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
      if (it->first != q.id) continue;
      const int answer = it->second;
      rows_.erase(it);
      return answer;
    }
    return 0;
  });
}

HostAnswerTable::~HostAnswerTable() { SetHostResponder({}); }
