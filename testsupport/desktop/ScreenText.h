// Text read from a picture of the screen by tesseract, line by line with each line's box in
// screen pixels.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ScreenLine {
  std::string text;  // the line's words joined by single blanks
  int left = 0, top = 0, right = 0, bottom = 0;
  struct Word {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  std::vector<Word> words;
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// The lines of a PNG picture. The picture is enlarged and greyed first: tesseract reads
// the small type of controls far better at twice the size.
std::vector<ScreenLine> ReadScreenText(const std::filesystem::path& png);

// The part of the line that is the phrase (its words, case and blanks aside), with the box
// of those words only; nothing when the line does not hold it.
std::optional<ScreenLine> FindPhrase(const ScreenLine& line, const std::string& phrase);
std::optional<ScreenLine> FindPhrase(const std::vector<ScreenLine>& lines, const std::string& phrase);

// All the screen's text in one string, a line each, for failure messages.
std::string ScreenTextDump(const std::vector<ScreenLine>& lines);

}  // namespace testsupport
