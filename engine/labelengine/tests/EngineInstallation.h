// A temporary installation of the engine library for tests: a program folder with the
// library and OvnRoot.ini, a setup folder with the settings file and the printer model
// catalogue, and the host program that loads the library and drives its entry points.
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/ChildProcess.h"
#include "testsupport/PeerListener.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace enginetest {

using testsupport::ChildProcess;

inline int FreePort() { return testsupport::FreeLoopbackPort(); }

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A program folder with the library and OvnRoot.ini, and a setup folder with the settings
// file, the printer model catalogue and (made by the start) the stores.
struct Installation {
  explicit Installation(const std::string& setupFiles = "", const std::string& extraRoot = "") {
    port = FreePort();
    std::filesystem::create_directories(tmp / "program");
    std::filesystem::create_directories(tmp / "setup");
    std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "LabelEngine.so",
                                    tmp / "program" / "LabelEngine.so");
    tmp.Write("program/OvnRoot.ini",
              "[Orvane]\r\nSetupFiles=" + (setupFiles == "-" ? std::string() : (tmp / "setup").string()) +
                  "\r\nDllPath=" + testsupport::BinDir() + "\r\nIpServerPort=" + std::to_string(port) + "\r\n" + extraRoot);
    std::string settings = ReadFile(testsupport::SourceDir() + "/data/setup/Ovn.ini");
    Replace(settings, "LogFile=\r\n", "LogFile=print.log\r\n");
    Replace(settings, "LogStart=0", "LogStart=1");
    Replace(settings, "LogStop=0", "LogStop=1");
    tmp.Write("setup/Ovn.ini", settings);
    int status = -1;
    testsupport::RunCommand("/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                            "c.execute('create table Models(Name text)'); c.commit()\" " +
                                testsupport::ShellQuote((tmp / "setup" / "OvnPrinters.dta").string()),
                            &status);
    EXPECT_EQ(status, 0);
  }
  std::unique_ptr<ChildProcess> Host() {
    return std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/env", "LD_LIBRARY_PATH=" + testsupport::BinDir(), "XDG_DATA_HOME=" + DataHome().string(),
        testsupport::ProgramDir() + "/LabelEngineHost", (tmp / "program" / "LabelEngine.so").string()});
  }
  // The print server program, linked into the program folder and started from there.
  // With `traced` its trace lines (standard error) come among its output lines.
  std::unique_ptr<ChildProcess> PrintServer(bool traced = false) {
    const std::filesystem::path program = tmp / "program" / "OvnPrintServer";
    if (!std::filesystem::exists(program))
      std::filesystem::create_symlink(std::filesystem::path(testsupport::BinDir()) / "OvnPrintServer", program);
    std::vector<std::string> argv{"/usr/bin/env", "LD_LIBRARY_PATH=" + testsupport::BinDir(),
                                  "XDG_DATA_HOME=" + DataHome().string()};
    if (traced) argv.insert(argv.end(), {"OVN_TRACE=1", "/bin/sh", "-c", "exec \"$0\" 2>&1"});
    argv.push_back(program.string());
    return std::make_unique<ChildProcess>(argv);
  }
  // The user's data folder of the programs started here (the default label folder and
  // print file lie in its "orvane" folder).
  std::filesystem::path DataHome() const { return tmp / "data"; }
  // Writes a printer slot into the printer store (before the engine starts), as rows of
  // the store's table written by another program.
  void SetSlot(int slot, const std::string& driver, const std::string& port, const std::string& parameters = "") {
    int status = -1;
    testsupport::RunCommand(
        "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
        "c.execute('create table if not exists Printers(AppName, Number, KeyName, KeyValue)'); "
        "c.executemany('insert into Printers values (?,?,?,?)', [('Config', sys.argv[2], 'DriverName', sys.argv[3]), "
        "('Config', sys.argv[2], 'Port', sys.argv[4])] + ([('Config', sys.argv[2], 'DriverParam', sys.argv[5])] "
        "if sys.argv[5] else [])); c.commit()\" " +
            testsupport::ShellQuote((tmp / "setup" / "Ovn.dbc").string()) + " " + std::to_string(slot) + " " +
            testsupport::ShellQuote(driver) + " " + testsupport::ShellQuote(port) + " " +
            testsupport::ShellQuote(parameters),
        &status);
    EXPECT_EQ(status, 0);
  }
  // The engine loads its modules from a folder of this installation (links to the
  // built ones), whose OvnRoot.ini, the modules' own settings, ends with `moduleSettings`.
  void UseOwnModules(const std::string& moduleSettings) {
    namespace fs = std::filesystem;
    const fs::path bin = testsupport::BinDir(), modules = tmp / "modules";
    fs::create_directories(modules);
    for (const fs::directory_entry& e : fs::directory_iterator(bin))
      if (e.path().filename() != "OvnRoot.ini") fs::create_symlink(e.path(), modules / e.path().filename());
    const std::string built = fs::exists(bin / "OvnRoot.ini") ? ReadFile(bin / "OvnRoot.ini") : std::string();
    tmp.Write("modules/OvnRoot.ini", built + "\r\n" + moduleSettings);
    std::string root = ReadFile(tmp / "program" / "OvnRoot.ini");
    Replace(root, "DllPath=" + bin.string() + "\r\n", "DllPath=" + modules.string() + "\r\n");
    tmp.Write("program/OvnRoot.ini", root);
  }
  // Replaces a line of the settings file.
  void SetSetting(const std::string& from, const std::string& to) {
    std::string settings = ReadFile(tmp / "setup" / "Ovn.ini");
    Replace(settings, from, to);
    tmp.Write("setup/Ovn.ini", settings);
  }
  testsupport::TempFolder tmp;
  int port = 0;
};

// The lines until the answer to a command; callback lines in between are kept.
inline std::string Command(ChildProcess& host, const std::string& word, std::vector<std::string>* seen = nullptr) {
  host.WriteLine(word);
  for (;;) {
    auto line = host.ReadLine(std::chrono::seconds(30));
    if (!line) return "(none)";
    if (line->rfind(word + " ", 0) == 0) return *line;
    if (seen) seen->push_back(*line);
  }
}

}  // namespace enginetest
