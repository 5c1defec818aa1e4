// The rules of the printer parameter page that do not depend on its window: the driver's
// keyword list, appending a chosen keyword to the typed parameters, and the character table.
#pragma once
#include <QValidator>
#include <string>
#include <vector>

namespace designer {

inline constexpr std::size_t kParamTextMax = 500;
inline constexpr std::size_t kStoredParamTextMax = 200;
inline constexpr int kCharTableMax = 250;

// The keywords of a driver's list, which ends at an empty string or a null pointer: in order,
// those beginning "__" left out, each cut to 255 bytes and read as UTF-8.
std::vector<std::u16string> DriverKeywords(const char* const* list);
// Appends the keyword (after one blank when the text is not empty); false, text unchanged,
// when the keyword is empty or the result would pass `limit` characters.
bool AppendKeyword(std::u16string& text, const std::u16string& keyword, std::size_t limit = kParamTextMax);
// The printer store keeps the model word, a blank and the parameters in 200 characters: the
// longest parameter text that fits beside the model word (never above 500).
std::size_t ParamTextLimit(const std::u16string& model);
// The character table the page stores for the edit's text: the number when it is 0 to 250.
int StoredCharTable(const QString& text);

// At most 3 digits, 0 to 250: anything else is refused as it is typed.
class CharTableValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace designer
