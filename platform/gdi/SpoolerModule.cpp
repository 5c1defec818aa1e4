// OvnSpooler.so: the queues and raw jobs of PrintQueue.h over libcups, handed to OvnGdi.so as
// one table of calls.
#include <memory>

#include "platform/gdi/SpoolerCalls.h"
#include "platform/module/Export.h"

namespace plat::gdi {
namespace {

RawJob* Job(void* job) { return static_cast<RawJob*>(job); }

const SpoolerCalls kCalls = {
    &QueryQueuePage,
    &SubmitPdf,
    &DefaultQueue,
    &QueueSources,
    &ListQueues,
    []() -> void* { return new QueueListScope; },
    [](void* scope) { delete static_cast<QueueListScope*>(scope); },
    &CancelAllJobs,
    [](const std::string& queue, const std::string& title, int* id) -> void* {
      std::unique_ptr<RawJob> job = RawJob::Start(queue, title);
      if (job && id) *id = job->Id();
      return job.release();
    },
    [](void* job, const void* data, std::size_t length) { return Job(job)->Write(data, length); },
    [](void* job) { return Job(job)->Finish(); },
    [](void* job) { Job(job)->Cancel(); },
    [](void* job) { delete Job(job); },
};

}  // namespace
}  // namespace plat::gdi

OVN_EXPORT const plat::gdi::SpoolerCalls* OvnSpooler_Calls() { return &plat::gdi::kCalls; }
