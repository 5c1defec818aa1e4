// The name and value pairs one record gives its label: each data field with its value (empty
// when the record has fewer values), then each composite field computed from the data
// fields only. Problems of the composites are handed back for the record's log line.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "asciisrv/core/Composite.h"
#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

struct LabelValue {
  std::u16string name, value;
  bool operator==(const LabelValue&) const = default;
};

struct CompositeReport {
  std::u16string field;
  CompositeProblem problem;
};

std::vector<LabelValue> RecordLabelValues(const DataFileSetup& setup, const std::vector<std::u16string>& values,
                                          std::vector<CompositeReport>* problems = nullptr);

}  // namespace asciisrv
