// The printer's 50 numbered parameters: each one's description, its choices and default,
// the choice selected for it, and the texts that go to and come from the printer and the
// parameter files (".MZR": 50 lines, line n the text shown for parameter n, or empty).
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mzr {

struct ParameterInfo {
  int number;
  const char* description;
  std::vector<std::string> choices;  // without the empty first entry
  std::string defaultText;
};

// The parameters 1 to 50 in order.
const std::vector<ParameterInfo>& Parameters();
inline constexpr int kParameterCount = 50;

// A choice's code: its text up to the first blank ("11 (115200)" gives "11").
std::string ParameterCode(std::string_view text);

class ParameterSet {
 public:
  ParameterSet() { Clear(); }
  // Every parameter on the empty entry.
  void Clear();
  // The choice whose code equals the default's, for parameters first to last.
  void SelectDefaults(int first, int last);
  // The choice of parameter n whose code equals `text`'s code; none: the empty entry.
  void Select(int number, std::string_view text);
  // Line n of the list to parameter n (the first 50 lines; missing lines are empty).
  void FromLines(const std::vector<std::string>& lines);
  // The printer's answer to "!S P 1 50": lines ended by CR LF.
  void FromAnswer(std::string_view answer);
  // The 50 texts shown, "" for the empty entry.
  std::vector<std::string> Lines() const;
  const std::string& Selected(int number) const { return selected_[std::size_t(number - 1)]; }

  // What "Set MZR" sends: one "!H P n code" line for each parameter chosen, then the two
  // fixed lines.
  std::vector<std::string> SetCommands() const;

  // The file a name given in the save dialog becomes: ".MZR" appended unless the name
  // holds it.
  static std::filesystem::path FileName(const std::filesystem::path& chosen);
  bool Save(const std::filesystem::path& file) const;
  // False when the file cannot be read; the set is unchanged then.
  bool Open(const std::filesystem::path& file);

 private:
  std::array<std::string, kParameterCount> selected_;
};

}  // namespace mzr
