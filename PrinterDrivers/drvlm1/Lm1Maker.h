// The LM1 job files of the 16 job lines: the lines kept in the settings, and making the
// files by having the designer print each line's label into a file. Files are written under
// temporary names and take their places only once every line is done, so a run that stops
// leaves the previous set as it was.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>

class Lm1Link;

inline constexpr int kLm1Lines = 16;

struct Lm1Lines {
  std::array<std::string, kLm1Lines> files;     // label file paths, UTF-8
  std::array<std::string, kLm1Lines> counters;  // counter start values as text
};

// Sections "D32_DRVLM1_LabelFiles" (keys "LabelFile0".."LabelFile15") and
// "D32_DRVLM1_LineCounterValues" ("CounterStart0".."CounterStart15") of the settings file.
Lm1Lines LoadLm1Lines(const std::filesystem::path& settings, bool counters);
// Each section is replaced by the lines whose text is not empty.
bool SaveLm1Lines(const std::filesystem::path& settings, const Lm1Lines& lines);

// The name of a line's file: "<n>.lm1".
std::string Lm1FileName(int line);

enum class Lm1Outcome {
  kAllMade,     // every line with a label has its file; files of the other lines are gone
  kSomeMissing, // the user went on past lines that could not be made; those have no file
  kStopped,     // the user stopped: the previous set is untouched
};

// For a line that cannot be made: true to go on with the next line, false to stop.
using Lm1Question = std::function<bool(const std::string& labelPath)>;
Lm1Outcome MakeLm1Files(Lm1Link& link, const Lm1Lines& lines, const std::filesystem::path& lm1Folder,
                        const Lm1Question& goOn);
