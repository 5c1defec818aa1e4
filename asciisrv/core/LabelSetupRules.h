// The label set-up dialog's rules without its widgets: which files are labels, the name a
// new label gets, the bounds of copies and cut interval, and when OK may be pressed.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace asciisrv {

// ".lblu" or ".lbld" in any letter case; the older ".lbl" is not a label here.
bool IsLabelFileName(const std::u16string& name);
// The label files of a folder, by name; none for a missing folder.
std::vector<std::u16string> LabelFilesIn(const std::filesystem::path& folder);
// The extension of a new label: the designer's own over TCP/IP, else this machine's.
std::u16string NewLabelExtension(bool overTcp);
// The typed name with that extension, unless it ends with it already (any letter case).
std::u16string NewLabelFileName(const std::u16string& typed, bool overTcp);

inline int StepCopies(int copies, int step) { return copies + step < 1 ? 1 : copies + step; }
inline int StepCutInterval(int cut, int step) { return cut + step < 0 ? 0 : cut + step; }

struct LabelSetupState {
  std::u16string folder, label;  // the label: the name chosen in the list
  std::u16string copiesText, cutText;
};
bool LabelSetupMayAccept(const LabelSetupState& state);

}  // namespace asciisrv
