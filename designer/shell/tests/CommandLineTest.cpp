// The command line as one table, each row in its single-string form and as an argument
// vector, both giving one result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "designer/shell/CommandLine.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"

namespace {

using designer::CommandLineSwitches;

struct Row {
  std::string line;                   // the single-string form
  std::vector<std::string> argv;      // the same as a shell hands it over (empty: string form only)
  std::function<void(const CommandLineSwitches&)> check;
};

std::string U8(const std::u16string& s) { return plat::Utf16ToUtf8(s); }

CommandLineSwitches FromArgv(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"OVN"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return designer::ParseArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, TableInBothForms) {
  testsupport::TempFolder tmp;
  const std::string setup = (tmp / "setup").string();
  const std::string label = (tmp / "labels" / "a b" / "x.lbld").string();
  const std::vector<Row> rows = {
      {"-W" + setup + " \"" + label + "\" -M", {"-W" + setup, label, "-M"},
       [&](const CommandLineSwitches& s) {
         EXPECT_EQ(U8(s.setupFolder), setup);
         EXPECT_EQ(U8(s.labelFile), label);
         EXPECT_TRUE(s.maximise);
         EXPECT_FALSE(s.minimise);
       }},
      {"-W\"/tmp/a b\"", {},
       [](const CommandLineSwitches& s) {
         EXPECT_EQ(U8(s.setupFolder), "\"/tmp/a");
         EXPECT_EQ(U8(s.labelFile), "b\"");
       }},
      {"-w64", {"-w64"},
       [](const CommandLineSwitches& s) {
         EXPECT_TRUE(s.w64);
         EXPECT_TRUE(s.setupFolder.empty());
         EXPECT_FALSE(s.remoteStart);
       }},
      {"-W64", {"-W64"}, [](const CommandLineSwitches& s) { EXPECT_TRUE(s.w64 && s.setupFolder.empty()); }},
      {"-c", {"-c"},
       [](const CommandLineSwitches& s) {
         EXPECT_TRUE(s.presets);
         EXPECT_EQ(s.firstPreset + s.secondPreset, 2);
         EXPECT_EQ(s.presetE + s.presetO, 0);
       }},
      {"-ce", {"-ce"},
       [](const CommandLineSwitches& s) {
         EXPECT_TRUE(s.presets);
         EXPECT_EQ(s.presetE, 1);
         EXPECT_EQ(s.firstPreset, 0);
       }},
      {"-CO", {"-CO"}, [](const CommandLineSwitches& s) { EXPECT_EQ(s.presetO, 1); }},
      {"-#AB", {"-#AB"},
       [](const CommandLineSwitches& s) {
         EXPECT_EQ(U8(s.instancePrefix), "AB");
         EXPECT_TRUE(s.refusedPrefix.empty());
       }},
      {"-#a/b", {"-#a/b"},
       [](const CommandLineSwitches& s) {
         EXPECT_TRUE(s.instancePrefix.empty());
         EXPECT_EQ(U8(s.refusedPrefix), "a/b");
       }},
      {"-#" + std::string(100, 'p'), {"-#" + std::string(100, 'p')},
       [](const CommandLineSwitches& s) {
         EXPECT_TRUE(s.instancePrefix.empty());
         EXPECT_EQ(s.refusedPrefix.size(), 100u);
       }},
      {"-#" + std::string(99, 'p'), {"-#" + std::string(99, 'p')},
       [](const CommandLineSwitches& s) { EXPECT_EQ(s.instancePrefix.size(), 99u); }},
      {"first.lbld second.lbld", {"first.lbld", "second.lbld"},
       [](const CommandLineSwitches& s) { EXPECT_EQ(U8(s.labelFile), "second.lbld"); }},
      {"-I -M", {"-I", "-M"}, [](const CommandLineSwitches& s) { EXPECT_TRUE(s.minimise && s.maximise); }},
      {"-& -Z -spc", {"-&", "-Z", "-spc"},
       [](const CommandLineSwitches& s) { EXPECT_TRUE(s.remoteStart && s.printerConfigOnly); }},
      {"-q -x", {"-q", "-x"},
       [](const CommandLineSwitches& s) {
         EXPECT_FALSE(s.remoteStart || s.minimise || s.maximise || s.presets || s.w64);
         EXPECT_TRUE(s.labelFile.empty());
       }},
      {"", {},
       [](const CommandLineSwitches& s) {
         EXPECT_FALSE(s.remoteStart || s.w64 || s.printerConfigOnly || s.minimise || s.maximise || s.presets);
         EXPECT_TRUE(s.instancePrefix.empty() && s.setupFolder.empty() && s.labelFile.empty());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    row.check(designer::ParseCommandLine(plat::Utf8ToUtf16(row.line)));
    if (!row.argv.empty() || row.line.empty()) row.check(FromArgv(row.argv));
  }
}

TEST(CommandLine, AQuotedPathKeepsItsBackslashes) {
  const auto s = designer::ParseCommandLine(u"\"C:\\Labels\\a b\\x.lbld\"");
  EXPECT_EQ(U8(s.labelFile), "C:\\Labels\\a b\\x.lbld");
}

}  // namespace
