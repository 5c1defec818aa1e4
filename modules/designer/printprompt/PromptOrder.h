// The order the prompt shows the records in: an index vector over the caller's array, so
// the caller's records are never moved.
#pragma once
#include <vector>

#include "modules/designer/printprompt/PrintPrompt.h"

namespace printprompt {

// Mode 1: by the first sort key, then the second; mode 2: by prompt text (the system's
// word order) when either text is non-empty, else by the keys; 0 or another: as given.
std::vector<int> DisplayOrder(const VariableRecordEx* records, int count, int sortMode);

}  // namespace printprompt
