// Server mode without its window: the main window's 500 ms timer calls Tick, which serves
// at most one data file, and only one that is done being written (FileSettle). Stopping
// the server during a run stops it before the next record and leaves the file in place.
// The caption texts follow every record and every served file.
#pragma once
#include <functional>

#include "asciisrv/core/PrintStatus.h"
#include "asciisrv/core/ServerRun.h"

namespace asciisrv {

class ServerMode {
 public:
  ServerMode(const ServerSetup& setup, DesignerLink& link, int designerMajor, PrintStatus& status,
             FileSettle& settle)
      : setup_(setup), link_(link), designerMajor_(designerMajor), status_(status), settle_(settle) {}

  void SetOn(bool on) { on_ = on; }
  bool On() const { return on_; }
  // Nothing while off, or while a wait inside a run turns the event loop into another tick.
  ServedFile Tick();
  int ServedFiles() const { return served_; }
  std::u16string ButtonText(const TextSource& text) const { return ServerButtonText(on_, served_, text); }

  std::function<void()> statusChanged;              // the status line or the button changed
  std::function<void(const RecordReport&)> problem;  // a record's problem, as the run reports it
  std::function<bool()> stopAsked;                  // a stop from outside (a signal)

 private:
  const ServerSetup& setup_;
  DesignerLink& link_;
  int designerMajor_;
  PrintStatus& status_;
  FileSettle& settle_;
  bool on_ = false, inTick_ = false;
  int served_ = 0;
};

}  // namespace asciisrv
