#include "testsupport/desktop/ScreenText.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <tuple>

#include "testsupport/TempFolder.h"

namespace testsupport {

namespace {

constexpr int kScale = 2;

// A word as compared: lower case, without the punctuation OCR puts at its ends.
// The length of a punctuation mark at `at` in UTF-8: an ASCII one, or one of the marks OCR
// reads beside words (the general punctuation block, Latin-1 signs such as the low quote
// or the guillemets); 0 for anything else.
std::size_t PunctuationAt(const std::string& word, std::size_t at) {
  const auto byte = [&](std::size_t i) { return i < word.size() ? static_cast<unsigned char>(word[i]) : 0u; };
  if (byte(at) < 0x80) return std::ispunct(byte(at)) ? 1 : 0;
  if (byte(at) == 0xE2 && (byte(at + 1) == 0x80 || byte(at + 1) == 0x81) && byte(at + 2) >= 0x80) return 3;
  if (byte(at) == 0xC2 && byte(at + 1) >= 0xA1 && byte(at + 1) <= 0xBF) return 2;
  return 0;
}

std::string Plain(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t at = 0;
  while (std::size_t n = at < word.size() ? PunctuationAt(word, at) : 0) at += n;
  word.erase(0, at);
  // from the end: the last mark that reaches the word's end, again and again
  for (bool cut = true; cut && !word.empty();) {
    cut = false;
    for (std::size_t back = 1; back <= 3 && back <= word.size(); ++back)
      if (PunctuationAt(word, word.size() - back) == back) {
        word.resize(word.size() - back);
        cut = true;
        break;
      }
  }
  return word;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    if (std::string p = Plain(w); !p.empty()) words.push_back(p);
  return words;
}

ScreenLine Joined(const std::vector<ScreenLine::Word>& words) {
  ScreenLine line;
  line.words = words;
  if (words.empty()) return line;
  line.left = words.front().left;
  line.top = words.front().top;
  line.right = words.front().right;
  line.bottom = words.front().bottom;
  for (const auto& w : words) {
    if (!line.text.empty()) line.text += ' ';
    line.text += w.text;
    line.left = std::min(line.left, w.left);
    line.top = std::min(line.top, w.top);
    line.right = std::max(line.right, w.right);
    line.bottom = std::max(line.bottom, w.bottom);
  }
  return line;
}

}  // namespace

std::vector<ScreenLine> ReadScreenText(const std::filesystem::path& png) {
  const std::filesystem::path big = png.parent_path() / (png.stem().string() + ".ocr.png");
  RunCommand("convert " + ShellQuote(png.string()) + " -colorspace Gray -resize " + std::to_string(kScale * 100) +
             "% " + ShellQuote(big.string()) + " 2>/dev/null");
  // sparse text: controls are scattered over the screen, not a page of paragraphs
  const std::string tsv = RunCommand("tesseract " + ShellQuote(big.string()) + " - --psm 11 tsv 2>/dev/null");
  std::filesystem::remove(big);
  std::map<std::tuple<int, int, int>, std::vector<ScreenLine::Word>> lines;
  std::istringstream in(tsv);
  std::string row;
  std::getline(in, row);  // the column names
  while (std::getline(in, row)) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (int i = 0; i < 11; ++i) {
      const std::size_t tab = row.find('\t', at);
      if (tab == std::string::npos) break;
      cells.push_back(row.substr(at, tab - at));
      at = tab + 1;
    }
    if (cells.size() != 11 || cells[0] != "5") continue;
    std::string text = row.substr(at);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.empty()) continue;
    const int left = std::stoi(cells[6]) / kScale, top = std::stoi(cells[7]) / kScale;
    const int width = std::stoi(cells[8]) / kScale, height = std::stoi(cells[9]) / kScale;
    lines[{std::stoi(cells[2]), std::stoi(cells[3]), std::stoi(cells[4])}].push_back(
        {text, left, top, left + width, top + height});
  }
  std::vector<ScreenLine> out;
  for (auto& [key, words] : lines) out.push_back(Joined(words));
  return out;
}

std::optional<ScreenLine> FindPhrase(const ScreenLine& line, const std::string& phrase) {
  const std::vector<std::string> want = Words(phrase);
  if (want.empty() || line.words.size() < want.size()) return std::nullopt;
  // a mark drawn against the text (a selection handle, a caret) may be read as a letter
  // more at the phrase's ends
  auto same = [&](const std::string& seen, std::size_t i) {
    if (seen == want[i]) return true;
    if (seen.size() != want[i].size() + 1) return false;
    const bool last = i + 1 == want.size();
    return (last && seen.compare(0, want[i].size(), want[i]) == 0) ||
           (i == 0 && seen.compare(seen.size() - want[i].size(), want[i].size(), want[i]) == 0);
  };
  for (std::size_t first = 0; first + want.size() <= line.words.size(); ++first) {
    bool matches = true;
    for (std::size_t i = 0; i < want.size() && matches; ++i) matches = same(Plain(line.words[first + i].text), i);
    if (matches)
      return Joined(std::vector<ScreenLine::Word>(line.words.begin() + static_cast<std::ptrdiff_t>(first),
                                                  line.words.begin() + static_cast<std::ptrdiff_t>(first + want.size())));
  }
  return std::nullopt;
}

std::optional<ScreenLine> FindPhrase(const std::vector<ScreenLine>& lines, const std::string& phrase) {
  for (const ScreenLine& line : lines)
    if (auto found = FindPhrase(line, phrase)) return found;
  return std::nullopt;
}

std::string ScreenTextDump(const std::vector<ScreenLine>& lines) {
  std::string text;
  for (const ScreenLine& line : lines)
    text += "  [" + std::to_string(line.left) + "," + std::to_string(line.top) + "] " + line.text + "\n";
  return text;
}

}  // namespace testsupport
