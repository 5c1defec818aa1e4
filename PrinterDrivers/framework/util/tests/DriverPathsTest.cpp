// Path members: joins that never cut a path into another file's name, and the writable
// folder check as an unprivileged user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PrinterDrivers/framework/util/DriverPaths.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

namespace {

using namespace drvutil;

TEST(DriverPaths, JoinPutsOneSeparatorAndRefusesWhatItWouldCut) {
  std::string out;
  struct {
    std::string folder, file, joined;
    bool ok;
  } cases[] = {
      {"/data/labels", "a.lbl", "/data/labels/a.lbl", true},
      {"/data/labels/", "a.lbl", "/data/labels/a.lbl", true},
      {"C:\\Labels\\", "a.lbl", "C:\\Labels\\a.lbl", true},
      {"", "a.lbl", "a.lbl", true},
      {std::string(260, 'f'), "a.lbl", "a.lbl", true},  // a folder that long is ignored
      {std::string(250, 'f'), "abcdefgh.lbl", "", false},
      {std::string(246, 'f'), "abcdefgh.lbl", std::string(246, 'f') + "/abcdefgh.lbl", true},  // 259
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinPathA(out, c.folder, c.file), c.ok) << c.folder.size();
    EXPECT_EQ(out, c.joined) << c.folder.size();
  }
}

TEST(DriverPaths, AbsolutePaths) {
  std::string path = "a.lbl";
  EXPECT_TRUE(MakePathAbsoluteA(path, "/data"));
  EXPECT_EQ(path, "/data/a.lbl");
  for (const char* absolute : {"/x/a.lbl", "C:\\x\\a.lbl", "\\\\server\\share\\a.lbl"}) {
    path = absolute;
    EXPECT_TRUE(MakePathAbsoluteA(path, "/data"));
    EXPECT_EQ(path, absolute);
  }
  path = std::string(200, 'n');
  EXPECT_FALSE(MakePathAbsoluteA(path, std::string(100, 'd')));
  EXPECT_EQ(path, std::string(200, 'n'));  // left as it was, not cut
}

TEST(DriverPaths, PartsAndExtensions) {
  std::string name, folder;
  SplitPathA(name, folder, "C:\\Labels\\ship.lbl");
  EXPECT_EQ(name, "ship.lbl");
  EXPECT_EQ(folder, "C:\\Labels");
  SplitPathA(name, folder, "/data/Labels/ship.v2.lbl");
  EXPECT_EQ(name, "ship.v2.lbl");
  EXPECT_EQ(folder, "/data/Labels");
  SplitPathA(name, folder, "C:ship.lbl");
  EXPECT_EQ(name, "ship.lbl");
  EXPECT_EQ(folder, "");
  EXPECT_EQ(FileNamePartA("D:x.lbl"), "x.lbl");
  EXPECT_EQ(FileNamePartA("d:x.lbl"), "d:x.lbl");  // only an upper-case drive letter

  std::string path = "/data/ship";
  AddDefaultExtensionA(path, "lbl");
  EXPECT_EQ(path, "/data/ship.lbl");
  AddDefaultExtensionA(path, ".bak");
  EXPECT_EQ(path, "/data/ship.lbl");
  path = "/data.v1/ship";
  SetExtensionA(path, "prn");
  EXPECT_EQ(path, "/data.v1/ship.prn");  // a dot in the folder is not the extension
  SetExtensionA(path, "zpl");
  EXPECT_EQ(path, "/data.v1/ship.zpl");
}

TEST(DriverPaths, CreationTimeOfAFile) {
  testsupport::TempFolder tmp;
  const auto file = tmp / "t.txt";
  std::ofstream(file) << "x";
  SYSTEMTIME t{};
  EXPECT_EQ(GetFileCreationTime(file.c_str(), &t), 1);
  EXPECT_GE(t.wYear, 2020);
  EXPECT_GE(t.wMonth, 1);
  EXPECT_LE(t.wMonth, 12);
  t.wYear = 7;
  EXPECT_EQ(GetFileCreationTime((tmp / "none").c_str(), &t), 0);
  EXPECT_EQ(t.wYear, 0);
}

TEST(DriverPaths, FolderWritableForAnUnprivilegedUser) {
  testsupport::TempFolder tmp;
  const auto open = tmp / "open";
  const auto closed = tmp / "closed";
  std::filesystem::create_directories(open);
  std::filesystem::create_directories(closed);
  testsupport::OpenToEveryone(tmp.path());
  testsupport::OpenToEveryone(open);
  std::filesystem::permissions(closed, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  std::ofstream(tmp / "file") << "x";
  EXPECT_EQ(IsFolderWritable(closed.c_str()), 1);  // as root here
  const int answers = testsupport::AsUnprivileged([&] {
    return IsFolderWritable(closed.c_str()) * 1 + IsFolderWritable(open.c_str()) * 2 +
           IsFolderWritable((tmp / "file").c_str()) * 4;
  });
  EXPECT_EQ(answers, 2);
  EXPECT_TRUE(std::filesystem::is_empty(closed));  // the check leaves nothing behind
  EXPECT_TRUE(std::filesystem::is_empty(open));
}

}  // namespace
