// Starting labels against a temporary setup folder with a real printer store, and the file
// form of the label record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/setup/SetupData.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/LabelFileForm.h"
#include "engine/label/files/LabelPassword.h"
#include "platform/text/Codepage.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;
using labeltest::Hosts;
using labeltest::SetupFolder;
using labeltest::W;

namespace {

constexpr int kNameOffsetInFile = 26;

}  // namespace

TEST(LabelInit, PrinterNumberOfAFileIsCheckedAgainstTheStore) {
  SetupFolder folder({{3, u"LZebra"}, {5, u"Intermec"}});
  ASSERT_TRUE(folder.opened);
  CLabel label(nullptr, nullptr, &folder.ws, &folder.setup);
  struct Case {
    unsigned char number;
    const char16_t* name;
    unsigned char wantNumber;
    const char16_t* wantName;
  } cases[] = {
      {5, u"INTERMEC", 5, u"INTERMEC"},                                // same name in other case
      {3, u"Zebra", 3, u"LZebra"},                                     // the configured name has the "L"
      {120, u"Intermec", 5, u"Intermec"},                              // past the slots: the first slot for the driver
      {120, u"Unknown", 0, u"Unknown"},   {5, u"Zebra", 3, u"Zebra"},  // another driver there: found by name
  };
  for (const Case& c : cases) {
    unsigned char number = c.number;
    char16_t name[kPrinterNameChars] = {};
    ovn::CopyStringW(name, c.name, kPrinterNameChars);
    label.AdjustPrinterIndex(number, name);
    EXPECT_EQ(number, c.wantNumber) << int(c.number);
    EXPECT_EQ(std::u16string(name), c.wantName) << int(c.number);
  }
}

TEST(LabelInit, FileFormOfTheLabelRecord) {
  SetupFolder folder({{3, u"LZebra"}});
  CLabel label(nullptr, nullptr, &folder.ws, &folder.setup);
  tagLABEL_NEW rec{};
  ovn::CopyStringW(rec.labelCode, u"AB", 6);
  rec.flags = 0x1D;
  rec.printerNumber = 3;
  ovn::CopyStringW(rec.printerName, u"Zebra", kPrinterNameChars);
  rec.width = 1040;
  rec.height = 500;
  rec.leftMargin = -20;
  rec.topMargin = 15;
  rec.columns = 2;
  rec.rows = 3;
  rec.horPitch = 600;
  rec.verPitch = 0x1234;
  rec.speed = 0x0105;
  rec.density = 9;
  rec.noEmptyLabels = 1;
  rec.backTopMargin = -3;
  tagLABEL_NEW_FILE file{};
  CLabel::CopyLabelFormatFromMemoryToFile(file, rec);
  const std::uint8_t expected[kLabelFileRecordBytes] = {
      'A',  'B',  0,    0,    0,  0, 0xFD, 0xFF, 0x1D, 3,   0x10, 0x04, 0xF4, 0x01, 2, 0x05, 0x58, 0x02,
      0x34, 0x12, 0xEC, 0xFF, 15, 0, 1,    9,    'Z',  'e', 'b',  'r',  'a',  0,    0, 0,    0,    3};
  for (int i = 0; i < kLabelFileRecordBytes; ++i) EXPECT_EQ(file.bytes[i], expected[i]) << "byte " << i;

  tagLABEL_NEW back{};
  label.CopyLabelFormatFromFileToMemory(back, file);
  // written again, the record gives the same bytes but for the name the store completed
  tagLABEL_NEW_FILE again{};
  CLabel::CopyLabelFormatFromMemoryToFile(again, back);
  for (int i = 0; i < kNameOffsetInFile; ++i) EXPECT_EQ(again.bytes[i], file.bytes[i]) << "byte " << i;
  EXPECT_EQ(again.bytes[35], file.bytes[35]);
  EXPECT_EQ(back.width, 1040);
  EXPECT_EQ(back.leftMargin, -20);
  EXPECT_EQ(back.flags, 0x1Du);
  EXPECT_EQ(back.speed, 5);
  EXPECT_EQ(back.printerNumber, 3);
  EXPECT_EQ(std::u16string(back.printerName), u"LZebra");  // matched to the configured name

  // A long code keeps two characters; a name without a terminator stops at its slot.
  std::fill(file.bytes + 26, file.bytes + 35, std::uint8_t('x'));
  file.bytes[2] = 'C';
  label.CopyLabelFormatFromFileToMemory(back, file);
  EXPECT_EQ(std::u16string(back.labelCode), u"AB");
  EXPECT_EQ(std::u16string(back.printerName), std::u16string(9, u'x'));
}

TEST(LabelInit, BasicDataStartTheLabel) {
  SetupFolder folder({{4, u"DrvA"}});
  Hosts hosts;
  CLabel label(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()), &hosts.app, &folder.ws,
               &folder.setup);
  testsupport::TestDriver driver;
  driver.answers[subcode::DriverWorks] = 1;
  label.SetDriver(&driver);
  tagBASIC_LABEL_DATA data{};
  data.valid = 1;
  ovn::CopyStringW(data.driverName, u"DrvA", kLabelFileNameChars);
  // a name in this run's own folder: nothing may touch a shared one
  const std::u16string fileName = W((folder.tmp.path() / "a.lab").string());
  ovn::CopyStringW(data.labelFileName, fileName.c_str(), kLabelFileNameChars);
  data.printerNumber = 0;
  data.width = 800;
  data.height = 400;
  data.columns = 2;
  data.rows = 1;
  EXPECT_EQ(label.InitializeLabel(1, &data), 1);
  EXPECT_EQ(label.Data().printerIndex, 4);
  EXPECT_EQ(label.Record().width, 800);
  EXPECT_EQ(label.Record().columns, 2);
  EXPECT_EQ(std::u16string(label.GetLabelFileName()), fileName);
  EXPECT_EQ(label.IsFormatDefined(), 1);
  EXPECT_EQ(label.IsLabelModified(), 0);
  EXPECT_EQ(label.Record().flags & kLabelViewBack, 0u);

  driver.answers[subcode::PageSide] = 1;  // a two-sided printer
  EXPECT_EQ(label.InitializeLabel(1, &data), 1);
  EXPECT_EQ(label.Record().flags & (kLabelDoubleSided | kLabelViewFront | kLabelViewBack),
            kLabelDoubleSided | kLabelViewFront | kLabelViewBack);
}

TEST(LabelInit, WithoutPrintersTheLabelStillStarts) {
  SetupFolder folder({});
  for (int log : {1, 0}) {
    Hosts hosts;
    CLabel label(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()), &hosts.app, &folder.ws,
                 &folder.setup);
    hosts.notices.clear();
    EXPECT_EQ(label.InitializeLabel(log, nullptr), log ? 0 : 1);
    EXPECT_EQ(hosts.Count('G', 53), log ? 0 : 1);
    EXPECT_EQ(label.IsFormatDefined(), 1);
    EXPECT_EQ(label.Data().noPrinter, 1);
  }
}

TEST(LabelInit, FileFormOfTheExtraSettings) {
  tagLABEL_EXTRAINFO x{};
  ovn::CopyStringW(x.dbServer[kFirstServerPair], u"First", kServerNameChars);
  ovn::CopyStringW(x.dbServer[kLabelServerPair], u"LabelServerXYZW", kServerNameChars);  // 14 characters kept
  ovn::CopyStringW(x.dbTopic[kLabelServerPair], u"Data", kServerNameChars);
  ovn::CopyStringW(x.dbTopic[2], u"More", kServerNameChars);
  for (int i = 0; i < 8; ++i) x.printerSettings[i] = std::uint8_t(i + 1);
  x.pageSize = 0x0102;
  x.sensor = 3;
  x.foilSaver = 4;
  x.gapOffset = 0x0506;
  x.gap = 0x0708;
  x.headPressure = 9;
  x.printMode = 10;
  x.mediaType = 11;
  x.printerSetting16 = 0x0C0D;
  x.flipLabel = 14;
  x.doubleCut = 15;
  x.tubeDiameter = 16;
  x.tubeLength = 17;
  x.tubeLabelPosition = 18;
  // The password reaches the file only as its hash; the first 11 characters count.
  struct Case {
    int utf8;
    std::u16string password;
    std::string clearBytes;  // what the slot must not hold
    std::u16string alsoMatches;
  } cases[] = {
      {1, u"Größe", "Gr\xC3\xB6", u"Größe"},
      {0, u"Größe", "Gr\xF6", u"Größe"},
      {0, u"abcdefghijklmno", "abc", u"abcdefghijkXYZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.password));
    labelpassword::Set(x, c.password);
    tagLBL_LABEL_EXTRAINFO file{};
    CLabel::CopyExtraInfoFromInternalToFileFormat(file, x, c.utf8);
    auto at = [&](int recordOffset) { return file.bytes + recordOffset - 12; };
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at(12))), "First");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at(42))), "LabelServerXYZ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at(57))), "Data");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at(87))), "More");
    EXPECT_EQ(*at(120), 1);
    EXPECT_EQ(*at(127), 8);
    EXPECT_EQ(*at(132), labelpassword::kHashMark);
    const std::string whole(reinterpret_cast<const char*>(file.bytes), sizeof file.bytes);
    EXPECT_EQ(whole.find(c.clearBytes), std::string::npos);
    const int singles[][2] = {{144, 2},    {145, 1},  {146, 3},  {147, 4},  {148, 6},  {149, 5},  {150, 8},
                              {151, 7},    {152, 9},  {153, 0},  {154, 10}, {155, 11}, {156, 0},  {157, 0x0D},
                              {158, 0x0C}, {159, 14}, {160, 15}, {161, 16}, {162, 17}, {163, 18}, {164, 0}};
    for (auto& [offset, value] : singles) EXPECT_EQ(*at(offset), value) << offset;

    tagLABEL_EXTRAINFO back{};
    CLabel::CopyExtraInfoFromFileFormatToInternal(back, file, c.utf8);
    EXPECT_EQ(labelpassword::Check(back, c.password), 1);
    EXPECT_EQ(labelpassword::Check(back, c.alsoMatches), 1);
    EXPECT_EQ(labelpassword::Check(back, u"Grosse"), 0);
    EXPECT_EQ(labelpassword::Check(back, u""), 0);
    EXPECT_EQ(std::u16string(back.dbServer[kLabelServerPair]), u"LabelServerXYZ");
    EXPECT_EQ(std::u16string(back.dbTopic[2]), u"More");
    EXPECT_EQ(back.gap, 0x0708);
    EXPECT_EQ(back.printerSetting16, 0x0C0D);
    EXPECT_EQ(back.tubeLabelPosition, 18);
    tagLBL_LABEL_EXTRAINFO again{};
    CLabel::CopyExtraInfoFromInternalToFileFormat(again, back, c.utf8);
    EXPECT_TRUE(std::equal(std::begin(file.bytes), std::end(file.bytes), std::begin(again.bytes)));
  }
  // The same password hashes differently each time it is set (salted).
  tagLABEL_EXTRAINFO one{}, two{};
  labelpassword::Set(one, u"Secret");
  labelpassword::Set(two, u"Secret");
  EXPECT_NE(labelpassword::SlotOf(one), labelpassword::SlotOf(two));
  // No password: an empty slot, which only the empty password matches.
  tagLABEL_EXTRAINFO none{};
  tagLBL_LABEL_EXTRAINFO empty{};
  CLabel::CopyExtraInfoFromInternalToFileFormat(empty, none, 1);
  EXPECT_TRUE(std::all_of(empty.bytes + 120, empty.bytes + 132, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(labelpassword::Check(none, u""), 1);
  EXPECT_EQ(labelpassword::Check(none, u"x"), 0);
  // An older file holds the password itself (here without a terminator): read, it is kept
  // only as its hash, and written again as one.
  tagLBL_LABEL_EXTRAINFO full{};
  std::fill(std::begin(full.bytes), std::end(full.bytes), std::uint8_t('x'));
  tagLABEL_EXTRAINFO read{};
  CLabel::CopyExtraInfoFromFileFormatToInternal(read, full, 1);
  EXPECT_EQ(std::u16string(read.dbServer[0]), std::u16string(14, u'x'));
  EXPECT_EQ(read.password[0], labelpassword::kHashMark);
  EXPECT_EQ(labelpassword::Check(read, std::u16string(11, u'x')), 1);
  tagLBL_LABEL_EXTRAINFO rewritten{};
  CLabel::CopyExtraInfoFromInternalToFileFormat(rewritten, read, 1);
  EXPECT_EQ(rewritten.bytes[120], labelpassword::kHashMark);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rewritten.bytes + 120), 12).find("xxx"), std::string::npos);
}
