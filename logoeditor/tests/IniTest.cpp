// The editor's ini access: long values grow the read, short buffers cut, and what it writes
// reads back in Python's configparser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "logoeditor/Ini.h"
#include "testsupport/TempFolder.h"

namespace {

using logo::CIni;

// One key of the file as Python's configparser reads it (keys are case-folded there);
// "<missing>" when it has no such key.
std::string PythonValue(const std::filesystem::path& file, const std::string& section, const std::string& key) {
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.read(sys.argv[1])\n"
      "print(c.get(sys.argv[2],sys.argv[3]) if c.has_option(sys.argv[2],sys.argv[3]) else '<missing>',end='')\n";
  int status = 0;
  std::string out = testsupport::RunCommand("python3 -c " + testsupport::ShellQuote(script) + " " +
                                                testsupport::ShellQuote(file.string()) + " " +
                                                testsupport::ShellQuote(section) + " " + testsupport::ShellQuote(key),
                                            &status);
  return status == 0 ? out : "<python failed>";
}

TEST(LogoIni, LongValuesAreReadWholeAfterGrowing) {
  testsupport::TempFolder dir;
  const std::string file = (dir / "LogoEditor.ini").string();
  struct Case {
    int length;
    int steps;  // 512 at first, then 1024: a value needs room for itself and one more
  } cases[] = {{510, 1}, {511, 2}, {600, 2}, {1022, 2}, {1023, 3}};
  CIni ini;
  ini.SetPathName(file.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string value(std::size_t(c.length), 'v');
    ASSERT_TRUE(ini.WriteString("LOGOEDITOR", "Long", value.c_str()));
    EXPECT_EQ(ini.GetString("LOGOEDITOR", "Long", nullptr), value);
    EXPECT_EQ(ini.LastReadSteps(), c.steps);
    EXPECT_EQ(PythonValue(file, "LOGOEDITOR", "long"), value);
  }
}

TEST(LogoIni, ShortBufferGetsATerminatedCut) {
  testsupport::TempFolder dir;
  const std::string file = (dir / "LogoEditor.ini").string();
  CIni ini;
  ini.SetPathName(file.c_str());
  const std::string value = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
  ASSERT_EQ(value.size(), 60u);
  ASSERT_TRUE(ini.WriteString("S", "K", value.c_str()));
  char buf[50];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(ini.GetString("S", "K", buf, sizeof buf, nullptr), 50u);
  EXPECT_EQ(std::string(buf), value.substr(0, 49));
  // a value that fits comes back whole with its own length
  char roomy[80];
  EXPECT_EQ(ini.GetString("S", "K", roomy, sizeof roomy, nullptr), 60u);
  EXPECT_EQ(std::string(roomy), value);
  // a missing key gives the default, no default gives an empty value
  EXPECT_EQ(ini.GetString("S", "Missing", roomy, sizeof roomy, "dflt"), 4u);
  EXPECT_STREQ(roomy, "dflt");
  EXPECT_EQ(ini.GetString("S", "Missing", roomy, sizeof roomy, nullptr), 0u);
  EXPECT_STREQ(roomy, "");
}

TEST(LogoIni, PathNameNullEmptiesAnExistingPathOnly) {
  CIni fresh;
  fresh.SetPathName(nullptr);
  EXPECT_FALSE(fresh.PathName().has_value());
  CIni named;
  named.SetPathName("/somewhere/LogoEditor.ini");
  named.SetPathName(nullptr);
  ASSERT_TRUE(named.PathName().has_value());
  EXPECT_EQ(*named.PathName(), "");
  // an empty path names no file: nothing is written anywhere, reads give the default
  EXPECT_FALSE(named.WriteString("S", "K", "v"));
  EXPECT_FALSE(fresh.WriteString("S", "K", "v"));
  EXPECT_EQ(named.GetString("S", "K", "dflt"), "dflt");
}

TEST(LogoIni, NullValueWritesTheKeyEmptyAndNullNamesWriteNothing) {
  testsupport::TempFolder dir;
  const auto file = dir / "LogoEditor.ini";
  CIni ini;
  ini.SetPathName(file.string().c_str());
  ASSERT_TRUE(ini.WriteString("LOGOEDITOR", "ZOOM", "300"));
  ASSERT_TRUE(ini.WriteString("LOGOEDITOR", "ZOOM", nullptr));
  EXPECT_EQ(PythonValue(file, "LOGOEDITOR", "zoom"), "");
  EXPECT_EQ(ini.GetString("LOGOEDITOR", "ZOOM", "gone"), "");
  EXPECT_FALSE(ini.WriteString(nullptr, "ZOOM", "1"));
  EXPECT_FALSE(ini.WriteString("LOGOEDITOR", nullptr, "1"));
  EXPECT_EQ(PythonValue(file, "LOGOEDITOR", "zoom"), "");
  // without a section or key the default comes back as it is
  EXPECT_EQ(ini.GetString(nullptr, "ZOOM", "dflt"), "dflt");
  EXPECT_EQ(ini.GetString("LOGOEDITOR", nullptr, nullptr), "");
}

}  // namespace
