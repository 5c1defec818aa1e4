// A temporary installation of the designer: a program folder with the root file, the
// language file and an English help page for every topic of the help table, and a setup folder with the shipped settings file and the databases of a
// new setup. The start-up runs in the test's own process over it, without a window.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "designer/shell/DesignerStartup.h"
#include "designer/shell/HelpTopics.h"
#include "designer/shell/NewSetupStores.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace designertest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Installation {
  Installation() {
    fs::create_directories(program());
    fs::create_directories(setup());
    fs::create_symlink(fs::path(testsupport::BinDir()) / "OvnEng.lng", program() / "OvnEng.lng");
    WriteRoot("[Orvane]\r\nSetupFiles=" + setup().string() + "\r\n");
    std::string settings = ReadFile(testsupport::SourceDir() + "/data/setup/Ovn.ini");
    Replace(settings, "LogFile=\r\n", "LogFile=" + (tmp / "print.log").string() + "\r\n");
    Replace(settings, "LogStart=0", "LogStart=1");
    Replace(settings, "LogStop=0", "LogStop=1");
    // inches, whatever the locale of the machine the tests run on
    Replace(settings, "[VIEW]\r\n", "[VIEW]\r\nMetric=0\r\n");
    tmp.Write("setup/Ovn.ini", settings);
    EXPECT_TRUE(designer::MakeNewSetupStores(setup()));
    tmp.Write("program/help/ENG/index.html", "<html></html>");
    for (const designer::HelpContext& c : designer::HelpContexts())
      tmp.Write("program/help/ENG/" + std::to_string(c.topic) + ".html", "<html></html>");
  }
  fs::path program() const { return tmp / "program"; }
  fs::path setup() const { return tmp / "setup"; }
  void WriteRoot(const std::string& text) const { tmp.Write("program/OvnRoot.ini", text); }
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  void SetSetting(const std::string& from, const std::string& to) const {
    std::string settings = ReadFile(setup() / "Ovn.ini");
    Replace(settings, from, to);
    tmp.Write("setup/Ovn.ini", settings);
  }

  // A start-up state over this installation; messages are recorded and answered OK.
  std::unique_ptr<designer::DesignerStartup> State(const std::u16string& commandLine = u"") const {
    auto s = std::make_unique<designer::DesignerStartup>();
    s->executable = program() / "OVN";
    s->commandLine = commandLine;
    s->message = [](const designer::TaskMessage& m) {
      return m.buttons == designer::kButtonsYesNo ? designer::kResultYes : designer::kResultOk;
    };
    return s;
  }

  testsupport::TempFolder tmp;
};

// A value read by Python's configparser (keys as written, no interpolation).
inline std::string IniValue(const fs::path& file, const std::string& section, const std::string& key) {
  int status = -1;
  std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys; c=configparser.RawConfigParser(strict=False); "
      "c.optionxform=str; c.read(sys.argv[1], encoding='utf-8'); print(c.get(sys.argv[2], sys.argv[3], "
      "fallback='<none>'))\" " +
          testsupport::ShellQuote(file.string()) + " " + testsupport::ShellQuote(section) + " " +
          testsupport::ShellQuote(key),
      &status);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return status == 0 ? out : "<error>";
}

// What the sqlite3 command-line tool prints for a statement.
inline std::string Sqlite(const fs::path& db, const std::string& statement) {
  int status = -1;
  std::string out = testsupport::RunCommand(
      "sqlite3 " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(statement), &status);
  return status == 0 ? out : "<error>";
}

}  // namespace designertest
