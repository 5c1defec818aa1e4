// Reading the printer's replies: the values between the first opening bracket and its
// closing one, the announced count first (or a count the caller knows), quoted values with
// backslash escapes.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

struct ReplyFields {
  int count = 0;                    // as announced (or as expected)
  std::vector<std::string> values;  // the values read, at most `count`
};

// The number of values read; 0 without an opening bracket, with a count field that is no
// number, or for a reply longer than `maxLength`.
int ParseReply(ReplyFields* out, std::string_view reply, int expectedCount, char separator,
               std::size_t maxLength = 4096);

// One token from `text` at `*pos` (see ParseReply's rules); moves `*pos` past it.
std::string ReadToken(std::string_view text, std::size_t* pos, char separator);

// Blanks, an optional "-", decimal digits, blanks: the value, or nothing for any other text
// (the empty one included).
std::optional<int> ParseNumber(std::string_view text);

}  // namespace svc
