// What every dialog of the server uses, without the dialogs themselves: its texts from a
// table, the file-dialog filters, the help topic of a dialog and the check of a stored
// window position. The windows (part of the program) implement the small interfaces here.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace asciisrv {

using TextSource = std::function<std::u16string(int number)>;

// A control number and a text number; control 0 is the dialog's title. Ends with text 0.
struct DialogText {
  int control;
  int text;
};

class IDialogTextTarget {
 public:
  virtual ~IDialogTextTarget() = default;
  virtual void SetTitle(const std::u16string& text) = 0;
  virtual void SetControlText(int control, const std::u16string& text) = 0;
};

// Sets each control's text (the title for control 0); an empty text leaves the control's own.
void SetDialogTexts(IDialogTextTarget& dialog, const DialogText* table, const TextSource& text);

// A text number and a file pattern; ends with text 0.
struct FileFilter {
  int text;
  std::u16string_view pattern;
};
const FileFilter* OpenSetupFilters();  // set-up files, then old set-up files
const FileFilter* SaveSetupFilters();

// For each pair: the text, "(", the pattern in upper case, ")|", the pattern in lower case, "|".
std::u16string BuildFileFilter(const FileFilter* table, const TextSource& text);
// The filter text as (label, pattern) pairs.
std::vector<std::pair<std::u16string, std::u16string>> FilterParts(std::u16string_view filter);

// The help topic of a dialog number (-1: the main window); empty when it has none.
std::optional<int> HelpTopic(int dialog);
// Opens the help page of the dialog's topic (the start page without one) in the program
// folder's help pages of the language; false when the opener cannot be started.
bool ShowHelp(const std::filesystem::path& programFolder, std::u16string_view language, int dialog);

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// The stored viewer rectangle is used when it has a positive size and overlaps a screen.
bool IsUsableWindowRect(const ScreenRect& rect, const std::vector<ScreenRect>& screens);

}  // namespace asciisrv
