#include "tools/mzr/program/ToolLink.h"

#include <QEventLoop>
#include <QSocketNotifier>

namespace mzr {

void RunEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

ToolLink::ToolLink(MzrSettings settings, TicketLink::Pause pause)
    : settings_(std::move(settings)),
      pause_(pause ? std::move(pause) : TicketLink::Pause(RunEventsFor)),
      link_([this](int ms) { pause_(ms); }) {
  link_.onHistory = [this](const TicketLink::Entry& e) {
    if (onHistory) onHistory(e.sent, QString::fromLatin1(e.text));
    // A read of any window may find the connection ended; its socket is closed by now.
    if (notifier_ && !link_.IsTcp()) {
      DropNotifier();
      QTimer::singleShot(0, this, [this] {
        if (onDropped) onDropped();
      });
    }
  };
  link_.onDebug = [this](const std::string& line) {
    if (onDebug) onDebug(QString::fromLatin1(line));
  };
  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, [this] { link_.PollAnswer(); });
}

ToolLink::~ToolLink() = default;

void ToolLink::DropNotifier() {
  // The notifier may be the one whose signal is running; it watches no closed socket.
  if (!notifier_) return;
  notifier_->setEnabled(false);
  notifier_.release()->deleteLater();
}

void ToolLink::WatchSocket() {
  DropNotifier();
  if (!link_.IsTcp()) return;
  notifier_ = std::make_unique<QSocketNotifier>(link_.TcpSocket(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { TakeSocket(); });
}

void ToolLink::TakeSocket() {
  // Polling stops while the socket's bytes go into the ring.
  const bool polling = Polling();
  poll_.stop();
  link_.TakeTcpInput();
  if (polling && link_.IsOpen()) poll_.start();
}

void ToolLink::Close() {
  DropNotifier();
  poll_.stop();
  link_.Close();
}

}  // namespace mzr
