// The program's one printer link with what every window shares: the settings, the 100 ms
// polling that takes the printer's answers, the waits that keep the windows alive, and the
// socket watch of a TCP link. Windows talk to the printer only through it.
#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "tools/mzr/core/MzrSettings.h"
#include "tools/mzr/core/TicketLink.h"

class QSocketNotifier;

namespace mzr {

class ToolLink : public QObject {
 public:
  // `pause` replaces the waits (tests); by default a wait runs the event loop for its time.
  explicit ToolLink(MzrSettings settings, TicketLink::Pause pause = {});
  ~ToolLink() override;

  TicketLink& Link() { return link_; }
  const MzrSettings& Settings() const { return settings_; }
  void Wait(int ms) { link_.Wait(ms); }
  void StartPolling() { poll_.start(); }
  void StopPolling() { poll_.stop(); }
  bool Polling() const { return poll_.isActive(); }
  // After a TCP connect: the socket's input goes into the ring as it arrives.
  void WatchSocket();
  void Close();
  // A line for the debug list, when it is on.
  void Debug(const std::string& line) {
    if (link_.debug && onDebug) onDebug(QString::fromLatin1(line));
  }
  // Where the windows' file sends report how far they are.
  std::function<void(int position, int maximum)> progress;
  void Progress(int position, int maximum) {
    if (progress) progress(position, maximum);
  }

  std::function<void(bool sent, const QString& text)> onHistory;
  std::function<void(const QString& line)> onDebug;
  // The printer ended a TCP link.
  std::function<void()> onDropped;

 private:
  void TakeSocket();
  void DropNotifier();
  MzrSettings settings_;
  TicketLink::Pause pause_;
  TicketLink link_;
  QTimer poll_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// A wait of `ms` that keeps the event loop running.
void RunEventsFor(int ms);

}  // namespace mzr
