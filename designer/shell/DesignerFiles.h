// The file name rules of the designer's save and open dialogs and small path functions: a
// chosen name must carry one of the accepted extensions (a bare name takes the chosen
// filter's), and an existing file is only replaced after a question.
#pragma once
#include <string>
#include <vector>

namespace designer {

// The entries of "bmp|jpg|" (each ended by "|"; a last entry without one counts too).
std::vector<std::u16string> SplitExtensions(const std::u16string& extensions);

// What the dialog does with a chosen name.
enum class NameVerdict {
  kAccept,        // take `path`
  kRefuse,        // beep and keep the dialog open
  kAsk,           // ask whether `path` is replaced: Yes takes it, No keeps the dialog open
  kKeepOpen,      // keep the dialog open without a word
};
struct NameCheck {
  NameVerdict verdict = NameVerdict::kAccept;
  std::u16string path;  // the name with the extension added where it had none
};
struct NameRules {
  std::vector<std::u16string> extensions;  // accepted, in filter order; none: any
  int filterIndex = 1;                     // the filter chosen, from 1
  bool checkExisting = false;              // an existing file is questioned
  bool overwritePrompt = false;            // asked with the two texts (else kept open)
  bool haveQuestionTexts = false;
};
// exists: whether a file of that name can be opened for reading.
NameCheck CheckChosenName(const std::u16string& path, const NameRules& rules, bool (*exists)(const std::u16string&));

// The extension after the file name's last "." (without it); empty when there is none.
std::u16string FileExtension(const std::u16string& path);
// The part after the last folder separator; with withoutExtension the part before its last
// ".", or the name itself when it has no dot; empty for a name beginning with ".".
std::u16string ExtractFileName(const std::u16string& path, bool withoutExtension);
// The path names an existing file or folder; "*" and "?" are taken literally.
bool FileExists(const std::u16string& path);
bool IsDirectory(const std::u16string& path);
// A file that can be opened for reading.
bool FileReadable(const std::u16string& path);

}  // namespace designer
