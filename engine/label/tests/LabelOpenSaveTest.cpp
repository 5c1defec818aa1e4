// Opening and saving SQLite label files from a label, against real files and the recording
// fake driver with 300 bytes of its own data: the stored printer configuration (read with
// jq), the label block and fields reopened in a fresh process, the version table, the
// refused overwrite of a released version, and saves that must not lose what was there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelconfig/LabelPropTable.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "testsupport/BlocksLeft.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"
#include "testsupport/label/TestFields.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExtraBytes = 300;
constexpr int kSlot = 2;
constexpr const char* kReopenVariable = "ORVANE_TEST_REOPEN_FILE";

std::vector<unsigned char> DriverBytes() {
  std::vector<unsigned char> b(kExtraBytes);
  for (int i = 0; i < kExtraBytes; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
  return b;
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A workspace with SQLite label files on and printer slot 2 for the fake driver "LFAKE",
// and a label bound to that driver. The driver answers a speed range of 1-10 and keeps
// 300 bytes of its own data (sub-codes 210 to 212).
struct FileLabel {
  explicit FileLabel(int enable = 0, int manual = 0, int maxVersions = 20, CAppIf* app = nullptr)
      : sf({{kSlot, u"LFAKE"}}) {
    sf.ws.sqliteLabelFiles = 1;
    tagINIFILE_SETUPDATA& s = sf.setup.Data();
    s.EnableLabelVersions = enable;
    s.ManualLabelVersions = manual;
    s.MaxLabelVersions = maxVersions;
    s.AutoSaveInterval = 0;
    const std::u16string folder = labeltest::W(sf.tmp.path().string());
    std::copy(folder.begin(), folder.end(), s.LabelDirectory);
    testsupport::RegisterTestFieldTypes();
    b = std::make_unique<labeltest::BoundLabel>(&sf.ws, &sf.setup, app);
    b->Install("LFAKE.d32");
    EXPECT_EQ(b->host.printer.LoadLabelDriver(u"LFAKE", nullptr), 1);
    auto& sink = labeltest::BoundLabel::sink();
    sink.Answer(subcode::SpeedSteps, (10 << 8) | 1);
    sink.Answer(subcode::ExtraDataSize, kExtraBytes);
    sink.OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_GetPrinterName) return std::nullopt;
      if (call.subCode == subcode::ExtraDataSave && args[0]) {  // a block of the size it answered to 210
        const auto bytes = DriverBytes();
        std::memcpy(FromPrnWord<unsigned char>(args[0]), bytes.data(), bytes.size());
        return PrnWord(1);
      }
      if (call.subCode == subcode::ExtraLabelData && args[0]) {
        const auto* p = FromPrnWord<unsigned char>(args[0]);
        received.assign(p, p + kExtraBytes);
        return PrnWord(1);
      }
      return std::nullopt;
    });
    L().Data().printerIndex = kSlot;
    L().Record().printerNumber = kSlot;
  }
  CLabel& L() { return *b->label; }
  testsupport::TestTextField* Text(const std::u16string& name, const std::u16string& content) {
    auto* f = new testsupport::TestTextField(&L(), name, u"", content);
    L().AddFieldEx(f, 0, 0);
    return f;
  }
  fs::path Path(const std::string& name) const { return sf.tmp.path() / name; }
  std::u16string WPath(const std::string& name) const { return labeltest::W(Path(name).string()); }
  std::string Cipher(const std::string& name, const std::string& sql) {
    std::string out = sqltest::Sqlcipher(Path(name), plat::Utf16ToUtf8(sf.ws.Get_SQLite_LabelPassword()), sql);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  labeltest::SetupFolder sf;
  std::unique_ptr<labeltest::BoundLabel> b;
  std::vector<unsigned char> received;
};

// The label every test saves: a label block of its own and two fields.
void Fill(FileLabel& f) {
  CLabel& l = f.L();
  l.Record().width = 1000;
  l.Record().height = 600;
  l.Record().speed = 5;
  l.Record().leftMargin = -12;
  l.Extra().cutAfterNo = 3;
  l.SetLabelPropText(labelprop::kPrinterName, u"LFAKE");
  f.Text(u"Article", u"Box of 12");
  f.Text(u"Price", u"4,95 \u20ac");
}

// The configuration of slot 2 carries the characters JSON must escape; both processes of
// the fresh-process test configure it alike.
void ConfigureSlot(FileLabel& f) {
  clsPrinterConfig* slot = f.sf.Slot(kSlot);
  slot->SetPrinterDescription(u"Shelf \"A\" \\ 1/2\tfront");
  slot->SetDriverParameters(u"dpi=203");
}

}  // namespace

TEST(LabelOpenSave, JsonEscapesEveryCharacterJsonForbidsRaw) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},         {"a\"b", "a\\\"b"},       {"a\\b", "a\\\\b"},       {"a/b", "a\\/b"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"}, {"\x01\x1f", "\\u0001\\u001f"}, {"\xc3\xa9", "\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(CLabel::EscapeStringToJson(c.in), c.out) << c.in;
}

TEST(LabelOpenSave, PrinterConfigurationNeedsAllTenMembers) {
  clsPrinterConfig c;
  c.SetDriverName(u"L\"Odd\\/Name");
  c.SetPrinterDescription(u"Tab\there \"quoted\" back\\slash / slash");
  c.SetPort(u"/dev/usb/lp0");
  c.SetPortType(3);
  c.SetCharTable(200);
  c.SetProducerId(17);
  c.SetProducerIdLetter(u'Q');
  const std::u16string json = CLabel::PrinterConfigJson(c);
  auto back = CLabel::PrinterConfigFromJson(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->DriverName(), c.DriverName());
  EXPECT_EQ(back->Description(), c.Description());
  EXPECT_EQ(back->Port(), c.Port());
  EXPECT_EQ(back->GetPortType(), 3);
  EXPECT_EQ(back->GetCharTable(), 200);
  EXPECT_EQ(back->GetProducerId(), 17);
  EXPECT_EQ(back->GetProducerIdLetter(), u'Q');
  const char* keys[] = {"ModelNickName", "PrinterDescription", "DriverName", "DriverParam", "Port",
                        "PortType",      "ProducerId",         "ProducerName", "ProducerIdLetter", "CharTable"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    std::string text = plat::Utf16ToUtf8(json);
    const std::string quoted = std::string("\"") + key + "\":";
    const std::size_t at = text.find(quoted);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, quoted.size() - 1, std::string("\"X") + key + "\"");
    EXPECT_FALSE(CLabel::PrinterConfigFromJson(plat::Utf8ToUtf16(text)));
  }
  EXPECT_FALSE(CLabel::PrinterConfigFromJson(u"{\"ModelNickName\":"));
  EXPECT_FALSE(CLabel::PrinterConfigFromJson(u"[]"));
  EXPECT_FALSE(CLabel::PrinterConfigFromJson(u""));
}

// The reopening side of the next test, in a process of its own: it opens the file named by
// the environment and prints the texts of the label and the bytes the driver received.
TEST(LabelOpenSave, ReopenedInAFreshProcess_ChildSide) {
  const char* path = std::getenv(kReopenVariable);
  if (!path) return;  // only as the child of the test below
  FileLabel f;
  ConfigureSlot(f);
  ASSERT_EQ(f.L().RawOpenLabelFile(labeltest::W(path).c_str()), 1);
  std::printf("FORMAT:%s\n", Hex(f.L().LabelFormatText(2)).c_str());
  std::printf("FIELDS:%s\n", Hex(f.L().LabelFieldsText(2, 1)).c_str());
  std::printf("DRIVER:%s\n", Hex(std::string(f.received.begin(), f.received.end())).c_str());
  std::fflush(stdout);
}

TEST(LabelOpenSave, SavedFileReopensInAFreshProcessWithTheSameTextsAndDriverData) {
  FileLabel f;
  ASSERT_TRUE(f.sf.opened);
  ConfigureSlot(f);
  Fill(f);
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(f.WPath("Shelf.lbld").c_str()), 1);

  EXPECT_EQ(f.Cipher("Shelf.lbld", "SELECT COUNT(*) FROM VERSIONS;"), "1");
  EXPECT_EQ(f.Cipher("Shelf.lbld", "SELECT COUNT(*) FROM LABEL WHERE LABELPROPERTY = 'PSPEED' AND "
                                   "LABELVALUE = '50.000000';"),
            "1");
  const std::string json = f.Cipher("Shelf.lbld", "SELECT VALUE FROM VARIOUS WHERE PROPERTY = 'PRINTERCONFIG';");
  const fs::path jsonFile = f.Path("config.json");
  std::ofstream(jsonFile) << json;
  const std::string jq = "jq -c -r " + testsupport::ShellQuote("keys_unsorted, .PrinterDescription, .DriverName") +
                         " " + testsupport::ShellQuote(jsonFile.string());
  EXPECT_EQ(testsupport::RunCommand(jq),
            "[\"ModelNickName\",\"PrinterDescription\",\"DriverName\",\"DriverParam\",\"Port\",\"PortType\","
            "\"ProducerId\",\"ProducerName\",\"ProducerIdLetter\",\"CharTable\"]\n"
            "Shelf \"A\" \\ 1/2\tfront\nLFAKE\n");

  const std::string format = f.L().LabelFormatText(2);
  const std::string fields = f.L().LabelFieldsText(2, 1);
  ASSERT_NE(fields.find("FIELD(EXTRADATA)"), std::string::npos);
  ::setenv(kReopenVariable, f.Path("Shelf.lbld").c_str(), 1);
  testsupport::ChildProcess child({fs::read_symlink("/proc/self/exe").string(),
                                   "--gtest_filter=LabelOpenSave.ReopenedInAFreshProcess_ChildSide"});
  ::unsetenv(kReopenVariable);
  ASSERT_TRUE(child.Started());
  std::optional<std::string> formatLine, fieldsLine, driverLine;
  std::string all;  // the child's whole output, shown when something is missing
  while (auto line = child.ReadLine()) {
    all += *line + "\n";
    if (line->rfind("FORMAT:", 0) == 0) formatLine = line;
    if (line->rfind("FIELDS:", 0) == 0) fieldsLine = line;
    if (line->rfind("DRIVER:", 0) == 0) driverLine = line;
  }
  EXPECT_EQ(child.Wait(), 0) << all;
  ASSERT_TRUE(formatLine && fieldsLine && driverLine) << all;
  EXPECT_EQ(formatLine->substr(7), Hex(format));
  EXPECT_EQ(fieldsLine->substr(7), Hex(fields));
  const auto bytes = DriverBytes();
  EXPECT_EQ(driverLine->substr(7), Hex(std::string(bytes.begin(), bytes.end())));
}

TEST(LabelOpenSave, PrinterOfTheFileMatchedOrRefused) {
  const testsupport::TempFolder kept;  // outlives the folder the file is saved in
  std::u16string path;
  {
    FileLabel f;
    Fill(f);
    path = f.WPath("Match.lbld");
    ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
    fs::copy_file(f.Path("Match.lbld"), kept.path() / "match.lbld", fs::copy_options::overwrite_existing);
  }
  const fs::path copy = kept.path() / "match.lbld";
  {
    FileLabel g;  // the same printer configured: matched
    ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(labeltest::W(copy.string()).c_str()), 1);
    EXPECT_EQ(g.L().GetMatchedPrinter(), kSlot);
    ASSERT_TRUE(g.L().FilePrinterConfig());
    EXPECT_EQ(g.L().FilePrinterConfig()->DriverName(), u"LFAKE");
  }
  {
    FileLabel g;  // another driver configured and the user declines
    g.sf.Slot(kSlot)->SetDriverName(u"LOTHER");
    g.b->guiAnswers[guiif::kSelectPrinterForLabel] = 1;
    g.b->guiAnswers[guiif::kConfirmPrinterForLabel] = 0;
    const int before = int(g.L().FieldList().GetCount());
    EXPECT_EQ(g.L().SQLite_MainOpenLabelFile(labeltest::W(copy.string()).c_str()), 0);
    EXPECT_EQ(int(g.L().FieldList().GetCount()), before);
  }
  fs::remove(copy);
}

// A driver that names itself otherwise than its file ("ELTRON" from DrvEpl.d32): the label
// names its printer by the file, as the configuration does, and opens again on that printer
// with a host that would refuse any other choice.
TEST(LabelOpenSave, ALabelOfADriverWithItsOwnNameFindsItsPrinterAgain) {
  const testsupport::TempFolder kept;
  const auto ownName = [] {
    auto& sink = labeltest::BoundLabel::sink();
    sink.Reset();
    sink.OnCall([](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::PrinterName && args[0]) {
        std::strcpy(FromPrnWord<char>(args[0]), "ELTRON");
        return PrnWord(6);
      }
      return labeltest::BoundLabel::DefaultAnswer(call, args);
    });
  };
  const fs::path copy = kept.path() / "own-name.lbld";
  {
    FileLabel f;
    ownName();
    Fill(f);
    // a new label takes the loaded driver's name
    f.L().Record().printerName[0] = 0;
    f.L().NewLabelPrinterEx(nullptr, f.L().Record(), nullptr, nullptr);
    ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(f.WPath("Own.lbld").c_str()), 1);
    fs::copy_file(f.Path("Own.lbld"), copy, fs::copy_options::overwrite_existing);
  }
  FileLabel g;
  ownName();
  g.b->guiAnswers[guiif::kSelectPrinterForLabel] = -1;
  ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(labeltest::W(copy.string()).c_str()), 1);
  EXPECT_EQ(g.L().Data().printerIndex, kSlot);
  char16_t name[64] = {};
  g.L().GetPrinterName(name, subcode::PrinterName, 0);
  EXPECT_EQ(std::u16string(name), u"LFAKE");
  fs::remove(copy);
}

namespace {

enum Mode { kNone, kAutomatic, kManual };
const char* ModeName(Mode m) { return m == kNone ? "none" : m == kAutomatic ? "automatic" : "manual"; }

}  // namespace

TEST(LabelOpenSave, VersionTable) {
  constexpr int kMax = 3;
  struct Case {
    Mode mode;
    int modified;
    int versions;  // in the file before the save
    int released;  // -1 none, else the version released
    int openNewest;  // the label was opened at the newest version (else as the settings choose)
    int result;
    int after;       // versions afterwards
    int lowest;      // lowest physical version afterwards
  };
  const Case cases[] = {
      {kNone, 0, 2, -1, 0, 1, 2, 0},       // overwrite the newest
      {kNone, 1, 2, 1, 0, 1, 3, 0},        // the newest is released: a new one
      {kAutomatic, 0, 2, -1, 0, 1, 2, 0},  // not modified: overwrite
      {kAutomatic, 1, 2, -1, 0, 1, 3, 0},  // modified: a new one
      {kAutomatic, 1, 3, -1, 0, 1, 3, 1},  // at the limit: the oldest goes
      {kAutomatic, 1, 3, 0, 0, 1, 3, 0},   // the oldest is released: the next oldest goes
      {kAutomatic, 1, 3, 2, 0, 1, 3, 1},   // released last: the oldest goes, the release stays
      {kManual, 0, 3, 2, 0, 1, 4, 0},      // released newest: a new one, no limit
      {kManual, 0, 3, 0, 0, 0, 3, 0},      // opened at the released older one: refused
      {kManual, 1, 3, 0, 1, 1, 3, 0},      // opened at the newest: overwritten
  };
  const testsupport::TempFolder kept;  // outlives the folders the files are built in
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ModeName(c.mode)) + " case " + std::to_string(n++));
    const std::string name = "v" + std::to_string(n) + ".lbld";
    std::u16string path;
    {
      // Build the file: every save of a modified label in automatic mode adds a version.
      FileLabel f(1, 0, 100);
      Fill(f);
      path = f.WPath(name);
      for (int v = 0; v < c.versions; ++v) {
        f.L().SetLabelModified(1);
        ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
        if (v == c.released) {
          ASSERT_EQ(f.L().DbFileIO().OpenLabelFile(path.c_str(), 0, 0), 1);
          ASSERT_EQ(f.L().DbFileIO().MakeNewRelease(u"checked"), 1);
          f.L().DbFileIO().CloseLabelFile();
        }
      }
      ASSERT_EQ(f.Cipher(name, "SELECT COUNT(*) FROM VERSIONS;"), std::to_string(c.versions));
      fs::copy_file(f.Path(name), kept.path() / name, fs::copy_options::overwrite_existing);
    }
    const fs::path file = kept.path() / name;
    FileLabel g(c.mode != kNone, c.mode == kManual, kMax);
    if (c.openNewest) g.sf.setup.Data().ManualLabelVersions = 0;
    const std::u16string wfile = labeltest::W(file.string());
    ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(wfile.c_str()), 1);
    g.sf.setup.Data().ManualLabelVersions = c.mode == kManual;
    g.L().SetLabelModified(c.modified);
    const std::string before = Bytes(file);
    g.b->errors.clear();
    EXPECT_EQ(g.L().SQLite_MainSaveLabelFile(wfile.c_str()), c.result);
    auto cipher = [&](const std::string& sql) {
      std::string out = sqltest::Sqlcipher(file, plat::Utf16ToUtf8(g.sf.ws.Get_SQLite_LabelPassword()), sql);
      while (!out.empty() && out.back() == '\n') out.pop_back();
      return out;
    };
    EXPECT_EQ(cipher("SELECT COUNT(*) FROM VERSIONS;"), std::to_string(c.after));
    EXPECT_EQ(cipher("SELECT MIN(LABELVERSION) FROM VERSIONS;"), std::to_string(c.lowest));
    if (c.released >= 0) {
      EXPECT_EQ(cipher("SELECT COUNT(*) FROM VERSIONS WHERE RELEASETIME <> '';"), "1");
    }
    if (!c.result) {
      EXPECT_EQ(Bytes(file), before);
      EXPECT_EQ(g.b->errors.size(), 1u);
    }
    // Every version left still opens.
    FileLabel h(0, 0, kMax);
    EXPECT_EQ(h.L().SQLite_MainOpenLabelFile(wfile.c_str()), 1);
    fs::remove(file);
  }
}

// Fields saved for the first time take their row's AUTOID as their first save id, in the
// file and in the label, whichever way the save writes the version (a new file, the newest
// overwritten, a new version); fields saved before keep theirs, and driver data has none.
TEST(LabelOpenSave, FirstSaveIdsAreTheRowsOfTheFieldsNewInTheSave) {
  FileLabel f(1, 0, 100);
  Fill(f);
  const std::string name = "Ids.lbld";
  const std::u16string path = f.WPath(name);
  auto rows = [&] {
    return f.Cipher(name, "SELECT group_concat(LABELVERSION || ':' || NAME || ':' || (ORGAUTOID = AUTOID) || ':' || "
                          "(ORGAUTOID = 0), ' ') FROM (SELECT * FROM FIELDS WHERE TYPE <> 'EXTRADATA' ORDER BY AUTOID);");
  };
  auto idsOf = [&](int version) {
    std::vector<int> ids;
    for (CField* field = f.L().FieldList().FldGetFirstField(); field; field = f.L().FieldList().FldGetNextField(field))
      ids.push_back(field->GetFirstSaveId());
    std::string wanted;
    for (int id : ids) wanted += (wanted.empty() ? "" : " ") + std::to_string(id);
    EXPECT_EQ(f.Cipher(name, "SELECT group_concat(ORGAUTOID, ' ') FROM (SELECT * FROM FIELDS WHERE TYPE <> "
                             "'EXTRADATA' AND LABELVERSION = " + std::to_string(version) + " ORDER BY AUTOID);"),
              wanted);
    return ids;
  };
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);  // a new file
  EXPECT_EQ(rows(), "0:\"Article\":1:0 0:\"Price\":1:0");
  EXPECT_EQ(f.Cipher(name, "SELECT group_concat(ORGAUTOID) FROM FIELDS WHERE TYPE = 'EXTRADATA';"), "0");
  const std::vector<int> first = idsOf(0);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_GT(first[0], 0);
  EXPECT_GT(first[1], first[0]);

  f.Text(u"Weight", u"1 kg");
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);  // not modified: the newest overwritten
  EXPECT_EQ(rows(), "0:\"Article\":0:0 0:\"Price\":0:0 0:\"Weight\":1:0");
  const std::vector<int> second = idsOf(0);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0], first[0]);
  EXPECT_EQ(second[1], first[1]);
  EXPECT_GT(second[2], first[1]);

  f.Text(u"Origin", u"Here");
  f.L().SetLabelModified(1);
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);  // modified, automatic versions: a new one
  EXPECT_EQ(f.Cipher(name, "SELECT COUNT(*) FROM VERSIONS;"), "2");
  EXPECT_EQ(rows(), "0:\"Article\":0:0 0:\"Price\":0:0 0:\"Weight\":1:0 1:\"Article\":0:0 1:\"Price\":0:0 "
                    "1:\"Weight\":0:0 1:\"Origin\":1:0");
  const std::vector<int> third = idsOf(1);
  ASSERT_EQ(third.size(), 4u);
  EXPECT_EQ(std::vector<int>(third.begin(), third.begin() + 3), second);
  EXPECT_GT(third[3], second[2]);
}

// Which version opens when one of four is released: with manual versioning the user is
// asked, except in operator mode; without it the newest opens.
TEST(LabelOpenSave, VersionChoiceOnOpen) {
  const testsupport::TempFolder kept;  // outlives the folder the file is saved in
  const fs::path copy = kept.path() / "choice.lbld";
  {
    FileLabel f(1, 0, 100);
    Fill(f);
    const std::u16string path = f.WPath("Choice.lbld");
    for (int v = 0; v < 4; ++v) {
      f.L().Record().width = static_cast<std::uint16_t>(1000 + v);
      f.L().SetLabelModified(1);
      ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
      if (v == 1) {
        ASSERT_EQ(f.L().DbFileIO().OpenLabelFile(path.c_str(), 0, 0), 1);
        ASSERT_EQ(f.L().DbFileIO().MakeNewRelease(u"checked"), 1);
        f.L().DbFileIO().CloseLabelFile();
      }
    }
    fs::copy_file(f.Path("Choice.lbld"), copy, fs::copy_options::overwrite_existing);
  }
  struct Case {
    const char* what;
    int manual, operatorMode, answer;
    int opened;
    int questions;
  } cases[] = {
      {"operator mode: the released one, no question", 1, 1, 6, 1, 0},
      {"asked, yes: the newest", 1, 0, 6, 3, 1},
      {"asked, no: the released one", 1, 0, 7, 1, 1},
      {"manual versioning off: the newest", 0, 0, 7, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::RecordingHost host;
    host.Answer(57, c.operatorMode);
    host.Answer(appif::kAskYesNo, c.answer);
    CAppIf app(nullptr, nullptr, testsupport::RecordingHost::Function(), host.UserValue());
    FileLabel g(1, c.manual, 100, &app);
    ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(labeltest::W(copy.string()).c_str()), 1);
    EXPECT_EQ(g.L().GetOpenedVersion(), c.opened);
    EXPECT_EQ(g.L().Record().width, 1000 + c.opened);
    const auto codes = host.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), appif::kAskYesNo), c.questions);
  }
  fs::remove(copy);
}

TEST(LabelOpenSave, NothingIsLostWhenASaveFails) {
  FileLabel f(1, 0, 20);
  Fill(f);
  const std::u16string path = f.WPath("Keep.lbld");
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
  f.L().SetLabelModified(1);
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
  // A write of the next save fails half-way (its field rows may not repeat the names of
  // version 1's): the new version with all its rows is undone.
  f.Cipher("Keep.lbld", "CREATE UNIQUE INDEX nofield ON FIELDS (NAME) WHERE LABELVERSION >= 1;");
  f.L().SetLabelModified(1);
  EXPECT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 0);
  EXPECT_EQ(f.Cipher("Keep.lbld", "SELECT COUNT(*) FROM VERSIONS;"), "2");
  EXPECT_EQ(f.Cipher("Keep.lbld", "SELECT COUNT(DISTINCT LABELVERSION) FROM LABEL;"), "2");
  f.Cipher("Keep.lbld", "DROP INDEX nofield;");
  {
    FileLabel g;
    EXPECT_EQ(g.L().SQLite_MainOpenLabelFile(path.c_str()), 1);
    EXPECT_EQ(g.L().GetVersionCount(), 2);
  }

  // A file that is there but no label file is never replaced; a missing folder makes nothing.
  const fs::path other = f.Path("Other.lbld");
  std::ofstream(other) << "not a label file";
  EXPECT_EQ(f.L().SQLite_MainSaveLabelFile(f.WPath("Other.lbld").c_str()), 0);
  EXPECT_EQ(Bytes(other), "not a label file");
  EXPECT_EQ(f.L().SQLite_MainSaveLabelFile(f.WPath("missing/New.lbld").c_str()), 0);
  EXPECT_FALSE(fs::exists(f.Path("missing")));
  // A binary label file beside it is left as it was too.
  ASSERT_EQ(f.L().FileIO().SaveLabelToFile(f.WPath("Old.lbl").c_str(), 0), 0);
  const std::string binary = Bytes(f.Path("Old.lbl"));
  EXPECT_EQ(f.L().SQLite_MainSaveLabelFile(f.WPath("Old.lbl").c_str()), 0);
  EXPECT_EQ(Bytes(f.Path("Old.lbl")), binary);
  FileLabel g;
  EXPECT_EQ(g.L().RawOpenLabelFile(f.WPath("Old.lbl").c_str()), 1);
  EXPECT_EQ(g.L().FieldList().GetCount(), 2u);
}

// The driver's bytes go to the file writer as a copy in a movable block: whether the save
// is refused before the writer starts, by the writer or after it, no copy is left behind.
TEST(LabelOpenSave, RefusedSavesLeaveNoCopiesOfTheDriversBytes) {
  FileLabel f(1, 1, 20);
  Fill(f);
  const std::u16string path = f.WPath("Kept.lbld");
  const auto save = [&](const std::u16string& p, int expected) {
    return testsupport::BlocksLeftBy([&] { EXPECT_EQ(f.L().SQLite_MainSaveLabelFile(p.c_str()), expected); });
  };
  EXPECT_EQ(save(path, 1), 0) << "a save that succeeds";
  EXPECT_EQ(save(path, 1), 0) << "a second one overwrites";
  ASSERT_EQ(f.L().DbFileIO().OpenLabelFile(path.c_str(), 0, 0), 1);
  ASSERT_EQ(f.L().DbFileIO().MakeNewRelease(u"checked"), 1);
  f.L().DbFileIO().CloseLabelFile();
  EXPECT_EQ(save(path, 1), 0) << "a new version after the release";
  {
    FileLabel h(1, 1, 20);
    ASSERT_EQ(h.L().SQLite_MainOpenLabelFile(path.c_str()), 1);
    ASSERT_EQ(h.L().GetOpenedVersion(), 0) << "opened at the release, no longer the newest";
    EXPECT_EQ(testsupport::BlocksLeftBy([&] { EXPECT_EQ(h.L().SQLite_MainSaveLabelFile(path.c_str()), 0); }), 0)
        << "the released version is not overwritten";
  }

  std::ofstream(f.Path("Other.lbld")) << "not a label file";
  EXPECT_EQ(save(f.WPath("Other.lbld"), 0), 0) << "another program's file";
  EXPECT_EQ(save(f.WPath("missing/New.lbld"), 0), 0) << "no folder";

  FileLabel g(0, 0, 20);
  Fill(g);
  const std::u16string written = g.WPath("Refused.lbld");
  ASSERT_EQ(g.L().SQLite_MainSaveLabelFile(written.c_str()), 1);
  // rows written from now on may not share their version: the second field's fails
  g.Cipher("Refused.lbld", "CREATE UNIQUE INDEX nofield ON FIELDS (LABELVERSION) WHERE AUTOID > " +
                               g.Cipher("Refused.lbld", "SELECT MAX(AUTOID) FROM FIELDS;") + ";");
  EXPECT_EQ(testsupport::BlocksLeftBy([&] { EXPECT_EQ(g.L().SQLite_MainSaveLabelFile(written.c_str()), 0); }), 0)
      << "the writer refuses the fields";
}

// A folder the user may read but not write: no save into it succeeds, new version,
// overwrite or new file, and the file there keeps every version.
TEST(LabelOpenSave, ASaveIntoAReadOnlyFolderAnswersZeroAndKeepsTheFile) {
  FileLabel f(1, 0, 20);
  Fill(f);
  fs::create_directory(f.Path("ro"));
  const std::u16string path = f.WPath("ro/Kept.lbld");
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
  f.L().SetLabelModified(1);
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
  const std::string before = Bytes(f.Path("ro/Kept.lbld"));
  testsupport::OpenToEveryone(f.sf.tmp.path());
  using P = fs::perms;
  fs::permissions(f.Path("ro/Kept.lbld"), P::owner_read | P::owner_write | P::group_read | P::others_read);
  fs::permissions(f.Path("ro"), P::owner_read | P::owner_exec | P::group_read | P::group_exec | P::others_read |
                                    P::others_exec);
  // The file can be read there: each save gets as far as writing.
  EXPECT_EQ(testsupport::AsUnprivileged([&] { return f.L().DbFileIO().GetNoLabelVersionsCheckOK(path.c_str(), 0); }),
            2);
  f.L().Record().width = 777;
  for (int modified : {1, 0}) {  // a new version, then the newest overwritten
    SCOPED_TRACE(modified);
    f.L().SetLabelModified(modified);
    EXPECT_EQ(testsupport::AsUnprivileged([&] { return f.L().SQLite_MainSaveLabelFile(path.c_str()); }), 0);
  }
  const std::u16string fresh = f.WPath("ro/New.lbld");
  EXPECT_EQ(testsupport::AsUnprivileged([&] { return f.L().SQLite_MainSaveLabelFile(fresh.c_str()); }), 0);
  fs::permissions(f.Path("ro"), P::owner_all);
  EXPECT_FALSE(fs::exists(f.Path("ro/New.lbld")));
  EXPECT_EQ(Bytes(f.Path("ro/Kept.lbld")), before);
  FileLabel g;
  ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(path.c_str()), 1);
  EXPECT_EQ(g.L().GetVersionCount(), 2);
  EXPECT_NE(g.L().Record().width, 777);
  EXPECT_EQ(g.L().FieldList().GetCount(), 2u);
}

TEST(LabelOpenSave, SaveCommandKeepsNamesInsideTheLabelFolder) {
  FileLabel f;
  Fill(f);
  // An absolute name elsewhere, in a folder of this run's own.
  testsupport::TempFolder elsewhere;
  const std::string outside = (elsewhere.path() / "outside.lbld").string();
  struct Case {
    std::string name;
    int ok;
    const char* file;  // expected under the label folder
  } cases[] = {
      {"Plain.lbld", 1, "Plain.lbld"},
      {"sub/../Inside.lbld", 1, "Inside.lbld"},
      {"../Outside.lbld", 0, nullptr},
      {outside, 0, nullptr},
  };
  f.b->guiAnswers[guiif::kSaveLabel] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.b->guiCodes.clear();
    EXPECT_EQ(f.L().SaveCurrentLabel(1, c.name.c_str()), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(f.b->guiCodes.empty());
      continue;
    }
    // The host saves: it gets the flag and the full path.
    ASSERT_FALSE(f.b->guiCodes.empty());
    EXPECT_EQ(f.b->guiCodes.back().first, 49);
    EXPECT_EQ(f.b->guiCodes.back().second, 1);
    EXPECT_EQ(std::u16string(f.L().GetLabelFileName()), f.WPath(c.file));
  }
  EXPECT_FALSE(fs::exists(outside));
  // a host that could not save: the requester hears it
  f.b->guiAnswers[guiif::kSaveLabel] = 0;
  EXPECT_EQ(f.L().SaveCurrentLabel(0, "Plain.lbld"), 0);
}

TEST(LabelOpenSave, DefaultPropertiesOfAPrinterSurviveAndApplyToAFormatText) {
  FileLabel f;
  CLabelConfig* store = f.sf.ws.LabelConfig();
  ASSERT_NE(store, nullptr);
  f.L().Record().speed = 8;
  f.L().Extra().mediaType = 2;
  f.L().SetLabelPropText(labelprop::kExtraDataToSend, u"it's.prn");
  ASSERT_EQ(store->SaveDefaultPrinterProperties(5, f.L(), nullptr, nullptr), 1);
  EXPECT_EQ(f.L().Record().speed, 8);  // the label itself is unchanged

  // Loading into a caller's records leaves the label alone.
  f.L().Record().speed = 1;
  tagLABEL_NEW record = f.L().Record();
  tagLABEL_EXTRAINFO extra = f.L().Extra();
  ASSERT_EQ(store->GetDefaultPrinterProperties(5, f.L(), &record, &extra), 1);
  EXPECT_EQ(record.speed, 8);
  EXPECT_EQ(extra.mediaType, 2);
  EXPECT_EQ(std::u16string(extra.extraDataToSend), u"it's.prn");
  EXPECT_EQ(f.L().Record().speed, 1);

  // A caller's records are saved whole, the cut at start and the extra data text with
  // them, and come back whole; the label keeps its own throughout.
  tagLABEL_NEW callerRecord = f.L().Record();
  tagLABEL_EXTRAINFO callerExtra = f.L().Extra();
  callerRecord.speed = 4;
  callerExtra.cutAtStart = 1;
  std::copy_n(u"caller's", 9, callerExtra.extraDataToSend);
  ASSERT_EQ(store->SaveDefaultPrinterProperties(6, f.L(), &callerRecord, &callerExtra), 1);
  EXPECT_EQ(f.L().Extra().cutAtStart, 0);
  EXPECT_EQ(f.L().LabelPropText(labelprop::kExtraDataToSend), u"it's.prn");
  tagLABEL_NEW backRecord{};
  tagLABEL_EXTRAINFO backExtra{};
  ASSERT_EQ(store->GetDefaultPrinterProperties(6, f.L(), &backRecord, &backExtra), 1);
  EXPECT_EQ(backRecord.speed, 4);
  EXPECT_EQ(backExtra.cutAtStart, 1);
  EXPECT_EQ(std::u16string(backExtra.extraDataToSend), u"caller's");
  EXPECT_EQ(f.L().Extra().cutAtStart, 0);
  EXPECT_EQ(f.L().LabelPropText(labelprop::kExtraDataToSend), u"it's.prn");

  EXPECT_EQ(store->ClearDefaultPrinterProperties(5, 0), 1);
  char text[] = "LABELFORMAT\r\n{\r\nWIDTH=640\r\n}\r\nFIELD(TEXT)\r\n{\r\n}\r\n";
  char* cut = f.L().DecodeLabelFormat(5, 1, text);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::string(cut).rfind("FIELD(TEXT)", 0), 0u);
  EXPECT_EQ(f.L().Record().width, 640);
  EXPECT_EQ(f.L().Record().speed, 1);  // switched off: not applied
  EXPECT_EQ(store->EnableExistingDefaultParameters(5), 1);
  f.L().DecodeLabelFormat(5, 1, text);
  EXPECT_EQ(f.L().Record().speed, 8);
  EXPECT_EQ(f.L().Extra().mediaType, 2);
  EXPECT_EQ(f.L().LabelPropText(labelprop::kExtraDataToSend), u"it's.prn");
}

// The saving side of the next test: saves a changed label as new versions until killed.
TEST(LabelOpenSave, SaveKilledHalfWay_ChildSide) {
  const char* path = std::getenv(kReopenVariable);
  if (!path) return;  // only as the child of the test below
  FileLabel f(1, 0, 1000);
  Fill(f);
  for (int n = 1; n <= 400; ++n) {
    f.L().Record().width = static_cast<std::uint16_t>(1000 + n);
    f.L().SetLabelModified(1);
    if (!f.L().SQLite_MainSaveLabelFile(labeltest::W(path).c_str())) break;
    std::printf("SAVED %d\n", n);
    std::fflush(stdout);
  }
}

TEST(LabelOpenSave, SaveKilledHalfWayLeavesEveryVersionThatWasThere) {
  FileLabel f;
  const fs::path file = f.Path("Killed.lbld");
  ::setenv(kReopenVariable, file.c_str(), 1);
  int saved = 0;
  {
    testsupport::ChildProcess child({fs::read_symlink("/proc/self/exe").string(),
                                     "--gtest_filter=LabelOpenSave.SaveKilledHalfWay_ChildSide"});
    ::unsetenv(kReopenVariable);
    ASSERT_TRUE(child.Started());
    // A few saves in, the process dies in the middle of whatever it is writing.
    while (saved < 5) {
      auto line = child.ReadUntil("SAVED ");
      ASSERT_TRUE(line);
      saved = std::atoi(line->c_str() + 6);
    }
  }  // killed here
  ASSERT_TRUE(fs::exists(file));
  const int versions = std::atoi(f.Cipher("Killed.lbld", "SELECT COUNT(*) FROM VERSIONS;").c_str());
  EXPECT_GE(versions, saved);
  EXPECT_EQ(f.Cipher("Killed.lbld", "PRAGMA integrity_check;"), "ok");
  for (int v = 0; v < versions; ++v) {
    SCOPED_TRACE(v);
    ASSERT_EQ(f.L().DbFileIO().OpenLabelFile(f.WPath("Killed.lbld").c_str(), 1, 0), 1);
    EXPECT_EQ(f.L().DbFileIO().IsOkLabelFile(v), 1);
    f.L().DbFileIO().CloseLabelFile();
  }
  FileLabel g;
  ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(f.WPath("Killed.lbld").c_str()), 1);
  EXPECT_EQ(g.L().GetVersionCount(), versions);
}

// With automatic versions, opening a file and saving it without a change adds no version:
// the open leaves the label unmodified, so ten rounds keep the one version and delete none.
TEST(LabelOpenSave, OpenAndSaveWithoutChangeAddsNoVersion) {
  const testsupport::TempFolder kept;
  const fs::path file = kept.path() / "history.lbld";
  const std::u16string wfile = labeltest::W(file.string());
  {
    FileLabel f(1, 0, 3);
    Fill(f);
    f.L().SetLabelModified(1);
    ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(wfile.c_str()), 1);
  }
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    FileLabel g(1, 0, 3);
    ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(wfile.c_str()), 1);
    EXPECT_EQ(g.L().IsLabelModified(), 0);
    EXPECT_EQ(g.L().GetNoFields(), 2);
    ASSERT_EQ(g.L().SQLite_MainSaveLabelFile(wfile.c_str()), 1);
  }
  const std::string key = plat::Utf16ToUtf8(FileLabel().sf.ws.Get_SQLite_LabelPassword());
  EXPECT_EQ(sqltest::Sqlcipher(file, key, "SELECT COUNT(*), MIN(LABELVERSION) FROM VERSIONS;"), "1|0\n");
}

// A file holding a field of a kind that has no class here is not opened, and the user is
// told the kind, in both file forms: opening would lose the field, and a save destroy it.
TEST(LabelOpenSave, FieldsOfAKindWithoutAClassRefuseTheOpenByName) {
  FileLabel f;
  Fill(f);
  const std::u16string sqlite = f.WPath("kinds.lbld"), binary = f.WPath("kinds.lblu");
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(sqlite.c_str()), 1);
  f.Cipher("kinds.lbld", "INSERT INTO FIELDS (TYPE, LABELVERSION, NAME) VALUES ('QRCODE', 0, 'Square');");
  ASSERT_EQ(f.L().FileIO().SaveLabelToFile(binary.c_str(), 1), 0);
  {
    // the second field's type in the field table becomes 15 (MaxiCode)
    std::string bytes = Bytes(f.Path("kinds.lblu"));
    bytes[142 + 201] = 15;
    bytes[142 + 201 + 1] = 0;
    std::ofstream(f.Path("kinds.lblu"), std::ios::binary) << bytes;
  }
  FileLabel g;
  ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(sqlite.c_str()), 0);
  ASSERT_EQ(g.b->errors.size(), 1u);
  EXPECT_NE(g.b->errors[0].find(u"QRCODE"), std::u16string::npos) << plat::Utf16ToUtf8(g.b->errors[0]);
  int unicode = 0;
  FileLabel h;
  EXPECT_EQ(h.L().FileIO().OpenLabel(binary.c_str(), unicode, nullptr, 1), labelfile::kUnknownFieldKinds);
  ASSERT_EQ(h.b->errors.size(), 1u);
  EXPECT_NE(h.b->errors[0].find(u"15"), std::u16string::npos) << plat::Utf16ToUtf8(h.b->errors[0]);
  EXPECT_EQ(h.L().GetNoFields(), 0);
}

namespace {

// Set-up keys of four sections that one settings save writes together, each set to the
// save's number.
struct GroupKey {
  const char* section;
  const char* key;
  std::int32_t tagINIFILE_SETUPDATA::*field;
};
const GroupKey kGroup[] = {{"WindowSize", "Maximized", &tagINIFILE_SETUPDATA::Maximized},
                           {"VIEW", "Metric", &tagINIFILE_SETUPDATA::Metric},
                           {"Logging", "AutoSaveInterval", &tagINIFILE_SETUPDATA::AutoSaveInterval},
                           {"Options", "PrintToMany", &tagINIFILE_SETUPDATA::PrintToMany}};

// Temporary files a save left beside `file`.
int TemporariesBeside(const fs::path& file) {
  int n = 0;
  const std::string prefix = "." + file.filename().string() + ".tmp";
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    n += e.path().filename().string().rfind(prefix, 0) == 0;
  return n;
}

}  // namespace

// Saves of one kind, one after another, until the process is killed.
[[noreturn]] void SaveUntilKilled(FileLabel& f, const std::string& kind, const fs::path& file) {
  const std::u16string wide = labeltest::W(file.string());
  for (int n = 1;; ++n) {
    if (kind == "settings") {
      for (const auto& k : kGroup) f.sf.setup.Data().*k.field = n;
      f.sf.setup.WriteSetupToFile(wide.c_str());
      continue;
    }
    f.L().Record().width = static_cast<std::uint16_t>(1000 + n % 500);
    if (kind == "new") {
      std::error_code ec;
      fs::remove(file, ec);
    }
    f.L().SetLabelModified(0);
    f.L().SQLite_MainSaveLabelFile(wide.c_str());
  }
}

// Saves killed at random points: new label files, label files overwritten, set-up data.
// After every kill the file opens (or, for a new file, is not there yet), a set-up save's
// keys all come from one save, and the next save succeeds and clears what the killed one
// left beside the file. The saving process is a fork of this one, so that each of the 150
// kills costs no program start.
TEST(LabelOpenSave, SavesKilledAtRandomPointsLeaveFilesThatOpenAndSaveAgain) {
  FileLabel f, reader;
  Fill(f);
  std::mt19937 random(20261217);
  for (const std::string kind : {"new", "overwrite", "settings"}) {
    const fs::path file = f.Path(kind == "settings" ? "Ovn.ini" : kind + ".lbld");
    const std::u16string wide = labeltest::W(file.string());
    if (kind == "overwrite") {
      ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(wide.c_str()), 1);
    }
    int opened = 0;
    for (int kill = 0; kill < 50; ++kill) {
      SCOPED_TRACE(kind + " kill " + std::to_string(kill));
      std::fflush(nullptr);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) SaveUntilKilled(f, kind, file);
      std::this_thread::sleep_for(std::chrono::microseconds(5000 + random() % 40000));
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status));
      if (kind == "settings") {
        if (!fs::exists(file)) continue;
        const std::string name = file.string();
        const int first = plat::GetPrivateProfileIntA(kGroup[0].section, kGroup[0].key, -1, name.c_str());
        for (const auto& k : kGroup)
          EXPECT_EQ(plat::GetPrivateProfileIntA(k.section, k.key, -1, name.c_str()), first) << k.key;
        for (const auto& k : kGroup) f.sf.setup.Data().*k.field = 100000 + kill;
        EXPECT_EQ(f.sf.setup.WriteSetupToFile(wide.c_str()), 1);
        EXPECT_EQ(plat::GetPrivateProfileIntA("VIEW", "Metric", -1, name.c_str()), 100000 + kill);
      } else {
        if (fs::exists(file)) {
          EXPECT_EQ(reader.L().SQLite_MainOpenLabelFile(wide.c_str()), 1);
          ++opened;
        }
        f.L().SetLabelModified(0);
        EXPECT_EQ(f.L().SQLite_MainSaveLabelFile(wide.c_str()), 1);
        EXPECT_EQ(reader.L().SQLite_MainOpenLabelFile(wide.c_str()), 1);
      }
      EXPECT_EQ(TemporariesBeside(file), 0);
    }
    if (kind == "overwrite") {
      EXPECT_EQ(opened, 50);
    }
  }
}

// A label file left without its label (as a save killed between making the file and
// filling it once left it) no longer blocks the name: the next save replaces it.
TEST(LabelOpenSave, AnEmptyLabelFileOfOursIsReplacedBySave) {
  FileLabel f;
  Fill(f);
  const std::u16string path = f.WPath("Empty.lbld");
  ASSERT_EQ(f.L().DbFileIO().CreateEmptyLabelFile(path.c_str()), 1);
  EXPECT_EQ(f.L().DbFileIO().GetNoLabelVersionsCheckOK(path.c_str(), 0), 0);
  ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
  FileLabel g;
  ASSERT_EQ(g.L().SQLite_MainOpenLabelFile(path.c_str()), 1);
  EXPECT_EQ(g.L().FieldList().GetCount(), 2u);
  EXPECT_EQ(TemporariesBeside(f.Path("Empty.lbld")), 0);
}

// Whatever the label lacks, a save either writes a file that opens again or writes nothing.
TEST(LabelOpenSave, ASaveNeverWritesAFileItsReaderRefuses) {
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing);
    FileLabel f;
    Fill(f);
    const std::u16string path = f.WPath("NoPrinter.lbld");
    if (existing) {
      ASSERT_EQ(f.L().SQLite_MainSaveLabelFile(path.c_str()), 1);
    }
    const std::string before = existing ? Bytes(f.Path("NoPrinter.lbld")) : std::string();
    f.L().SetLabelPropText(labelprop::kPrinterName, u"");
    std::fill(std::begin(f.L().Record().printerName), std::end(f.L().Record().printerName), u'\0');
    const int saved = f.L().SQLite_MainSaveLabelFile(path.c_str());
    if (saved) {
      FileLabel g;
      EXPECT_EQ(g.L().SQLite_MainOpenLabelFile(path.c_str()), 1);
    } else if (existing) {
      EXPECT_EQ(Bytes(f.Path("NoPrinter.lbld")), before);
    } else {
      EXPECT_FALSE(fs::exists(f.Path("NoPrinter.lbld")));
    }
    EXPECT_EQ(TemporariesBeside(f.Path("NoPrinter.lbld")), 0);
  }
}
