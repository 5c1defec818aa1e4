// The magnetic-stripe field: the ISO track codes and filtering, the encoding record the
// recording fake driver receives, the property text, the binary and SQLite label files, the
// clipboard and copies, and the screen drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/label/tests/FaceAgreement.h"
#include "engine/label/files/PropText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"

namespace {

struct MagLabel : labeltest::LabelFixture {
  MagLabel() { RegisterMagStripeFieldType(); }
  CFldMagStripe* Add(const char16_t* name) {
    auto* f = new CFldMagStripe(label.get());
    f->SetFieldName(name);
    f->Record().box = RECT{10, 10, 210, 130};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

void SetName(CFldMagStripe& f, int track, std::u16string_view name) {
  std::fill(std::begin(f.Mag().sourceName[track]), std::end(f.Mag().sourceName[track]), u'\0');
  std::copy(name.begin(), name.end(), f.Mag().sourceName[track]);
}

std::string MagTextOf(plat::HGLOBAL block) {
  std::string out;
  if (!block) return out;
  out = static_cast<const char*>(plat::GlobalLock(block));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return out;
}

// What the driver got with sub-code 193: the record's bytes and the three texts.
struct MagSeen {
  std::vector<unsigned char> head;
  std::string tracks[3];
};

// A label bound to the recording fake driver, keeping every magnetic-stripe record.
struct MagPrinter : labeltest::BoundLabel {
  MagPrinter() {
    RegisterMagStripeFieldType();
    Install("MAG.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"MAG", nullptr), 1);
    label->Record().width = 800;
    label->Record().height = 600;
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_GetPrinterName || call.subCode != subcode::MagStripeEncode) return std::nullopt;
      const auto* r = FromPrnWord<const PRNIO_MAGSTRIPE>(args[0]);
      MagSeen s;
      s.head.assign(reinterpret_cast<const unsigned char*>(r), reinterpret_cast<const unsigned char*>(r) + 138);
      for (int t = 0; t < 3; ++t) s.tracks[t] = FromPrnWord<const char>(r->track[t]);
      seen.push_back(s);
      return PrnWord(7);
    });
  }
  std::vector<MagSeen> seen;
};

}  // namespace

// Codes from the ISO 7811 character tables: track 1 is 6 bits from the blank (0x20) plus
// odd parity in bit 6, tracks 2 and 3 four bits from '0' plus odd parity in bit 4.
TEST(MagStripeTracks, CharacterCodesFollowTheIsoTables) {
  struct Case {
    char c;
    int restrict, sentinels;
    int track1;
  } track1[] = {
      {' ', 1, 0, 0x40}, {'0', 1, 0, 0x10}, {'A', 1, 0, 0x61}, {'Z', 1, 0, 0x7A}, {'^', 1, 0, 0x3E},
      {'%', 0, 1, 0x45}, {'?', 0, 1, 0x1F}, {'%', 0, 0, 255},  {'!', 1, 0, 255},  {'!', 0, 0, 0x01},
      {'_', 0, 0, 0x7F}, {'a', 0, 1, 255},  {'~', 0, 1, 255},
  };
  for (const Case& c : track1) {
    SCOPED_TRACE(std::string("track 1 '") + c.c + "'");
    EXPECT_EQ(magstripe::EncodeTrack1Character(c.c, c.restrict, c.sentinels), c.track1);
  }
  struct Case23 {
    char c;
    int separator, sentinels;
    int code;
  } track23[] = {
      {'0', 0, 0, 0x10}, {'1', 0, 0, 0x01}, {'9', 0, 0, 0x19}, {'=', 0, 0, 0x0D}, {';', 0, 1, 0x0B},
      {'?', 0, 1, 0x1F}, {';', 0, 0, 255},  {'<', 1, 0, 0x1C}, {'<', 0, 0, 255},  {':', 1, 1, 255},
      {'>', 1, 1, 255},  {'A', 1, 1, 255},
  };
  for (const Case23& c : track23) {
    SCOPED_TRACE(std::string("track 2 '") + c.c + "'");
    EXPECT_EQ(magstripe::EncodeTrack23Character(c.c, c.separator, c.sentinels), c.code);
  }
  EXPECT_EQ(magstripe::MakeOddParity(0x03, 4), 0x13);
  EXPECT_EQ(magstripe::MakeOddParity(0x17, 4), 0x07);
}

TEST(MagStripeTracks, FilteringByTrackAndFormat) {
  struct Case {
    int track;
    bool hex;
    const char* in;
    const char* out;
  } cases[] = {
      {0, false, "ABC%123?", "ABC123"},
      {0, false, "B4111;^DOE/JOHN^2512", "B4111;^DOE/JOHN^2512"},
      {1, false, "12=34;", "12=34"},
      {1, false, ";4111111111111111=2512?", "4111111111111111=2512"},
      {2, false, "+0 1<2>3:A", "0123"},
      {0, true, "abc%?~", "abc%?~"},
      {2, true, "0AfF", "0AfF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(magstripe::FilterTrack(c.track, c.in, c.hex), c.out);
  }
  // lower case and control characters have no track 1 code: the field upper-cases first
  EXPECT_EQ(magstripe::FilterTrack(0, "a\tB{}|~", false), "B");
}

TEST(MagStripePrint, TheDriverGetsTheFilteredTracks) {
  MagPrinter p;
  auto* f = new CFldMagStripe(p.label.get());
  p.label->AddFieldEx(f, 0, 0);
  for (int t = 0; t < 3; ++t) f->Mag().enabled[t] = 1;
  f->Mag().iso[1] = 1;
  f->Mag().hex[2] = 1;
  f->Mag().word = 0x1234;
  f->MergeTrackDataIntoObject(u"abc%123?", 0);
  f->MergeTrackDataIntoObject(u"12=34;", 1);
  f->MergeTrackDataIntoObject(u"0aFF", 2);
  EXPECT_EQ(f->Print(nullptr, nullptr, 0), 1);
  ASSERT_EQ(p.seen.size(), 1u);
  const MagSeen& s = p.seen[0];
  EXPECT_EQ(s.tracks[0], "ABC123");
  EXPECT_EQ(s.tracks[1], "12=34");
  EXPECT_EQ(s.tracks[2], "0aFF") << "hex format: unchanged";
  EXPECT_EQ(f->TrackText(0), "ABC%123?") << "the stored text is upper case afterwards";
  EXPECT_EQ(s.head[15], 0x34);
  EXPECT_EQ(s.head[16], 0x12);
  EXPECT_EQ(std::vector<unsigned char>(s.head.begin() + 18, s.head.begin() + 30),
            (std::vector<unsigned char>{1, 1, 1, 127, 127, 127, 0, 1, 0, 0, 0, 1}));
  EXPECT_TRUE(std::all_of(s.head.begin(), s.head.begin() + 14, [](unsigned char b) { return b == 0; }));
  // a disabled track hands an empty text; without content nothing is encoded
  f->Mag().enabled[1] = 0;
  f->Print(nullptr, nullptr, 0);
  ASSERT_EQ(p.seen.size(), 2u);
  EXPECT_EQ(p.seen[1].tracks[1], "");
  auto* empty = new CFldMagStripe(p.label.get());
  p.label->AddFieldEx(empty, 0, 0);
  empty->Mag().enabled[0] = 1;
  EXPECT_EQ(empty->EncodeMagStripeField(empty->Content()), 0);
  EXPECT_EQ(p.seen.size(), 2u);
}

TEST(MagStripeContent, AreasAreCutAndKeptApart) {
  MagLabel fx;
  auto* f = fx.Add(u"M");
  const std::u16string hundred(100, u'7');
  f->MergeTrackDataIntoObject(u"333", 2);
  f->MergeTrackDataIntoObject(hundred, 1);
  EXPECT_EQ(f->TrackText(1), std::string(80, '7'));
  EXPECT_EQ(f->TrackText(2), "333");
  f->MergeTrackDataIntoObject(u"", 2);
  EXPECT_EQ(f->TrackText(2), "333") << "an empty text changes nothing";
  EXPECT_EQ(plat::GlobalSize(f->Content()), magstripe::kContentBytes);
}

TEST(MagStripeText, SourcesAndTracksRoundTrip) {
  MagLabel fx;
  auto* f = fx.Add(u"Card");
  f->Mag().enabled[0] = f->Mag().enabled[1] = f->Mag().enabled[2] = 1;
  f->Mag().source[0] = magstripe::kSourceFixed;
  f->Mag().source[1] = magstripe::kSourceOther;
  SetName(*f, 1, u"Number");
  f->Mag().source[2] = 2;
  SetName(*f, 2, u"Track3Column");
  f->Mag().iso[0] = 1;
  f->Mag().hex[2] = 1;
  f->Mag().singleStripe = 1;
  f->MergeTrackDataIntoObject(u"HELLO", 0);
  const std::string block = MagTextOf(f->GetFieldDescriptionToText(nullptr));
  const std::string own = block.substr(block.find("ENABLETRACK1"));
  EXPECT_EQ(own,
            "ENABLETRACK1=1\r\n  T1DATASOURCE=FIXED\r\n  T1ISOFORMAT=1\r\n  T1HEXFORMAT=0\r\n  T1CONTENT=\"HELLO\"\r\n"
            "  ENABLETRACK2=1\r\n  T2DATASOURCE=FROMOTHER\r\n  T2DATASOURCENAME=\"Number\"\r\n  T2ISOFORMAT=0\r\n"
            "  T2HEXFORMAT=0\r\n  ENABLETRACK3=1\r\n  T3DATASOURCE=DATABASE\r\n  T3DBTYPE=INTERNAL\r\n"
            "  T3DATASOURCENAME=\"Track3Column\"\r\n  T3ISOFORMAT=0\r\n  T3HEXFORMAT=1\r\n  SHOWSINGLESTRIPE=1\r\n}\r\n")
      << block;
  CFldMagStripe back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(block.c_str() + block.find('{') + 1), 1);
  EXPECT_EQ(back.Mag().source[0], magstripe::kSourceFixed);
  EXPECT_EQ(back.Mag().source[1], magstripe::kSourceOther);
  EXPECT_EQ(back.Mag().source[2], 2);
  EXPECT_EQ(std::u16string(back.Mag().sourceName[2]), u"Track3Column");
  EXPECT_EQ(back.TrackText(0), "HELLO");
  EXPECT_EQ(back.Mag().singleStripe, 1);
  EXPECT_EQ(back.Mag().hex[2], 1);
  const std::string again = MagTextOf(back.GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(again.substr(again.find("ENABLETRACK1")), own);
  // database type 1 reads as server 1; all tracks off writes the enable lines only
  CFldMagStripe ext(fx.label.get());
  ext.SetFieldDescriptionFromText("ENABLETRACK1=1\r\nT1DATASOURCE=DATABASE\r\nT1DBTYPE=EXTERNAL\r\n}\r\n");
  EXPECT_EQ(ext.Mag().source[0], 1);
  CFldMagStripe off(fx.label.get());
  const std::string none = MagTextOf(off.GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(none.substr(none.find("ENABLETRACK1")),
            "ENABLETRACK1=0\r\n  ENABLETRACK2=0\r\n  ENABLETRACK3=0\r\n  SHOWSINGLESTRIPE=0\r\n}\r\n");
}

// The yes/no lines by id through the field's property face: what it sets is what the text
// writes, and a field read from that text answers the same; the source, its name and the
// content are not properties of the face.
TEST(MagStripeFace, FlagsByIdAreTheTextsLines) {
  MagLabel fx;
  auto* f = fx.Add(u"Card");
  const std::pair<int, int> set[] = {{2407, 1}, {2411, 0}, {2412, 1}, {2414, 1}, {2418, 7}, {2421, 1}};
  for (const auto& [id, value] : set) {
    proptext::PropValue v;
    v.number = value;
    EXPECT_EQ(f->SetProperty(id, v), 1) << id;
  }
  for (int id : {2401, 2403, 2406, 2422}) {
    proptext::PropValue v;
    EXPECT_EQ(f->GetProperty(id, v), 0) << id;
    EXPECT_EQ(f->SetProperty(id, v), 0) << id;
  }
  const std::string block = MagTextOf(f->GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(block.substr(block.find("ENABLETRACK1")),
            "ENABLETRACK1=0\r\n  ENABLETRACK2=1\r\n  T2DATASOURCE=FIXED\r\n  T2ISOFORMAT=0\r\n  T2HEXFORMAT=1\r\n"
            "  ENABLETRACK3=1\r\n  T3DATASOURCE=FIXED\r\n  T3ISOFORMAT=1\r\n  T3HEXFORMAT=0\r\n"
            "  SHOWSINGLESTRIPE=1\r\n}\r\n");
  CFldMagStripe back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(block.c_str() + block.find('{') + 1), 1);
  facetest::ExpectSameProperties(back, *f, magstripe::kPropFirst, magstripe::kPropSingleStripe);
}

// The binary label file: the record part, the content block as long data and long source
// names after it; the file opened again gives the same field.
TEST(MagStripeFile, BinaryLabelFileKeepsTracksAndLongNames) {
  testsupport::TempFolder dir;
  const std::filesystem::path file = dir / "mag.lblu";
  const std::u16string longName = u"A_database_column_name_of_forty_characters";
  {
    MagLabel fx;
    auto* f = fx.Add(u"Card");
    f->Mag().enabled[0] = f->Mag().enabled[2] = 1;
    f->Mag().source[0] = 1;
    SetName(*f, 0, longName);
    f->Mag().source[2] = magstripe::kSourceOther;
    SetName(*f, 2, u"Short");
    f->Mag().iso[2] = 1;
    f->Mag().singleStripe = 1;
    f->Record().backSide = 1;
    f->Record().locked = 1;
    f->MergeTrackDataIntoObject(u"TRACK ONE", 0);
    f->MergeTrackDataIntoObject(u"=333=", 2);
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
  }
  MagLabel back;
  int unicode = -1;
  ASSERT_EQ(back.label->FileIO().OpenLabel(plat::WideFromPath(file).c_str(), unicode, nullptr, 1), 1);
  ASSERT_EQ(back.label->GetNoFields(), 1);
  auto* f = dynamic_cast<CFldMagStripe*>(back.label->GetFieldAt(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::u16string(f->FieldName()), u"Card");
  EXPECT_EQ(std::u16string(f->Mag().sourceName[0]), longName);
  EXPECT_EQ(std::u16string(f->Mag().sourceName[2]), u"Short");
  EXPECT_EQ(f->Mag().source[0], 1);
  EXPECT_EQ(f->Mag().source[2], magstripe::kSourceOther);
  EXPECT_EQ(f->Mag().enabled[1], 0);
  EXPECT_EQ(f->Mag().iso[2], 1);
  EXPECT_EQ(f->Mag().singleStripe, 1);
  EXPECT_EQ(f->Record().backSide, 1);
  EXPECT_EQ(f->Record().locked, 1);
  EXPECT_EQ(f->Mag().flags, 0);
  EXPECT_EQ(f->TrackText(0), "TRACK ONE");
  EXPECT_EQ(f->TrackText(2), "=333=");
  EXPECT_EQ(plat::GlobalSize(f->Content()), magstripe::kContentBytes);
}

TEST(MagStripeFile, SqliteLabelFileKeepsTheField) {
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  setup.ws.sqliteLabelFiles = 1;
  ASSERT_TRUE(setup.opened);
  const std::filesystem::path file = setup.tmp / "mag.lbld";
  {
    labeltest::BoundLabel bound(&setup.ws, &setup.setup);
    testsupport::RegisterTestFieldTypes();
    RegisterMagStripeFieldType();
    CLabel& label = *bound.label;
    label.Record().width = 800;
    label.Record().height = 600;
    std::char_traits<char16_t>::copy(label.Record().printerName, u"DrvZpl", 7);  // the slot's printer
    label.Record().printerNumber = 0;
    auto* f = new CFldMagStripe(&label);
    f->SetFieldName(u"Card");
    f->Mag().enabled[1] = 1;
    f->Mag().source[1] = 2;
    SetName(*f, 1, u"Pan");
    f->MergeTrackDataIntoObject(u"4111=25", 1);
    label.AddFieldEx(f, 0, 0);
    ASSERT_EQ(label.SQLite_MainSaveLabelFile(plat::WideFromPath(file).c_str()), 1);
  }
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  ASSERT_EQ(bound.label->SQLite_MainOpenLabelFile(plat::WideFromPath(file).c_str()), 1);
  auto* f = dynamic_cast<CFldMagStripe*>(bound.label->FindFieldFromName(u"Card"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Mag().enabled[1], 1);
  EXPECT_EQ(f->Mag().source[1], 2);
  EXPECT_EQ(std::u16string(f->Mag().sourceName[1]), u"Pan");
  EXPECT_EQ(f->TrackText(1), "4111=25");
}

TEST(MagStripeCopies, ClipboardAndCopiesOfADatabaseTrack) {
  MagLabel fx;
  auto* f = fx.Add(u"Card");
  f->Mag().enabled[1] = 1;
  f->Mag().source[1] = 2;
  SetName(*f, 1, u"Pan");
  f->Mag().reservedWord = 0xBEEF;
  f->MergeTrackDataIntoObject(u"4111", 1);
  // the clone keeps the fetched content and reports the database track
  CField* clone = f->CloneField(fx.label.get());
  auto* c = dynamic_cast<CFldMagStripe*>(clone);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Mag().source[1], 0x82);
  EXPECT_EQ(c->CheckIfDBflagSetForField(), 1);
  EXPECT_EQ(c->GetFieldDataType(), '$');
  EXPECT_EQ(c->FldDatabaseType(), 2);
  char16_t names[1000] = {};
  EXPECT_EQ(c->GetDatabaseFieldName(names), 1);
  EXPECT_EQ(std::u16string(names), u"Pan");
  EXPECT_EQ(c->TrackText(1), "4111");
  EXPECT_NE(c->Content(), f->Content());
  EXPECT_EQ(f->GetFieldDataType(), ' ');
  EXPECT_EQ(f->GetDatabaseNumber(), 2);
  EXPECT_EQ(c->GetDatabaseNumber(), 255);
  EXPECT_EQ(f->CheckIfDBflagSetForField(), 0);
  delete clone;
  // the clipboard object: the content, the common record and the 1830 bytes
  plat::HGLOBAL object = f->MakeClipFieldObject(0);
  ASSERT_NE(object, nullptr);
  const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(object));
  EXPECT_EQ(plat::Le32(bytes + 4), magstripe::kContentBytes);
  EXPECT_EQ(plat::Le32(bytes + 8), magstripe::kClipBytes);
  CFldMagStripe pasted(fx.label.get());
  pasted.PasteField(reinterpret_cast<const tagCLIP_FIELD*>(bytes));
  plat::GlobalUnlock(object);
  plat::GlobalFree(object);
  EXPECT_EQ(pasted.Mag().source[1], 2);
  EXPECT_EQ(std::u16string(pasted.Mag().sourceName[1]), u"Pan");
  EXPECT_EQ(pasted.Mag().reservedWord, 0xBEEF);
  EXPECT_EQ(pasted.TrackText(1), "4111");
  EXPECT_EQ(std::u16string(pasted.FieldName()), u"") << "the label has a field of that name";
  // a modified copy takes the content over
  CFldMagStripe taker(fx.label.get());
  plat::HGLOBAL held = f->Content();
  taker.CopyModifiedField(f);
  EXPECT_EQ(taker.Content(), held);
  EXPECT_EQ(f->Content(), nullptr);
}

TEST(MagStripeScreen, CardFrameAndBars) {
  MagLabel fx;
  auto* f = fx.Add(u"Card");
  f->Record().box = RECT{0, 0, 100, 77};
  HDC dc = CreateCompatibleDC(nullptr);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 90);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 120, 90, WHITENESS);
  EXPECT_EQ(f->Draw(dc, 0), 0) << "no track enabled";
  f->Mag().enabled[0] = f->Mag().enabled[2] = 1;
  EXPECT_EQ(f->Draw(dc, 1), 1) << "not its pass";
  EXPECT_EQ(f->Draw(dc, 0), 1);
  auto dark = [&](int x, int y) { return (GetPixel(dc, x, y) & 0xFFFFFF) == 0; };
  // b = MulDiv(15, 78, 77) = 15, g = (77 - 45 - 4) / 4 = 7: bars at 9, 31 and 53
  EXPECT_TRUE(dark(50, 0) && dark(50, 76) && dark(0, 40) && dark(99, 40)) << "frame";
  EXPECT_TRUE(dark(50, 9) && dark(50, 23) && !dark(50, 24)) << "bar 1";
  EXPECT_FALSE(dark(50, 31) || dark(50, 45)) << "bar 2 is off";
  EXPECT_TRUE(dark(50, 53) && dark(50, 67) && !dark(50, 68)) << "bar 3";
  f->Mag().singleStripe = 1;
  PatBlt(dc, 0, 0, 120, 90, WHITENESS);
  f->Draw(dc, 0);
  EXPECT_TRUE(dark(50, 9));
  EXPECT_FALSE(dark(50, 53)) << "one bar only";
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(MagStripeSource, TracksFromOtherFieldsFollowTheirSource) {
  MagLabel fx;
  auto* source = new testsupport::TestTextField(fx.label.get(), u"Num", u"", u"4111=99");
  fx.label->AddFieldEx(source, 0, 0);
  auto* f = fx.Add(u"Card");
  f->Mag().enabled[1] = 1;
  f->Mag().source[1] = magstripe::kSourceOther;
  SetName(*f, 1, u"Num");
  f->RefreshDataFromOtherFields(0);
  EXPECT_EQ(f->TrackText(1), "4111=99");
  source->content = u"5500=01";
  f->UpdateFieldFromOtherFieldData(0, u"OTHER", u"", 0, nullptr);
  EXPECT_EQ(f->TrackText(1), "4111=99") << "not its source";
  f->UpdateFieldFromOtherFieldData(0, u"NUM", u"", 0, nullptr);
  EXPECT_EQ(f->TrackText(1), "5500=01");
  EXPECT_EQ(fx.label->IsLabelModified(), 1);
  // at print time a quoted constant and the field's copy make the track
  SetName(*f, 1, u"\"99\"+Num");
  EXPECT_EQ(f->GetMagStripeDatabaseData(), 1);
  EXPECT_EQ(f->TrackText(1), "995500=01");
  EXPECT_EQ(f->GetFieldDataType(), '"');
}

// The check before a job: a database track whose data changes stops the printer from
// repeating the label; a driver without magnetic-stripe support is asked sub-code 24.
TEST(MagStripeSerial, PrinterCheckTable) {
  struct Case {
    std::uint8_t source;
    int constant, support, noDb;
    int answer, flags, perLabel, missing;
  } cases[] = {
      {1, 0, 0, 0, 0, 0x200, 1, 1}, {1, 1, 1, 0, 1, 0, 1, 0},      {127, 0, 0, 1, 0, 0x4, 0, 0},
      {2, 0, 1, 1, 0, 0x200, 1, 0}, {0x81, 0, 0, 0, 1, 0, 0, 0},   {126, 0, 0, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "source " << int(c.source) << " constant " << c.constant << " 191 "
                                      << c.support << " 24 " << c.noDb);
    MagLabel fx;
    fx.driver.answers[subcode::MagStripeSupport] = c.support;
    fx.driver.answers[subcode::BitmapsStopCounting] = c.noDb;
    auto* f = fx.Add(u"Card");
    f->Mag().source[0] = c.source;
    fx.label->Data().printState.constantData = c.constant;
    EXPECT_EQ(f->pCheckSerial(nullptr, 1), c.answer);
    const tagPRINT_JOB& j = fx.label->Data().job;
    EXPECT_EQ(j.serialFlags, c.flags);
    EXPECT_EQ(j.jobPerLabel, c.perLabel);
    EXPECT_EQ(j.realDbBitmap1, c.missing);
  }
}

TEST(MagStripeRemote, LongFieldDataText) {
  MagLabel fx;
  auto* f = fx.Add(u"Card");
  plat::HGLOBAL block = nullptr;
  EXPECT_EQ(f->GetLongFieldData(&block), 0) << "no content";
  EXPECT_EQ(block, nullptr);
  f->Mag().enabled[0] = f->Mag().enabled[2] = 1;
  f->Mag().iso[0] = 1;
  f->Mag().hex[2] = 1;
  f->MergeTrackDataIntoObject(u"JOHN DOE", 0);
  const int n = f->GetLongFieldData(&block);
  const std::string text = MagTextOf(block);
  EXPECT_EQ(text, "1 0 1 1 0 0 0 0 1 \"JOHN DOE\"");
  EXPECT_EQ(n, int(text.size()));
}
