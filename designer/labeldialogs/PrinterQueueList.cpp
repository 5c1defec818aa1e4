#include "designer/labeldialogs/PrinterQueueList.h"

#include <algorithm>

#include "platform/gdi/PrintQueue.h"

namespace designer {

std::vector<std::string> PrinterQueuePorts() {
  std::vector<std::string> names;
  for (const auto& q : plat::gdi::ListQueues()) names.push_back(q.name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace designer
