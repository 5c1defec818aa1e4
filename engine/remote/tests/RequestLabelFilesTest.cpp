// Label file requests on a temporary label folder with real label files, in process and
// over the command pipe with the Python client.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/remote/tests/RequestTest.h"
#include "testsupport/RuntimeFolder.h"

namespace {

namespace fs = std::filesystem;
using remotetest::RemoteFixture;
using remotetest::Request;
using remotetest::RequestStep;

std::string ReadAll(const fs::path& p) { return plat::ReadFileBytes(p).value_or("<missing>"); }

// A real label file of the fixture's label under that name in the label folder.
fs::path SaveRealLabel(RemoteFixture& f, const std::string& name) {
  const fs::path file = f.tmp / "labels" / name;
  EXPECT_EQ(f.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
  return file;
}

TEST(RequestLabelFiles, CreateOverThePipeThenTheSameNameExists) {
  testsupport::RuntimeFolder runtime;
  RemoteFixture f(false);
  RegisterLabelCreator();
  ASSERT_TRUE(remotetest::OpenPrinterStore(f, u"DRVTEST"));
  ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
  const fs::path socket = runtime.Sockets() / f.ep.PipeName();
  int status = -1;
  std::string out = remotetest::RunPipeClient(
      socket, {RequestStep("CREATELABEL new.lblu 0 \"\" 0 1000 500 1 1 0 0 0 0"), RequestStep("GETLABELNAME")},
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, remotetest::Hex(std::string("1\0", 2)) + "\n" + remotetest::Hex(std::string("new.lblu\0", 9)) + "\n");
  CLabel* made = f.ep.MyLabel();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Record().width, 1000);
  EXPECT_EQ(made->Record().height, 500);
  EXPECT_EQ(std::u16string(made->Record().printerName), u"DRVTEST");
  EXPECT_EQ(f.workspace.createdLabel, 1);
  // saved, the same request finds the file and leaves it as it is
  const fs::path file = f.tmp / "labels" / "new.lblu";
  ASSERT_EQ(made->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
  const std::string before = ReadAll(file);
  out = remotetest::RunPipeClient(socket, {RequestStep("CREATELABEL new.lblu 0 \"\" 0 1000 500 1 1 0 0 0 0")},
                                  &status);
  EXPECT_EQ(out, remotetest::Hex(std::string("2\0", 2)) + "\n");
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_EQ(f.ep.MyLabel(), made);
  f.ep.CloseNamedPipe();
}

TEST(RequestLabelFiles, CreateRefusesNamesOutsideAndDriversNotInstalled) {
  RemoteFixture f(false);
  RegisterLabelCreator();
  ASSERT_TRUE(remotetest::OpenPrinterStore(f, u"DRVTEST"));
  fs::create_directories(f.tmp / "elsewhere");
  fs::create_symlink(f.tmp / "elsewhere", f.tmp / "labels" / "out");
  for (const char* text : {"CREATELABEL ../x.lblu 0 \"\" 0 100 100 1 1 0 0 0 0",
                           "CREATELABEL out/x.lblu 0 \"\" 0 100 100 1 1 0 0 0 0",
                           "CREATELABEL /tmp/x.lblu 0 \"\" 0 100 100 1 1 0 0 0 0",
                           "CREATELABEL x.lblu 0 ../../bin/evil 0 100 100 1 1 0 0 0 0",
                           "CREATELABEL x.lblu 0 OTHERDRV 0 100 100 1 1 0 0 0 0"}) {
    auto r = Request(f.ep, text);
    EXPECT_EQ(r.result, 1) << text;
    EXPECT_EQ(r.reply, "0") << text;
    EXPECT_EQ(f.ep.MyLabel(), nullptr) << text;
  }
  // an installed driver by name
  EXPECT_EQ(Request(f.ep, "CREATELABEL x.lblu 0 drvtest 5 100 100 1 1 0 0 0 0").reply, "1");
  EXPECT_NE(f.ep.MyLabel(), nullptr);
  // a second one replaces the first
  EXPECT_EQ(Request(f.ep, "CREATELABEL y.lblu 1 \"\" 0 100 100 1 1 0 0 0 0").reply, "1");
  EXPECT_EQ(std::u16string(f.ep.MyLabel()->GetLabelFileName()),
            plat::WideFromPath(fs::canonical(f.tmp / "labels") / "y.lblu"));
}

TEST(RequestLabelFiles, DeleteStaysInTheFolderAndSparesOpenFiles) {
  RemoteFixture f;
  const fs::path inside = SaveRealLabel(f, "x.lblu");
  fs::create_directories(f.tmp / "elsewhere");
  const fs::path outside = f.tmp / "elsewhere" / "x.lblu";
  fs::copy_file(inside, outside);
  fs::create_symlink(f.tmp / "elsewhere", f.tmp / "labels" / "out");
  fs::create_symlink(outside, f.tmp / "labels" / "link.lblu");
  for (const char* text : {"DELETELABEL ../x.lblu", "DELETELABEL ..\\x.lblu", "DELETELABEL out/x.lblu",
                           "DELETELABEL link.lblu", "DELETELABEL nothere.lblu", "DELETELABEL"}) {
    auto r = Request(f.ep, text);
    EXPECT_EQ(r.result, 1) << text;
    EXPECT_EQ(r.reply, "0") << text;
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(inside));
  EXPECT_TRUE(fs::is_symlink(f.tmp / "labels" / "link.lblu"));
  // another process holding it open keeps it
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const std::string path = inside.string();
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    int fd = open(path.c_str(), O_RDONLY);
    char ch = fd >= 0 ? '1' : '0';
    (void)!write(ready[1], &ch, 1);
    (void)!read(release[0], &ch, 1);
    _exit(0);
  }
  char ch = 0;
  ASSERT_EQ(read(ready[0], &ch, 1), 1);
  EXPECT_EQ(ch, '1');
  EXPECT_EQ(Request(f.ep, "DELETELABEL x.lblu").reply, "0");
  EXPECT_TRUE(fs::exists(inside));
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  waitpid(holder, &status, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
  EXPECT_EQ(Request(f.ep, "DELETELABEL \"x.lblu\"").reply, "1");
  EXPECT_FALSE(fs::exists(inside));
}

// Requests that write, rename or delete act on label files only: another file the label
// folder holds (settings, data, a link named like a label to one) is never touched.
TEST(RequestLabelFiles, OnlyLabelFilesAreDeletedRenamedOrWritten) {
  RemoteFixture f;
  const fs::path labels = f.tmp / "labels";
  for (const char* name : {"Ovn.ini", "notes.txt", "noext", "x.lblu.bak"}) std::ofstream(labels / name) << "keep";
  fs::create_symlink(labels / "Ovn.ini", labels / "settings.lblu");
  const fs::path main = SaveRealLabel(f, "main.lblu");
  f.label->SetLabelFileName(plat::WideFromPath(main).c_str());
  struct Case {
    const char* request;
    const char* reply;
  } cases[] = {
      {"DELETELABEL Ovn.ini", "0"},        {"DELETELABEL notes.txt", "0"},
      {"DELETELABEL noext", "0"},          {"DELETELABEL x.lblu.bak", "0"},
      {"DELETELABEL settings.lblu", "0"},  {"RENAMELABEL main.lblu notes.txt", "0"},
      {"RENAMELABEL main.lblu plain", "0"}, {"SAVELABELWAIT 1 Ovn.ini", "0"},
      {"CREATELABEL Ovn.ini 1 \"\" 0 100 100 1 1 0 0 0 0", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Request(f.ep, c.request).reply, c.reply) << c.request;
  for (const char* name : {"Ovn.ini", "notes.txt", "noext", "x.lblu.bak"}) EXPECT_EQ(ReadAll(labels / name), "keep") << name;
  EXPECT_TRUE(fs::is_symlink(labels / "settings.lblu"));
  EXPECT_TRUE(fs::exists(main));
  EXPECT_FALSE(fs::exists(labels / "plain"));
  // a label file and a template still go
  fs::copy_file(main, labels / "form.LBTU");
  EXPECT_EQ(Request(f.ep, "DELETELABEL form.LBTU").reply, "1");
  EXPECT_FALSE(fs::exists(labels / "form.LBTU"));
}

TEST(RequestLabelFiles, RenameMovesTheFileFirstAndNeverOverwrites) {
  RemoteFixture f;
  const fs::path main = SaveRealLabel(f, "main.lblu");
  const fs::path other = SaveRealLabel(f, "other.lblu");
  f.label->SetLabelFileName(plat::WideFromPath(main).c_str());
  const std::u16string name = f.label->GetLabelFileName();
  EXPECT_EQ(Request(f.ep, "RENAMELABEL other.lblu new.lblu").reply, "0");
  EXPECT_EQ(Request(f.ep, "RENAMELABEL main.lblu MAIN.LBLU").reply, "0");
  EXPECT_EQ(Request(f.ep, "RENAMELABEL main.lblu other.lblu").reply, "0");
  EXPECT_EQ(Request(f.ep, "RENAMELABEL main.lblu ../new.lblu").reply, "0");
  EXPECT_EQ(std::u16string(f.label->GetLabelFileName()), name);
  EXPECT_TRUE(fs::exists(main));
  const std::string otherBytes = ReadAll(other);
  EXPECT_EQ(Request(f.ep, "RENAMELABEL Main.lblu renamed.lblu").reply, "1");
  EXPECT_FALSE(fs::exists(main));
  EXPECT_TRUE(fs::exists(f.tmp / "labels" / "renamed.lblu"));
  EXPECT_EQ(ReadAll(other), otherBytes);
  EXPECT_EQ(plat::PathFromWide(f.label->GetLabelFileName()).filename(), "renamed.lblu");
  EXPECT_EQ(f.label->IsLabelModified(), 1);
}

// The name part after the last separator of either kind: stored Windows paths keep backslashes.
TEST(RequestLabelFiles, TheLabelNameIsThePartAfterTheLastSeparator) {
  struct Case {
    const char16_t* file;
    const char* name;
  };
  const Case cases[] = {
      {u"/labels/main.lblu", "main.lblu"},
      {u"C:\\Labels\\Box.lbl", "Box.lbl"},
      {u"C:\\Labels/sub\\mixed.lblu", "mixed.lblu"},
      {u"plain.lblu", "plain.lblu"},
      {u"C:plain.lbl", "C:plain.lbl"},
      {u"/labels/", ""},
  };
  RemoteFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.label->SetLabelFileName(c.file);
    EXPECT_EQ(Request(f.ep, "GETLABELNAME").reply, c.name);
  }
}

TEST(RequestLabelFiles, TheListHoldsLabelFilesInTheirOwnCase) {
  RemoteFixture f;
  for (const char* n : {"A.LBLU", "b.lbl", "c.lbld", "d.txt"}) std::ofstream(f.tmp / "labels" / n) << "x";
  auto r = Request(f.ep, "GETLABELFILES");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.block, std::string("A.LBLU\0\0", 8));
  f.workspace.sqliteLabelFiles = 1;
  EXPECT_EQ(Request(f.ep, "GETLABELFILES").block, std::string("A.LBLU\0c.lbld\0\0", 15));
  fs::remove_all(f.tmp / "labels");
  EXPECT_EQ(Request(f.ep, "GETLABELFILES").result, 0);
  EXPECT_EQ(Request(f.ep, "GETLABELDIR").reply, (f.tmp / "labels").string());
}

TEST(RequestLabelFiles, DriverAndIndexOfALabelFileInTheFolder) {
  RemoteFixture f;
  SaveRealLabel(f, "drv.lblu");
  auto r = Request(f.ep, "GETDRIVERANDINDEX drv.lblu");
  EXPECT_EQ(r.reply.substr(0, 1), "1");
  EXPECT_EQ(Request(f.ep, "GETDRIVERANDINDEX ../drv.lblu").reply, "0 0");
}

TEST(RequestLabelFiles, PropertiesByNumberShareTheirSettings) {
  RemoteFixture f;
  f.label->Record().flags = kLabelContinuous | kLabelDoubleSided;
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 27 30").reply, "1");
  EXPECT_EQ(f.label->Extra().gap, 30);
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 48 31").reply, "1");
  EXPECT_EQ(f.label->Extra().gap, 31);
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 23 0").reply, "1");
  EXPECT_EQ(f.label->Record().flags, kLabelDoubleSided);
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 21 511").reply, "1");
  EXPECT_EQ(f.label->Record().speed, 255);
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 3 1200").reply, "1");
  EXPECT_EQ(f.label->Record().width, 1200);
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 2 5").reply, "0");
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 3 x").reply, "0");
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 1 NODRIVER").reply, "0");
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "SETLABELPROP 3 10").reply, "0");
}

TEST(RequestLabelFiles, OpenAndSaveStayInTheFolder) {
  RemoteFixture f;
  EXPECT_EQ(Request(f.ep, "LABEL a.lblu").reply, "1");
  EXPECT_EQ(Request(f.ep, "LABELF ../a.lblu").reply, "0");
  ASSERT_EQ(f.services.loaded.size(), 1u);
  EXPECT_EQ(f.services.loadModes[0], 0);
  EXPECT_EQ(Request(f.ep, "SAVELABELWAIT 1 s.lblu").reply, "1");
  EXPECT_EQ(Request(f.ep, "SAVELABELWAIT 1 ../s.lblu").reply, "0");
  ASSERT_EQ(f.services.saved.size(), 1u);
  EXPECT_EQ(f.services.saved[0].filename(), "s.lblu");
  EXPECT_EQ(f.services.savedFlags[0], 1);
}

}  // namespace
