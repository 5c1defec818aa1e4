// PrintQueue.h through the spooler module: loaded beside OvnGdi.so on the first question
// about a queue, so that a program that never uses a queue never maps libcups. Without the
// module every answer is "no spooler".
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/PrintQueue.h"
#include "platform/gdi/SpoolerCalls.h"
#include "platform/module/Module.h"
#include "platform/trace/Trace.h"

namespace plat::gdi {

namespace {

const SpoolerCalls* Calls() {
  static std::once_flag once;
  // never unloaded, not even at exit: libcups keeps its state (and its threads' data) until
  // the process ends
  static BoundModule* module = nullptr;
  static const SpoolerCalls* calls = nullptr;
  std::call_once(once, [] {
    const auto file = ModuleFileContaining(reinterpret_cast<const void*>(&Calls)).parent_path() / kSpoolerModule;
    std::string error;
    module = OpenWithSymbols(file, {kSpoolerEntry}, &error).release();
    if (module) calls = reinterpret_cast<SpoolerCallsEntry>(module->symbols[0])();
    else Trace("spooler", "cannot load " + file.string() + ": " + error);
  });
  return calls;
}

// The thread's list scopes are counted here; the module's own scope is entered only when a
// queue list is asked for inside them, so that a print command to no queue loads nothing.
struct ThreadScopes {
  int depth = 0;
  void* entered = nullptr;  // the module's scope, while depth > 0
};
thread_local ThreadScopes tScopes;

}  // namespace

bool QueryQueuePage(const std::string& queue, QueuePage* out) {
  const SpoolerCalls* c = Calls();
  return c && c->queryQueuePage(queue, out);
}

int SubmitPdf(const std::string& queue, const std::string& path, const std::string& title, int copies,
              const std::string& source) {
  const SpoolerCalls* c = Calls();
  return c ? c->submitPdf(queue, path, title, copies, source) : 0;
}

std::string DefaultQueue() {
  const SpoolerCalls* c = Calls();
  return c ? c->defaultQueue() : std::string();
}

std::vector<std::string> QueueSources(const std::string& queue) {
  const SpoolerCalls* c = Calls();
  return c ? c->queueSources(queue) : std::vector<std::string>();
}

std::vector<QueueInfo> ListQueues() {
  const SpoolerCalls* c = Calls();
  if (!c) return {};
  if (tScopes.depth > 0 && !tScopes.entered) tScopes.entered = c->enterListScope();
  return c->listQueues();
}

QueueListScope::QueueListScope() { ++tScopes.depth; }

QueueListScope::~QueueListScope() {
  if (--tScopes.depth == 0 && tScopes.entered) {
    Calls()->leaveListScope(tScopes.entered);
    tScopes.entered = nullptr;
  }
}

bool CancelAllJobs(const std::string& queue) {
  const SpoolerCalls* c = Calls();
  return c && c->cancelAllJobs(queue);
}

// The module's job, owned here.
struct RawJob::Connection {
  void* job = nullptr;
  ~Connection() {
    if (job) Calls()->endRaw(job);
  }
};

RawJob::RawJob(std::unique_ptr<Connection> http, std::string queue, int id)
    : http_(std::move(http)), queue_(std::move(queue)), id_(id) {}

RawJob::~RawJob() = default;

std::unique_ptr<RawJob> RawJob::Start(const std::string& queue, const std::string& title) {
  const SpoolerCalls* c = Calls();
  if (!c) return nullptr;
  int id = 0;
  auto connection = std::make_unique<Connection>();
  connection->job = c->startRaw(queue, title, &id);
  if (!connection->job) return nullptr;
  return std::unique_ptr<RawJob>(new RawJob(std::move(connection), queue, id));
}

bool RawJob::Write(const void* data, std::size_t length) { return open_ && Calls()->writeRaw(http_->job, data, length); }

bool RawJob::Finish() {
  if (!open_) return false;
  open_ = false;
  return Calls()->finishRaw(http_->job);
}

void RawJob::Cancel() {
  if (!open_) return;
  open_ = false;
  Calls()->cancelRaw(http_->job);
}

}  // namespace plat::gdi
