// The designer as the engine's host program: other programs' commands and requests, which
// arrive on the command pipe's threads, reach the main thread through one invoker (a queued
// call the pipe thread waits for, with a time-out); while a modal dialog or a label
// operation is under way the call waits for its end, and past a limit it is answered as
// refused. Requests that need labels get them from the label windows: the active label,
// a label file opened as a document (a file already open is activated), a new label.
#pragma once
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

struct tagHOSTBLOCK;
struct tagSERVER_REQUEST_DATA;

namespace designer {

class LabelDocuments;

class DesignerAppHost : public QObject {
 public:
  // How long a call waits on the main thread for a dialog or an operation to end.
  static constexpr std::chrono::milliseconds kBusyLimit{30000};

  explicit DesignerAppHost(LabelDocuments& documents);
  ~DesignerAppHost() override;

  // Whether the main thread may not run a call now (a modal dialog, a label operation);
  // a test may give its own.
  void SetBusyProbe(std::function<bool()> busy) { busy_ = std::move(busy); }
  bool Busy() const;
  void SetBusyLimit(std::chrono::milliseconds limit) { busyLimit_ = limit; }
  int CallsRun() const { return callsRun_; }
  int CallsRefused() const { return callsRefused_; }

 private:
  static std::intptr_t Host(int code, tagHOSTBLOCK* block, std::intptr_t user);
  std::intptr_t OnHost(int code, tagHOSTBLOCK* block);
  void Run(tagSERVER_REQUEST_DATA* record, bool request, std::chrono::steady_clock::time_point deadline);
  int PrintActive();

  LabelDocuments& docs_;
  std::function<bool()> busy_;
  int callsRun_ = 0;
  int callsRefused_ = 0;
  std::chrono::milliseconds busyLimit_ = kBusyLimit;
};

}  // namespace designer
