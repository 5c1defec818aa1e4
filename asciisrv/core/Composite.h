// Composite fields: a command string of literal text, data field references "%{name}" and
// "%{name::start..count}", constants "%[text]", "%%", line breaks "<L>" and arithmetic
// "<+>", "<->", "<*>", "</>" computed left to right after an item. Only data fields are
// looked up: a composite never sees another composite. Operands that are no number, a
// division by zero and a result past 64 bits leave the left text and are reported to the
// caller, which logs them with the record.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "asciisrv/core/CompositeNumber.h"

namespace asciisrv {

constexpr std::size_t kCompositeValueChars = 32767;
constexpr std::size_t kCompositeItemChars = 1999;

struct CompositeProblem {
  ArithmeticFault fault = ArithmeticFault::None;
  std::u16string left, right;
  char16_t op = 0;
  // Position in the command string of the operator.
  std::size_t position = 0;
};

struct CompositeFlags {
  bool skipDecimals = false;
  bool onlyDecimals = false;
};

// The field's value; `problems` (when given) receives every arithmetic step that failed.
std::u16string ExpandCompositeField(std::u16string_view command, CompositeFlags flags,
                                    const std::vector<std::u16string>& names, const std::vector<std::u16string>& values,
                                    std::vector<CompositeProblem>* problems = nullptr);

// A reference's value: name, "::", start, "..", count (count 0: to the end).
std::u16string LookUpFieldValue(std::u16string_view reference, const std::vector<std::u16string>& names,
                                const std::vector<std::u16string>& values);

// A message for the log.
std::string DescribeCompositeProblem(const CompositeProblem& problem);

}  // namespace asciisrv
