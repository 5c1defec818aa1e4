// What the rules that pages check without widgets say their reasons with: the language's
// texts by number, and a text's "%1" to "%9" filled with values, as the dialogs fill theirs.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace designer {

// Language texts by number (empty when the language lacks one).
using TextOf = std::function<std::u16string(int)>;

// Each "%N" (N 1 to 9) of the text replaced by the N-th value; a "%N" without a value and
// any other "%" stay. Values are put in once: a "%1" inside a value is not filled again.
inline std::u16string FillIn(std::u16string_view text, std::initializer_list<std::u16string_view> values) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - u'1');
      if (n < values.size()) {
        out += *(values.begin() + n);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace designer
