#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/files/LabelPassword.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/trace/Trace.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"
#include "testsupport/TestPaths.h"

namespace {

// A driver with a configuration block of its own: answers its length, fills a buffer with
// it, and records what it is given back.
class ConfigDriver : public testsupport::TestDriver {
 public:
  ConfigDriver() {
    for (int i = 0; i < 300; ++i) config.push_back(static_cast<std::uint8_t>(i * 7 + 1));
  }
  int PrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) override {
    calls.emplace_back(subCode, parameter);
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer);
    switch (subCode) {
      case subcode::ExtraDataSize:
        return int(config.size());
      case subcode::ExtraDataSave:
        std::memcpy(bytes, config.data(), config.size());
        return 1;
      case subcode::ExtraLabelData:
        loaded.assign(bytes ? bytes : config.data(), bytes ? bytes + parameter : config.data());
        loadedWithBuffer = bytes != nullptr;
        ++loads;
        return 1;
      default:
        return testsupport::TestDriver::PrinterFunction(buffer, subCode, parameter);
    }
  }
  std::vector<std::uint8_t> config, loaded;
  bool loadedWithBuffer = false;
  int loads = 0;
};

struct FileFixture {
  FileFixture() { fix.label->SetDriver(&driver); }
  std::u16string Path(const std::string& name) const { return plat::WideFromPath(dir / name); }
  int Save(const std::string& name, int unicode) {
    return fix.label->FileIO().SaveLabelToFile(Path(name).c_str(), unicode);
  }
  labeltest::LabelFixture fix;
  ConfigDriver driver;
  testsupport::TempFolder dir;
};

std::string Reader(const std::filesystem::path& file) {
  int status = -1;
  std::string out = testsupport::RunCommand("/usr/bin/python3 " + OVN_TEST_SOURCE_DIR + "/label_file_reader.py " +
                                                testsupport::ShellQuote(file.string()),
                                            &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

int Open(labeltest::LabelFixture& into, const std::u16string& path, int accept, int* unicode = nullptr) {
  int u = -1;
  int r = into.label->FileIO().OpenLabel(path.c_str(), u, nullptr, accept);
  if (unicode) *unicode = u;
  return r;
}

}  // namespace

TEST(LabelFileIO, FormsByExtensionAndEmptyLabelLayout) {
  struct Case {
    const char* name;
    int unicode;
    const char* magic;
    int major, minor, encoding;
  } cases[] = {{"a.lbl", 1, "LAB0", 5, 10, 0}, {"b.LBL", 0, "LAB0", 5, 10, 0}, {"c.lblu", 1, "LABU", 6, 0, 3},
               {"d.lbtu", 0, "LAB0", 5, 10, 0}};
  for (const Case& c : cases) {
    FileFixture f;
    ASSERT_EQ(f.Save(c.name, c.unicode), 0) << c.name;
    std::string bytes = testsupport::ReadAll(f.dir / c.name);
    ASSERT_EQ(bytes.size(), std::size_t(142 + 201 + 300 + 565)) << c.name;
    EXPECT_EQ(bytes.substr(0, 4), c.magic);
    EXPECT_EQ(bytes[42], c.major);
    EXPECT_EQ(bytes[43], c.minor);
    EXPECT_EQ(bytes[93], c.encoding);
    std::string want = std::string("magic ") + c.magic + " version " + std::to_string(c.major) + " " +
                       std::to_string(c.minor) + " encoding " + std::to_string(c.encoding) + " records 1\n";
    std::string got = Reader(f.dir / c.name);
    EXPECT_EQ(got.substr(0, want.size()), want);
    EXPECT_NE(got.find("closing 99 end 1208 flag 1 LabelServer LabelData\n"), std::string::npos) << got;
    EXPECT_NE(got.find("length 1208 end 1208\n"), std::string::npos) << got;
  }
}

TEST(LabelFileIO, FieldsLongNamesTextsAndConfigurationRoundTrip) {
  FileFixture f;
  f.fix.Text(u"Short");
  f.fix.Text(u"FourteenBytes!");
  f.fix.Text(u"A name of more than fourteen bytes");
  f.fix.label->FieldList().FldGetFirstField()->Record().box = RECT{-20, 30, 400, 120};
  tagLABEL_FILE_SETTINGS& s = f.fix.label->Data().file;
  std::u16string extra = u"~JS\u00e9\u4e2d";
  std::copy(extra.begin(), extra.end(), f.fix.label->Extra().extraDataToSend);
  std::copy_n(u"Stock", 5, s.dbConnection);
  std::copy_n(u"ZPL", 3, f.fix.label->Record().printerName);
  labelpassword::Set(f.fix.label->Extra(), u"Geheim");
  ASSERT_EQ(f.Save("fields.lblu", 1), 0);
  // The closing record (the fourth) holds the password's hash at 132, never the password.
  const std::string bytes = testsupport::ReadAll(f.dir / "fields.lblu");
  EXPECT_EQ(std::uint8_t(bytes.at(142 + 3 * 201 + 132)), labelpassword::kHashMark);
  EXPECT_EQ(bytes.find("Geheim"), std::string::npos);

  std::string got = Reader(f.dir / "fields.lblu");
  EXPECT_NE(got.find("driver ZPL"), std::string::npos) << got;
  EXPECT_NE(got.find("'~JS\u00e9\u4e2d' 'Stock'"), std::string::npos) << got;
  EXPECT_NE(got.find("field 1 name Short data"), std::string::npos) << got;
  EXPECT_NE(got.find("box (-20, 30, 400, 120)"), std::string::npos) << got;
  EXPECT_NE(got.find("field 1 name FourteenBytes! data"), std::string::npos) << got;
  EXPECT_NE(got.find("field 1 name A name of more than fourteen bytes data"), std::string::npos) << got;

  FileFixture g;
  EXPECT_EQ(Open(g.fix, f.Path("fields.lblu"), 0), -6);  // no printer configuration for the driver
  int unicode = -1;
  ASSERT_EQ(Open(g.fix, f.Path("fields.lblu"), 1, &unicode), 1);
  EXPECT_EQ(unicode, 1);
  CFieldList& list = g.fix.label->FieldList();
  std::vector<std::u16string> names;
  for (CField* x = list.FldGetFirstField(); x; x = list.FldGetNextField(x)) names.push_back(x->Record().name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Short", u"FourteenBytes!", u"A name of more than fourteen bytes"}));
  EXPECT_EQ(list.FldGetFirstField()->Record().box.left, -20);
  EXPECT_EQ(std::u16string(g.fix.label->Data().extra.extraDataToSend), extra);
  EXPECT_EQ(std::u16string(g.fix.label->Data().file.dbConnection), u"Stock");
  EXPECT_EQ(labelpassword::Check(g.fix.label->Extra(), u"Geheim"), 1);
  EXPECT_EQ(labelpassword::Check(g.fix.label->Extra(), u"geheim"), 0);
  EXPECT_TRUE(g.driver.loadedWithBuffer);
  EXPECT_EQ(g.driver.loaded, f.driver.config);
  EXPECT_EQ(std::u16string(g.fix.label->GetLabelFileName()), f.Path("fields.lblu"));

  char driver[9] = {};
  std::uint8_t number = 9;
  EXPECT_EQ(CFileIO::GetDriverNameAndConfigIndexFromLabelFile(f.Path("fields.lblu").c_str(), driver, &number), 1);
  EXPECT_STREQ(driver, "ZPL");
  EXPECT_EQ(number, 0);
}

TEST(LabelFileIO, DamagedFilesAreRefused) {
  FileFixture f;
  ASSERT_EQ(f.Save("good.lbl", 0), 0);
  std::string good = testsupport::ReadAll(f.dir / "good.lbl");
  f.dir.Write("short.lbl", good.substr(0, 100));
  f.dir.Write("empty.lbl", "");
  f.dir.Write("magic.lbl", "LABX" + good.substr(4));
  f.dir.Write("table.lbl", good.substr(0, 200));
  FileFixture g;
  EXPECT_EQ(Open(g.fix, f.Path("missing.lbl"), 1), -1);
  EXPECT_EQ(Open(g.fix, f.Path("short.lbl"), 1), -2);
  EXPECT_EQ(Open(g.fix, f.Path("empty.lbl"), 1), -2);
  EXPECT_EQ(Open(g.fix, f.Path("magic.lbl"), 1), -3);
  EXPECT_EQ(Open(g.fix, f.Path("table.lbl"), 1), -2);
  int unicode = -1;
  EXPECT_EQ(Open(g.fix, f.Path("good.lbl"), 1, &unicode), 1);
  EXPECT_EQ(unicode, 0);
}

// A file refused after its header (cut inside the field table, or holding a field of a kind
// without a class) leaves the label that is open as it was.
TEST(LabelFileIO, ARefusedFileLeavesTheOpenLabelAsItWas) {
  FileFixture f;
  f.fix.Text(u"Old");
  f.fix.label->Record().width = 777;
  ASSERT_EQ(f.Save("open.lbl", 0), 0);
  FileFixture other;
  other.fix.Text(u"New1");
  other.fix.Text(u"New2");
  other.fix.label->Record().width = 999;
  ASSERT_EQ(other.Save("other.lbl", 0), 0);
  const std::string whole = testsupport::ReadAll(other.dir / "other.lbl");
  std::string unknownKind = whole;
  unknownKind[142 + 201] = 15;  // the second field becomes a kind without a class here
  unknownKind[142 + 201 + 1] = 0;
  struct Case {
    const char* name;
    std::string bytes;
    int want;
  } cases[] = {{"cut-in-table.lbl", whole.substr(0, 142 + 201 + 100), labelfile::kShortFile},
               {"cut-after-first-record.lbl", whole.substr(0, 142 + 201), labelfile::kShortFile},
               // the last field's text lost its end: it would open without it
               {"cut-in-field-data.lbl", whole.substr(0, whole.size() - 3), labelfile::kShortFile},
               {"unknown-kind.lbl", unknownKind, labelfile::kUnknownFieldKinds}};
  for (const Case& c : cases) {
    other.dir.Write(c.name, c.bytes);
    FileFixture g;
    ASSERT_EQ(Open(g.fix, f.Path("open.lbl"), 1), labelfile::kLoaded);
    EXPECT_EQ(Open(g.fix, other.Path(c.name), 1), c.want) << c.name;
    ASSERT_EQ(g.fix.label->FieldList().GetCount(), 1u) << c.name;
    EXPECT_EQ(std::u16string(g.fix.label->FieldList().FldGetFirstField()->Record().name), u"Old") << c.name;
    EXPECT_EQ(g.fix.label->Record().width, 777) << c.name;
    EXPECT_EQ(std::u16string(g.fix.label->GetLabelFileName()), f.Path("open.lbl")) << c.name;
  }
}

// A file cut short inside a field's text is refused, and the user is told why.
TEST(LabelFileIO, AFileCutShortSaysWhatIsMissing) {
  FileFixture f;
  f.fix.Text(u"First line\r\nSecond line\r\nThird line");
  ASSERT_EQ(f.Save("cut.lblu", 1), 0);
  const std::string whole = testsupport::ReadAll(f.dir / "cut.lblu");
  f.dir.Write("cut.lblu", whole.substr(0, whole.size() - 5));
  std::string lines;
  plat::SetTraceSink([&](std::string_view line) { lines += std::string(line) + "\n"; });
  plat::EnableTrace(true);
  FileFixture g;
  EXPECT_EQ(Open(g.fix, f.Path("cut.lblu"), 1), labelfile::kShortFile);
  plat::EnableTrace(false);
  plat::SetTraceSink(nullptr);
  EXPECT_NE(lines.find("cut.lblu was not opened: it is cut short: the name of field 1 lies beyond its end."),
            std::string::npos)
      << lines;
  EXPECT_EQ(g.fix.label->FieldList().GetCount(), 0u);
}

TEST(LabelFileIO, UnknownRecordTypeIsSkippedAndTheRestLoads) {
  FileFixture f;
  f.fix.Text(u"First");
  f.fix.Text(u"Second");
  ASSERT_EQ(f.Save("skip.lbl", 0), 0);
  std::string bytes = testsupport::ReadAll(f.dir / "skip.lbl");
  bytes[142] = 77;  // the first record's type has no field class
  f.dir.Write("skip.lbl", bytes);
  FileFixture g;
  ASSERT_EQ(Open(g.fix, f.Path("skip.lbl"), 1), 1);
  ASSERT_EQ(g.fix.label->FieldList().GetCount(), 1u);
  EXPECT_EQ(std::u16string(g.fix.label->FieldList().FldGetFirstField()->Record().name), u"Second");
}

TEST(LabelFileIO, ConfigurationAndTextBlockEdges) {
  FileFixture f;
  std::copy_n(u"Texts", 5, f.fix.label->Data().extra.extraDataToSend);
  ASSERT_EQ(f.Save("t.lbl", 0), 0);
  std::string bytes = testsupport::ReadAll(f.dir / "t.lbl");
  const auto at = plat::Le32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 129);
  struct Case {
    std::uint32_t length;
    const char16_t* want;
  } cases[] = {{3, u""}, {9, u"Texts"}, {8, u"Text"}, {100000, u"Texts"}};
  for (const Case& c : cases) {
    std::string edited = bytes;
    plat::PutLe32(reinterpret_cast<std::uint8_t*>(edited.data()) + at, c.length);
    edited[78] = edited[79] = 0;  // without the marker the driver keeps its defaults
    f.dir.Write("e.lbl", edited);
    FileFixture g;
    ASSERT_EQ(Open(g.fix, f.Path("e.lbl"), 1), 1);
    EXPECT_EQ(std::u16string(g.fix.label->Data().extra.extraDataToSend), c.want) << c.length;
    EXPECT_FALSE(g.driver.loadedWithBuffer);
    EXPECT_EQ(g.driver.loads, 1);
  }
}

TEST(LabelFileIO, WithoutPrinterConfigurationOnlyAnAcceptedLoadGoesOn) {
  FileFixture f;
  std::copy_n(u"SOABAR", 6, f.fix.label->Record().printerName);
  ASSERT_EQ(f.Save("old.lbl", 0), 0);
  std::string bytes = testsupport::ReadAll(f.dir / "old.lbl");
  EXPECT_EQ(bytes.substr(30, 7), std::string("SOABAR\0", 7));
  FileFixture g;
  EXPECT_EQ(Open(g.fix, f.Path("old.lbl"), 0), -6);
  // accepted without a printer configuration: the label takes no driver name
  EXPECT_EQ(Open(g.fix, f.Path("old.lbl"), 1), 1);
}

TEST(LabelFileIO, FailedSavesLeaveThePreviousFileWhole) {
  FileFixture f;
  f.fix.Text(u"Kept");
  ASSERT_EQ(f.Save("keep.lbl", 0), 0);
  const std::string before = testsupport::ReadAll(f.dir / "keep.lbl");

  // a field whose writer fails ends the save before anything reaches the disk
  struct FailingField : testsupport::TestTextField {
    using testsupport::TestTextField::TestTextField;
    int SaveInFile_LongData_DbName_OtherFieldNames(void*, void*, int, long*) override { return 0; }
  };
  f.fix.label->AddFieldEx(new FailingField(f.fix.label.get(), u"Bad", u""), 0, 0);
  EXPECT_EQ(f.Save("keep.lbl", 0), -12);
  EXPECT_EQ(testsupport::ReadAll(f.dir / "keep.lbl"), before);

  // a folder the user cannot write to, with an earlier file in it
  FileFixture g;
  namespace fs = std::filesystem;
  fs::create_directory(g.dir / "ro");
  const std::u16string target = g.Path("ro/x.lbl");
  ASSERT_EQ(g.fix.label->FileIO().SaveLabelToFile(target.c_str(), 0), 0);
  const std::string old = testsupport::ReadAll(g.dir / "ro/x.lbl");
  testsupport::OpenToEveryone(g.dir.path());
  fs::permissions(g.dir / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
  g.fix.Text(u"New");
  const int refused =
      testsupport::AsUnprivileged([&] { return g.fix.label->FileIO().SaveLabelToFile(target.c_str(), 0) < 0; });
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(testsupport::ReadAll(g.dir / "ro/x.lbl"), old);
  EXPECT_LT(g.fix.label->FileIO().SaveLabelToFile(g.Path("nofolder/x.lbl").c_str(), 0), 0);
  fs::permissions(g.dir / "ro", fs::perms::owner_all);
}

// The saving side of the next test: saves a changed label again and again until killed.
TEST(LabelFileIO, SaveKilledHalfWay_ChildSide) {
  const char* path = std::getenv("ORVANE_TEST_BINARY_SAVE_FILE");
  if (!path) return;  // only as the child of the test below
  FileFixture f;
  for (int i = 0; i < 20; ++i) f.fix.Text(u"Field" + std::u16string(1, char16_t(u'A' + i)));
  for (int n = 1; n <= 2000; ++n) {
    f.fix.label->Record().width = static_cast<std::uint16_t>(1000 + n);
    if (f.fix.label->FileIO().SaveLabelToFile(plat::WideFromPath(path).c_str(), 0) != 0) break;
    std::printf("SAVED %d\n", n);
    std::fflush(stdout);
  }
}

TEST(LabelFileIO, SaveKilledHalfWayLeavesAWholeFile) {
  FileFixture f;
  const std::filesystem::path file = f.dir / "killed.lbl";
  ::setenv("ORVANE_TEST_BINARY_SAVE_FILE", file.c_str(), 1);
  int saved = 0;
  {
    testsupport::ChildProcess child({std::filesystem::read_symlink("/proc/self/exe").string(),
                                     "--gtest_filter=LabelFileIO.SaveKilledHalfWay_ChildSide"});
    ::unsetenv("ORVANE_TEST_BINARY_SAVE_FILE");
    ASSERT_TRUE(child.Started());
    while (saved < 20) {
      auto line = child.ReadUntil("SAVED ");
      ASSERT_TRUE(line);
      saved = std::atoi(line->c_str() + 6);
    }
  }  // killed here, in the middle of whatever save runs
  FileFixture g;
  ASSERT_EQ(Open(g.fix, f.Path("killed.lbl"), 1), 1);
  EXPECT_EQ(g.fix.label->FieldList().GetCount(), 20u);
  const int width = g.fix.label->Record().width;
  EXPECT_GE(width, 1000 + saved);
  EXPECT_LE(width, 1000 + saved + 1);
  Reader(file);
}

TEST(LabelFileIO, TheSqliteFormIsAWorkspaceSetting) {
  for (int on : {0, 1}) {
    CWorkspace ws;
    ws.sqliteLabelFiles = on;
    CLabel label(nullptr, nullptr, &ws, nullptr);
    EXPECT_EQ(label.IsSqliteLabelFiles(), on);
  }
}
