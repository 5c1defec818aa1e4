// Printer queues of the spooler (CUPS): the queues there are, the page a queue prints by
// default, handing it a finished document, and raw jobs whose bytes reach the printer as
// they are written (the drivers' spooler ports).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat::gdi {

struct QueuePage {
  int dpiX = 0, dpiY = 0;
  // Hundredths of a millimetre: the sheet and its unprintable margins.
  int width = 0, length = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The queue's default page; false when the spooler does not know the queue.
bool QueryQueuePage(const std::string& queue, QueuePage* out);

// Hands a PDF file to the queue as one job, with its copies and (when not empty) the paper
// source it is to be fed from; answers the job number, 0 on failure.
int SubmitPdf(const std::string& queue, const std::string& path, const std::string& title, int copies,
              const std::string& source = {});

// The spooler's default queue; empty when it has none.
std::string DefaultQueue();
// The paper sources (bins) the queue offers, by their spooler names; source n of a device
// mode is the n-th of them.
std::vector<std::string> QueueSources(const std::string& queue);

struct QueueInfo {
  std::string name;
  std::string deviceUri;  // where the queue sends its jobs ("file:///...", "usb://...", ...)
};
// The spooler's queues; empty when there is no spooler.
std::vector<QueueInfo> ListQueues();

// One print command's jobs go where its first job went: while a scope lives on a thread,
// the spooler is asked for its queues once, and ListQueues answers that list to every later
// job of the command (also an empty one). Scopes nest; the list is dropped with the
// outermost, so the next command asks anew and finds a queue added in between.
class QueueListScope {
 public:
  QueueListScope();
  ~QueueListScope();
  QueueListScope(const QueueListScope&) = delete;
  QueueListScope& operator=(const QueueListScope&) = delete;
};

// Cancels every job of the queue (IPP Cancel-Jobs), held ones included; true when the
// spooler knows the queue and did so (also when there was none).
bool CancelAllJobs(const std::string& queue);

// A job of raw bytes on one queue, on a connection of its own (so that several ports can
// print at once). Destroying an unfinished job cancels it.
class RawJob {
 public:
  // Null when the queue refuses the job.
  static std::unique_ptr<RawJob> Start(const std::string& queue, const std::string& title);
  ~RawJob();
  RawJob(const RawJob&) = delete;
  RawJob& operator=(const RawJob&) = delete;

  bool Write(const void* data, std::size_t length);
  // Ends the document; the job then prints. False when the spooler did not take it.
  bool Finish();
  // Withdraws the job; nothing of it prints.
  void Cancel();
  int Id() const { return id_; }

 private:
  struct Connection;
  RawJob(std::unique_ptr<Connection> http, std::string queue, int id);
  std::unique_ptr<Connection> http_;
  std::string queue_;
  int id_ = 0;
  bool open_ = true;
};

}  // namespace plat::gdi
