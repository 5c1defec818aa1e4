// An installation of the AsciiSrv program as a user has it: a program folder with the
// program, CmdLink, the language file and the root file, a set-up folder with the program
// settings and the set-up file, a data folder and a label folder with "Box.lblu".
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace asciitest {

struct AsciiInstallation {
  testsupport::TempFolder tmp;
  std::filesystem::path prog = tmp / "prog", setup = tmp / "setup", in = tmp / "in", labels = tmp / "labels";

  AsciiInstallation() {
    namespace fs = std::filesystem;
    for (const auto& d : {prog, setup, in, labels}) fs::create_directories(d);
    const fs::path bin = testsupport::BinDir();
    fs::copy_file(bin / "AsciiSrv", prog / "AsciiSrv");
    fs::copy_file(bin / "CmdLink.so", prog / "CmdLink.so");
    fs::copy_file(testsupport::SourcePath("data/lang/DqzEng.lng"), prog / "DqzEng.lng");
    std::ofstream(prog / "DqMaster.ini") << "[Orvane]\nSetupFiles=" << setup.string() << "\n";
    WriteOptions("DoNotStartOVN=1\n");
    std::ofstream(labels / "Box.lblu") << "label";
    WriteSetup(Orders());
  }

  // The program settings: the data file deleted once printed, with these lines added.
  void WriteOptions(const std::string& lines) const {
    std::ofstream(setup / "asciisrv.ini") << "[Options]\nDeleteFileAfterPrint=1\nDataFileDir=" << setup.string() << "\n"
                                          << lines;
  }

  // Records of "Item;Code;Count" from "*.txt" in the data folder on the label "Box", two
  // copies of each label a record counts.
  asciisrv::ServerSetup Orders() const {
    asciisrv::ServerSetup s;
    s.file.dataDir = W(in);
    s.file.dataFile = u"*.txt";
    s.file.labelDir = W(labels);
    s.file.labelName = u"Box";
    s.file.labelCopies = 2;
    s.file.fields = {asciisrv::FieldSetup{u"Item"}, asciisrv::FieldSetup{u"Code"},
                     asciisrv::FieldSetup{u"Count", asciisrv::FieldKind::NoLabels}};
    s.file.dataFieldCount = 3;
    return s;
  }

  void WriteSetup(asciisrv::ServerSetup s) const {
    EXPECT_TRUE(asciisrv::WriteSetupFile(s, nullptr, W(setup / "asciisrv.dqz")));
  }

  // Runs the program to its end (bounded by timeout(1)) without a display, or with the
  // offscreen one and so its main window; what it said.
  std::string Run(const std::string& args, int* status, bool offscreen = false) const {
    const std::string display = offscreen ? "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                          : "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    return testsupport::RunCommand(display + "timeout -k 10 120 " +
                                       testsupport::ShellQuote((prog / "AsciiSrv").string()) + " " + args + " 2>&1",
                                   status);
  }
};

}  // namespace asciitest
