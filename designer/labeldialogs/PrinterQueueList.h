// The spooler queues the printer set-up offers for port type 0, sorted as its list shows them.
#pragma once
#include <string>
#include <vector>

namespace designer {

std::vector<std::string> PrinterQueuePorts();

}  // namespace designer
