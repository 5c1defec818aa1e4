// File Open's refusals and the import of set-up files of the earlier program generation.
#include <gtest/gtest.h>

#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/OldSetup.h"
#include "asciisrv/core/SetupOpen.h"
#include "asciisrv/core/SetupFile.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"

using namespace asciisrv;
using asciitest::W;

namespace {

constexpr char kOldFile[] =
    "[LABELS]\r\n"
    "CURRENTLABEL=crate.lbl\r\n"
    "LABELDIRECTORY=%LABELS%\r\n"
    "[ADBSERVER]\r\n"
    "FILE=orders.txt\r\n"
    "NOSAME=0\r\n"
    "NONAMES=6\r\n"
    "SCREENONTOP=yes\r\n"
    "SKIPSPACECHECK=,\r\n"
    "SKIPQUOTECHECK=YES\r\n"
    "CUT=4\r\n"
    "AUTOPRINT=no\r\n"
    "SKIPFIRSTLINE=YES\r\n"
    "NAME1=Article,0\r\n"
    "NAME2=Qty\r\n"
    "NAME3=$\r\n"
    "NAME4=Total,1,%Qty\r\n"
    "NAME5=Wide,2,8\r\n"
    "NAME6=\"Lot, batch\",0\r\n"
    "[GROUP1]\r\n"
    "NAME=Price line\r\n"
    "FIELDNAME=%Qty x %1,5 = 100%%\r\n"
    "SKIPDECIMALS=YES\r\n"
    "[GROUP2]\r\n"
    "NAME=Empty group\r\n";

}  // namespace

TEST(OldSetup, TheSystemsOwnSettingsFilesAreRefused) {
  struct Case {
    const char16_t* name;
    bool reserved;
    const char16_t* extension;
  } cases[] = {{u"constant.ini", true, u".ini"},        {u"/x/CONSTANT.INI", true, u".INI"},
               {u"AsciiSrv.ini", true, u".ini"},        {u"ovnroot.ini", true, u".ini"},
               {u"MultiColorSetup.ini", true, u".ini"}, {u"orders.ini", false, u".ini"},
               {u"constant.dqz", false, u".dqz"},       {u"constant", false, u""}};
  for (const Case& c : cases) {
    std::u16string ext;
    EXPECT_EQ(IsReservedIniFile(c.name, &ext), c.reserved) << plat::Utf16ToUtf8(c.name);
    EXPECT_EQ(ext, c.extension) << plat::Utf16ToUtf8(c.name);
  }
}

TEST(OldSetup, OnlyAFileWithTheFourServerKeysIsAnOldSetUp) {
  struct Case {
    const char* what;
    const char* text;
    bool old;
  } cases[] = {
      {"all four", "[ADBSERVER]\nNOSAME=1\nNONAMES=0\nFILE=a.txt\nSCREENONTOP=No\n", true},
      {"no FILE", "[ADBSERVER]\nNOSAME=1\nNONAMES=0\nSCREENONTOP=NO\n", false},
      {"NOSAME no number", "[ADBSERVER]\nNOSAME=x\nNONAMES=0\nFILE=a.txt\nSCREENONTOP=NO\n", false},
      {"SCREENONTOP other", "[ADBSERVER]\nNOSAME=1\nNONAMES=0\nFILE=a.txt\nSCREENONTOP=1\n", false},
      {"another ini", "[Options]\nIpPort=1\n", false},
  };
  for (const Case& c : cases) {
    testsupport::TempFolder dir;
    EXPECT_EQ(IsOldSetupFile(W(dir.Write("old.ini", c.text))), c.old) << c.what;
  }
}

TEST(OldSetup, ImportGivesTheFieldsAndSettings) {
  testsupport::TempFolder dir;
  std::string text = kOldFile;
  const std::string oldLabels = (dir / "oldlabels").string();
  text.replace(text.find("%LABELS%"), 8, oldLabels);
  const auto file = dir.Write("old.ini", text);
  dir.Write("oldlabels/crate.lbl", "label bytes");
  std::filesystem::create_directories(dir / "labels");
  const DataFileSetup s =
      ImportOldSetupFile(W(file), {.defaultLabelFolder = W(dir / "labels"), .setupFolder = W(dir / "setup")});

  EXPECT_EQ(s.labelDir, W(dir / "labels"));
  EXPECT_EQ(s.labelName, u"crate.lbl");
  EXPECT_EQ(testsupport::ReadAll(dir / "labels/crate.lbl"), "label bytes");
  EXPECT_EQ(s.dataDir, W(dir / "setup"));
  EXPECT_EQ(s.dataFile, u"orders.txt");
  EXPECT_EQ(s.separator, u',');
  EXPECT_EQ(s.quoteIsNormalChar, 1);
  EXPECT_EQ(s.labelCopies, 1);  // NOSAME 0
  EXPECT_EQ(s.cutInterval, 4);
  EXPECT_EQ(s.showOvPrintScreen, 1);
  EXPECT_EQ(s.skipFirstLine, 1);
  EXPECT_EQ(s.fixedFieldLength, 0);

  struct Expected {
    const char16_t* name;
    FieldKind kind;
    const char16_t* command;
    bool skip;
  } expected[] = {
      {u"Article", FieldKind::Data, u"", false},
      {u"Qty", FieldKind::Data, u"", false},
      {u"N003", FieldKind::LabelName, u"", false},
      // NAME5 has a length but fixed lengths are off: dropped
      {u"Lot, batch", FieldKind::Data, u"", false},
      {u"Total", FieldKind::Composite, u"%Qty", false},
      {u"Price line", FieldKind::Composite, u"%{Qty} x %[1,5] = 100%", true},
      {u"Empty group", FieldKind::Composite, u"", false},
  };
  ASSERT_EQ(s.fields.size(), std::size(expected));
  EXPECT_EQ(s.dataFieldCount, 4);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.fields[i].name, expected[i].name);
    EXPECT_EQ(s.fields[i].kind, expected[i].kind);
    EXPECT_EQ(s.fields[i].command, expected[i].command);
    EXPECT_EQ(s.fields[i].skipDecimals, expected[i].skip);
  }

  // the imported set-up is saved as a set-up file and reads back the same
  ServerSetup block;
  block.file = s;
  ASSERT_TRUE(WriteSetupFile(block, nullptr, W(dir / "old.dqz")));
  ServerSetup back;
  ReadSetupFile(back, W(dir / "old.dqz"));
  EXPECT_EQ(back.file, s);
}

TEST(OldSetup, ALabelAlreadyInTheLabelFolderIsKept) {
  testsupport::TempFolder dir;
  std::string text = kOldFile;
  text.replace(text.find("%LABELS%"), 8, (dir / "oldlabels").string());
  const auto file = dir.Write("old.ini", text);
  dir.Write("oldlabels/crate.lbl", "old");
  dir.Write("labels/crate.lbl", "current");
  ImportOldSetupFile(W(file), {.defaultLabelFolder = W(dir / "labels"), .setupFolder = W(dir.path())});
  EXPECT_EQ(testsupport::ReadAll(dir / "labels/crate.lbl"), "current");
}

TEST(OldSetup, FixedLengthsKeepLengthEntriesAndFoldersSplitOff) {
  testsupport::TempFolder dir;
  const auto file = dir.Write("old.ini",
                              "[LABELS]\nCURRENTLABEL=/srv/labels/box.lbl\n[ADBSERVER]\nFILE=/srv/in/*.txt\n"
                              "NOSAME=2\nNONAMES=4\nSCREENONTOP=NO\nFIXEDFIELDLENGTHS=YES\n"
                              "NAME1=Code,2,6\nNAME2=#,2,3\nNAME3=Skip,3,1\nNAME4=\nNAME5=Never,0\n");
  const DataFileSetup s = ImportOldSetupFile(W(file), {.defaultLabelFolder = u"/unused", .setupFolder = u"/unused"});
  EXPECT_EQ(s.labelDir, u"/srv/labels");
  EXPECT_EQ(s.labelName, u"box.lbl");
  EXPECT_EQ(s.dataDir, u"/srv/in");
  EXPECT_EQ(s.dataFile, u"*.txt");
  EXPECT_EQ(s.labelCopies, 2);
  ASSERT_EQ(s.fields.size(), 2u);
  EXPECT_EQ(s.fields[0].name, u"Code");
  EXPECT_EQ(s.fields[0].length, 6);
  // "#" names the number of labels, and a length entry of it is a data field of that length
  EXPECT_EQ(s.fields[1].name, u"X002");
  EXPECT_EQ(s.fields[1].length, 3);
}

TEST(OldSetup, GroupTextsBecomeCommandStrings) {
  struct Case {
    const char16_t* old;
    const char16_t* command;
  } cases[] = {
      {u"%%", u"%"},
      {u"%Qty", u"%{Qty}"},
      {u"%1,5", u"%[1,5]"},
      {u"%12.50 EUR", u"%[12.50] EUR"},
      {u"%Lot_2 and %%Qty", u"%{Lot_2} and %Qty"},
      {u"%\"Name\" x", u"%[]Name\" x"},
      {u"%Name\"!", u"%{Name}!"},
      {u"100% off", u"100%[] off"},
      {u"plain", u"plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildCompositeFromOldGroup(c.old), c.command) << plat::Utf16ToUtf8(c.old);
}

TEST(OldSetup, FileOpenSortsTheChosenFile) {
  testsupport::TempFolder dir;
  dir.Write("constant.ini", "[ADBSERVER]\nNOSAME=1\nNONAMES=0\nFILE=a.txt\nSCREENONTOP=NO\n");
  dir.Write("old.INI", "[ADBSERVER]\nNOSAME=1\nNONAMES=0\nFILE=a.txt\nSCREENONTOP=NO\n");
  dir.Write("other.ini", "[Options]\nIpPort=9100\n");
  dir.Write("job.dqz", "[FileSetup]\n");
  struct Case {
    const char* file;
    ChosenFileKind kind;
    int message;
  } cases[] = {{"constant.ini", ChosenFileKind::Refused, asciitext::IDS_ILLEGALSETUPDATAFILE},
               {"other.ini", ChosenFileKind::Refused, asciitext::IDS_BADINIFILECONTENT},
               {"old.INI", ChosenFileKind::OldSetupFile, 0},
               {"job.dqz", ChosenFileKind::SetupFile, 0}};
  for (const Case& c : cases) {
    const ChosenFile chosen = ClassifyChosenFile(W(dir / c.file));
    EXPECT_EQ(chosen.kind, c.kind) << c.file;
    EXPECT_EQ(chosen.messageText, c.message) << c.file;
  }
  const auto text = [](int n) { return n == asciitext::IDS_ILLEGALSETUPDATAFILE ? u"Not a set-up file:" : u""; };
  EXPECT_EQ(asciitest::U8(RefusalMessage(asciitext::IDS_ILLEGALSETUPDATAFILE, W(dir / "constant.ini"), text)),
            "Not a set-up file:\n\"constant.ini\"");
  EXPECT_EQ(asciitest::U8(ConvertedSetupFileName(u"/old/place/Orders.INI")), "Orders.dqz");
}
