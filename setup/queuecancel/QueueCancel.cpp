#include "setup/queuecancel/QueueCancel.h"

#include <cstring>

#include "platform/gdi/PrintQueue.h"
#include "platform/module/EntryGuard.h"
#include "platform/text/Codepage.h"

OVN_EXPORT int PRN_CancelAllPrintJobs(const char* printerName) {
  return plat::GuardEntry("QueueCancel", "PRN_CancelAllPrintJobs", 0, [&] {
    if (!printerName) return 0;
    const std::size_t length = strnlen(printerName, kQueueNameMax + 1);
    if (length == 0 || length > std::size_t(kQueueNameMax)) return 0;
    return plat::gdi::CancelAllJobs(plat::AnsiToUtf8(std::string_view(printerName, length))) ? 1 : 0;
  });
}
