// A CUPS scheduler of the test's own: configuration, spool and logs in a temporary folder,
// listening only on a socket there, with queues whose devices are files. While it runs,
// the process's spooler client (libcups and the lp tools) talks to it alone.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"

namespace testsupport {

struct CupsJob {
  int id = 0;
  std::string title;
  int state = 0;  // ipp_jstate_t
};

class PrivateCups {
 public:
  explicit PrivateCups(const TempFolder& tmp);
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Starts the scheduler (a fatal test failure when it does not come up).
  void Start();
  // From the next start on, the scheduler also listens on a TCP port of 127.0.0.1, the same
  // one each start; answers that port.
  int ListenOnLoopbackToo();
  // A queue printing to the file Output(name), or to `deviceUri` when one is given: with a
  // PPD text through that driver, without one a raw queue that hands the bytes on unchanged.
  void AddQueue(const std::string& name, const std::string& ppd = {}, const std::string& deviceUri = {});
  std::filesystem::path Output(const std::string& queue) const;
  // A queue whose device is the test's recording backend: each job's document is written to
  // Output(name), and one line per job to Options(name): "copies=<n> <job options>", as the
  // scheduler hands them to a backend. With a PPD the document passes its filters first.
  void AddRecordingQueue(const std::string& name, const std::string& ppd = {});
  std::filesystem::path Options(const std::string& queue) const;
  // The queue new jobs without a destination go to.
  void SetDefault(const std::string& queue);

  // The jobs the queue has seen, done or not, oldest first.
  std::vector<CupsJob> Jobs(const std::string& queue) const;
  // Waits until every job of the queue is done; false when one failed or time ran out.
  bool WaitDone(const std::string& queue) const;
  // The queue's jobs with their states and the scheduler's log, for a failure's message.
  std::string Describe(const std::string& queue) const;
  // What `lpstat` says of the queue's finished jobs.
  std::string LpstatCompleted(const std::string& queue) const;

  std::string Log() const;
  const std::string& Socket() const { return socket_; }
  void Stop();

 private:
  std::string Quoted(const char* sub) const;
  void MakeServerBin();

  std::filesystem::path dir_;
  std::string socket_;
  int tcpPort_ = 0;
  pid_t pid_ = -1;
};

}  // namespace testsupport
