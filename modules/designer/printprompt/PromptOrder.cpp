/*
 * Builds the display order as an index vector under a stable sort, so records that compare equal
 * keep the caller's order, and a negative count gives an empty vector.
 */
#include "modules/designer/printprompt/PromptOrder.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "platform/WinMath.h"

namespace printprompt {
namespace {

// The view points into the record, and a prompt without a terminator ends at kPromptChars.
std::u16string_view Prompt(const VariableRecordEx& r) {
  return std::u16string_view(r.prompt, std::find(r.prompt, r.prompt + kPromptChars, u'\0') - r.prompt);
}

bool KeysBefore(const VariableRecordEx& a, const VariableRecordEx& b) {
  if (a.sortKey1 != b.sortKey1) return a.sortKey1 < b.sortKey1;
  return a.sortKey2 < b.sortKey2;
}

}  // namespace

std::vector<int> DisplayOrder(const VariableRecordEx* records, int count, int sortMode) {
  std::vector<int> order(std::size_t(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  if (sortMode == kSortByKeys) {
    // Key pairs (1,5), (0,9), (1,2) give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return KeysBefore(records[a], records[b]); });
  } else if (sortMode == kSortByPrompt) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const auto pa = Prompt(records[a]), pb = Prompt(records[b]);
      if (pa.empty() && pb.empty()) return KeysBefore(records[a], records[b]);
      return plat::LstrCmp(pa, pb) < 0;
    });
  }
  return order;
}

}  // namespace printprompt
