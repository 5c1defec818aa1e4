// The drivers' screens take every word they show from their text files: a check over the
// screen sources (those that build widgets, the driver-side boxes and the caption tables)
// for string literals that read as captions or sentences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Comments and include lines go (as blanks, literals kept whole); the line count stays.
std::string WithoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false, lineComment = false, blockComment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\n') {
      lineComment = inString = false;
      out += c;
    } else if (lineComment) {
    } else if (blockComment) {
      if (c == '*' && next == '/') blockComment = false, ++i;
    } else if (inString) {
      out += c;
      if (c == '\\' && next != '\n') out += text[++i];
      else if (c == '"') inString = false;
    } else if (c == '/' && next == '/') {
      lineComment = true;
    } else if (c == '/' && next == '*') {
      blockComment = true;
      ++i;
    } else {
      if (c == '"') inString = !(i > 0 && text[i - 1] == '\'');
      out += c;
    }
  }
  static const std::regex include(R"((^|\n)[ \t]*#[ \t]*include[^\n]*)");
  return std::regex_replace(out, include, "$1");
}

// A literal that a user would read: two words ("Print Mode", "Cannot open port "), or one
// capitalised word ("Quit", "Error!"). Names of settings and objects ("ReadTagId",
// "DRIVERPARAMS", "nv") and what a trace line says are not words for the screen.
std::vector<std::string> LiteralWords(const std::string& source) {
  static const std::regex literal(R"re(u?"((?:[^"\\\n]|\\.)*)")re"), twoWords(R"([A-Za-z]{2,} [A-Za-z]{2,})"),
      oneWord(R"(&?[A-Z][a-z]{2,}[!.:?]*)");
  std::vector<std::string> found;
  std::istringstream lines(WithoutComments(source));
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // a trace line, or a port's job name
    if (line.find("Trace(") != std::string::npos || line.find("PortOpen") != std::string::npos) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
      const std::string text = (*it)[1];
      if (std::regex_search(text, twoWords) || std::regex_match(text, oneWord))
        found.push_back(std::to_string(number) + ": \"" + text + "\"");
    }
  }
  return found;
}

TEST(DriverScreenWords, TheCheckSeesLiteralWords) {
  const std::pair<const char*, bool> cases[] = {
      {R"(optimize_ = check("Optimize Variable Data", kOptimize);)", true},
      {R"(auto* quit = Add(new QPushButton(QStringLiteral("Quit"), this), kQuit);)", true},
      {R"(QMessageBox::critical(this, QStringLiteral("Error!"), text);)", true},
      {R"(message_(QStringLiteral("Cannot open port ") + port, caption, true);)", true},
      {R"(const char* names[] = {"Delimiter", "Format", "Command"};)", true},
      {R"(q.title = "Generic Windows Printer Driver Information";)", true},
      {R"(auto* c = Add(new QCheckBox(ZplText(IDS_ZPL_OPTIMIZE), this), kOptimize);)", false},
      {R"(: DriverDialog(owner, QStringLiteral("READTEST")),)", false},
      {R"({"ReadTagId", "0", 0, &ZplReadTestSettings::readTagId},)", false},
      {R"(text = QStringLiteral("nv");)", false},
      {R"(items << QStringLiteral("%1.%2").arg(i / 10).arg(i % 10);)", false},
      {R"(DriverTrace("DrvWindows: no screen to choose a printer on");)", false},
      {R"(PORT_RECORD* p = PortOpenDefault(port.c_str(), "Service", 1, nullptr, 0);)", false},
      {R"(// "Set clock in printer..." is hidden without a clock port)", false},
      {R"(#include "PrinterDrivers/drvzpl/ZplTexts.h")", false},
  };
  for (const auto& [line, literal] : cases) EXPECT_EQ(!LiteralWords(line).empty(), literal) << line;
}

// A screen source: it builds widgets, holds a driver's own box (its dialogs' loader) or a
// table of captions.
bool IsScreenSource(const fs::path& file, const std::string& text) {
  static const std::regex widgets(R"(#include <Q(?:Dialog|Widget|Label|CheckBox|ComboBox|PushButton|MessageBox|GroupBox|LineEdit|RadioButton|FormLayout|GridLayout|Application)>)");
  const std::string name = file.filename().string();
  return name.ends_with("DialogsLoad.cpp") || name.ends_with("Captions.cpp") || name.ends_with("OptionsForm.cpp") ||
         std::regex_search(text, widgets);
}

// Screens still to move to their driver's text file.
const std::set<std::string> kNotMovedYet = {
    "PrinterDrivers/drvautonics/RingCaptions.cpp", "PrinterDrivers/drvautonics/RingDialogs.cpp",
    "PrinterDrivers/drvautonics/RingEditors.cpp",  "PrinterDrivers/drvautonics/RingParamsPage.cpp",
};

TEST(DriverScreenWords, TheDriversScreensTakeTheirWordsFromTheirTextFiles) {
  const fs::path root = testsupport::SourceDir();
  std::vector<std::string> found;
  int screens = 0;
  for (auto it = fs::recursive_directory_iterator(root / "PrinterDrivers"); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string leaf = it->path().filename().string();
    if (it->is_directory() && (leaf == "tests" || leaf == "fuzz")) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string relative = fs::relative(it->path(), root).generic_string();
    if (!IsScreenSource(it->path(), text) || kNotMovedYet.contains(relative)) continue;
    ++screens;
    for (const std::string& f : LiteralWords(text)) found.push_back(relative + ":" + f);
  }
  EXPECT_GT(screens, 10);
  EXPECT_TRUE(found.empty()) << found.size() << " literal words on the drivers' screens:\n"
                             << testing::PrintToString(found);
}

// The files still waiting do hold words: once one is moved it leaves the list.
TEST(DriverScreenWords, TheScreensStillWaitingHoldWords) {
  for (const std::string& relative : kNotMovedYet) {
    std::ifstream in(fs::path(testsupport::SourceDir()) / relative, std::ios::binary);
    ASSERT_TRUE(in) << relative;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(LiteralWords(text).empty()) << relative << " takes its words from a file now: take it off the list";
  }
}

}  // namespace
