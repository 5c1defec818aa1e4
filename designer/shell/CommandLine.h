// The designer's command line: a label file to open and options after a dash. Other
// programs start the designer with one command-line string; started from a shell it gets
// an argument vector, which is joined into that string first, so both give one result.
#pragma once
#include <string>
#include <string_view>

namespace designer {

struct CommandLineSwitches {
  static constexpr std::size_t kMaxPrefix = 99;
  static constexpr std::size_t kMaxSetupFolder = 259;

  std::u16string instancePrefix;  // `#`: before the instance lock and the pipe names
  std::u16string setupFolder;     // `W`: in place of `[Orvane] SetupFiles`
  bool remoteStart = false;       // `&` or `Z`
  bool w64 = false;               // "w64"
  bool printerConfigOnly = false; // "spc"
  bool minimise = false;          // `I`
  bool maximise = false;          // `M`
  bool presets = false;           // `C`
  int firstPreset = 0;
  int secondPreset = 0;
  int presetE = 0;
  int presetO = 0;
  std::u16string labelFile;       // the last name without a dash
  // An instance prefix that was refused (a folder separator in it, or longer than the
  // limit): it takes no part in any name, and the start-up says so.
  std::u16string refusedPrefix;
};

// Whether a text may become part of the instance lock's file name and the socket names.
bool IsUsableInstancePrefix(std::u16string_view prefix);

// The single-string form.
CommandLineSwitches ParseCommandLine(std::u16string_view line);

// The string another program would build from the arguments (argv[0], the program, left
// out): an argument with a blank is put in double quotes (without the quotes it holds).
std::u16string JoinArguments(int argc, const char* const* argv);

inline CommandLineSwitches ParseArguments(int argc, const char* const* argv) {
  return ParseCommandLine(JoinArguments(argc, argv));
}

}  // namespace designer
