// The spooler's client (libcups and the twenty-odd libraries behind it) lives in the module
// OvnSpooler.so beside OvnGdi.so: OvnGdi.so loads it when a queue is first asked about, so
// that a program printing only to network or serial printers never maps it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi/PrintQueue.h"

namespace plat::gdi {

inline constexpr const char* kSpoolerModule = "OvnSpooler.so";
inline constexpr const char* kSpoolerEntry = "OvnSpooler_Calls";

// What the module does, in PrintQueue.h's words. A raw job and a list scope are the
// module's objects, handed out as opaque pointers.
struct SpoolerCalls {
  bool (*queryQueuePage)(const std::string& queue, QueuePage* out);
  int (*submitPdf)(const std::string& queue, const std::string& path, const std::string& title, int copies,
                   const std::string& source);
  std::string (*defaultQueue)();
  std::vector<std::string> (*queueSources)(const std::string& queue);
  std::vector<QueueInfo> (*listQueues)();
  void* (*enterListScope)();
  void (*leaveListScope)(void* scope);
  bool (*cancelAllJobs)(const std::string& queue);
  void* (*startRaw)(const std::string& queue, const std::string& title, int* id);
  bool (*writeRaw)(void* job, const void* data, std::size_t length);
  bool (*finishRaw)(void* job);
  void (*cancelRaw)(void* job);
  void (*endRaw)(void* job);  // cancels an unfinished job
};
using SpoolerCallsEntry = const SpoolerCalls* (*)();

}  // namespace plat::gdi
