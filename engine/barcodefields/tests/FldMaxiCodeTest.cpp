// The MaxiCode field: the postal country table, its picture read back by zxing-cpp at
// printer resolutions the encoder does not take and in every turn, one symbol text for the
// picture and the printer, its property text, label files and clipboard, and its printing
// through the recording driver.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/SdkCommon.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/label/TestFields.h"

namespace {

struct DotsDriver : testsupport::TestDriver {
  int per10mm = 80;
  void ActualToPrinter(const RECT* in, RECT* out) override {
    *out = RECT{in->left * per10mm / 100, in->top * per10mm / 100, in->right * per10mm / 100,
                in->bottom * per10mm / 100};
  }
};

struct MaxiLabel : labeltest::LabelFixture {
  explicit MaxiLabel(int per10mm = 80) {
    symbols::BindEncoderModules(testsupport::BinDir());
    RegisterMaxiCodeField();
    dots.per10mm = per10mm;
    label->SetDriver(&dots);
    dots.SetColors({0, 0, 0});
  }
  ~MaxiLabel() { symbols::BindEncoderModules({}); }
  CFldMaxiCode* Add(const char16_t* name, std::u16string_view content) {
    auto* f = new CFldMaxiCode(label.get());
    f->AddGeneralIntoEditField(0, nullptr);
    f->SetFieldName(name);
    f->Record().box = RECT{100, 100, 400, 400};
    fixedtext::Store(f->Maxi().postcode, u"152382802");
    f->SetCountry(840);
    f->Maxi().serviceClass = 1;
    EXPECT_EQ(f->PokeFieldWithNewData(std::u16string(content).c_str()), 1);
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  testsupport::ScopedFieldTypes types;
  DotsDriver dots;
};

// The image turned back by quarter turns (clockwise turns undone).
testsupport::GreyImage Unturned(const testsupport::GreyImage& g, int turns) {
  testsupport::GreyImage out = g;
  for (int t = 0; t < (turns & 3); ++t) {
    testsupport::GreyImage next(out.height, out.width);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) next.at(y, out.width - 1 - x) = out.at(x, y);
    out = next;
  }
  return out;
}

testsupport::Decoded ReadMaxi(const testsupport::GreyImage& g) {
  testsupport::ZxingOptions o;
  o.formats = "MaxiCode";
  o.pure = true;
  return testsupport::ReadWithZxing(g.WithMargin(10), o);
}

using testsupport::PropertyText;

RECT DotsOf(MaxiLabel& fx, const RECT& box) {
  RECT out{};
  fx.dots.ActualToPrinter(&box, &out);
  return RECT{0, 0, out.right - out.left, out.bottom - out.top};
}

const char kMode2Text[] = "152382802\x1D" "840\x1D" "001\x1D";

}  // namespace

TEST(FldMaxiCode, CountryTable) {
  const auto rows = CMaxiCode::CountryTable();
  ASSERT_EQ(rows.size(), 100u);
  std::set<std::string> codes;
  int mode3 = 0;
  for (const tagPOSTCOUNTRYTABLE& r : rows) {
    EXPECT_EQ(std::string(r.code).size(), 3u) << r.name;
    codes.insert(r.code);
    mode3 += r.mode1 == 3;
  }
  EXPECT_EQ(codes.size(), 100u);
  EXPECT_EQ(mode3, 6);
  EXPECT_EQ(std::string(rows.front().name), "Algeria");
  EXPECT_EQ(std::string(rows.back().code), "894");
  struct Telling {
    const char* code;
    int mode1, mode2, length1, length2;
  } telling[] = {{"840", 2, 2, 5, 9},       {"124", 3, 3, 0x86, 0},    {"826", 3, 3, 0x86, 0x87},
                 {"528", 2, 3, 4, 0x86},    {"470", 3, 3, 0x85, 0x86}, {"392", 2, 2, 3, 5},
                 {"076", 2, 2, 5, 8},       {"352", 2, 2, 3, 0}};
  for (const Telling& t : telling) {
    const tagPOSTCOUNTRYTABLE* r = CMaxiCode::GetCountryTableEntry(t.code);
    ASSERT_NE(r, nullptr) << t.code;
    EXPECT_EQ(r->mode1, t.mode1) << t.code;
    EXPECT_EQ(r->mode2, t.mode2) << t.code;
    EXPECT_EQ(r->length1, t.length1) << t.code;
    EXPECT_EQ(r->length2, t.length2) << t.code;
  }
  for (const char* code : {"218", "340", "748"}) EXPECT_EQ(CMaxiCode::GetCountryTableEntry(code)->mode1, 3);
  EXPECT_EQ(CMaxiCode::GetCountryTableEntry("999"), nullptr);
  // every country has a first form; a form takes letters exactly when its mode is 3, and
  // a country without a second form repeats the first one's mode
  constexpr std::uint8_t kAlnum = tagPOSTCOUNTRYTABLE::kAlphanumeric;
  int lengths[8] = {};
  for (const tagPOSTCOUNTRYTABLE& r : rows) {
    SCOPED_TRACE(r.name);
    const int first = r.length1 & ~kAlnum, second = r.length2 & ~kAlnum;
    EXPECT_TRUE(first >= 3 && first <= 7);
    EXPECT_TRUE(second == 0 || (second > first && second <= 9));
    EXPECT_EQ((r.length1 & kAlnum) != 0, r.mode1 == 3);
    if (second) EXPECT_EQ((r.length2 & kAlnum) != 0, r.mode2 == 3);
    else EXPECT_EQ(r.mode2, r.mode1);
    if (!second && r.mode1 == 2) ++lengths[first];
  }
  // the one-form numeric countries by their length: 38 of five digits, 30 of four, 15 of
  // six, 3 of three, Romania's seven
  EXPECT_EQ(lengths[5], 38);
  EXPECT_EQ(lengths[4], 30);
  EXPECT_EQ(lengths[6], 15);
  EXPECT_EQ(lengths[3], 3);
  EXPECT_EQ(lengths[7], 1);
  EXPECT_EQ(CMaxiCode::GetCountryTableEntry("748")->length1, kAlnum | 4);
}

// The encoder's resolution for a printer: the nearest, or twice the printer's halved when
// that is nearer (152 and 100 dpi); ties keep the whole symbol, and a printer halfway
// between two resolutions (500 dpi) takes the lower.
TEST(FldMaxiCode, EncoderResolutionHalvesForCoarsePrinters) {
  struct Case {
    int per10mm, dpi;
    bool halved;
  } cases[] = {{60, 300, true},  {39, 200, true},   {80, 200, false},  {118, 300, false}, {120, 300, false},
               {100, 300, false}, {160, 400, false}, {197, 400, false}, {240, 600, false}, {480, 1200, false}};
  for (const Case& c : cases) {
    bool halved = !c.halved;
    EXPECT_EQ(CMaxiCode::EncoderResolution(c.per10mm, &halved), c.dpi) << c.per10mm;
    EXPECT_EQ(halved, c.halved) << c.per10mm;
  }
}

// The symbol's printed size in 0.1 mm stays within a twentieth of its size at 300 dpi, the
// encoder's own resolution, at 152, 203 and 305 dpi (the nearest resolution alone printed
// it a third too large at 152), and zxing-cpp reads the printed picture at each.
TEST(FldMaxiCode, PrintedSizeStaysRightAtCoarseResolutions) {
  int reference = 0;
  for (int per10mm : {118, 60, 80, 120}) {
    SCOPED_TRACE(per10mm);
    MaxiLabel fx(per10mm);
    CFldMaxiCode* f = fx.Add(u"MAXI", u"Orvane parcel 42");
    f->Maxi().printAsBitmap = 1;
    f->UpdateFieldSize();
    const RECT& box = f->Record().box;
    if (!reference) reference = box.right - box.left;
    EXPECT_NEAR(box.right - box.left, reference, reference / 20);
    EXPECT_NEAR(box.bottom - box.top, reference, reference / 20 + reference / 10);
    plat::gdi::OwnedBitmap picture(f->MaxiCodeToBitmap(DotsOf(fx, box), 0));
    ASSERT_TRUE(picture);
    const testsupport::Decoded zx = ReadMaxi(testsupport::GreyOf(picture));
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, std::string(kMode2Text) + "Orvane parcel 42");
  }
}

// At 152, 203, 305 and 300 dpi, in every turn, the printed picture reads back as the structured
// carrier message and the data; the box is the symbol's at the encoder's nearest
// resolution, and the picture keeps it at a whole scale.
TEST(FldMaxiCode, PictureReadsBackAtEveryResolutionAndTurn) {
  for (int per10mm : {60, 80, 120, 118})
    for (int turns = 0; turns < 4; ++turns) {
      SCOPED_TRACE(per10mm * 10 + turns);
      MaxiLabel fx(per10mm);
      CFldMaxiCode* f = fx.Add(u"MAXI", u"Orvane parcel 42");
      f->Record().rotation = std::int16_t(turns);
      f->Maxi().printAsBitmap = 1;
      f->UpdateFieldSize();
      POINT symbol{};
      ASSERT_EQ(symbols::Encoders().maxi.MaxiCodeCalcSize(&symbol, per10mm, 1, 1, 2, u"152382802", 840, 1,
                                                          u"Orvane parcel 42", 1),
                1);
      const RECT area = DotsOf(fx, f->Record().box);
      const int width = (turns & 1) ? area.bottom : area.right, height = (turns & 1) ? area.right : area.bottom;
      EXPECT_GE(width, symbol.x);
      EXPECT_LE(width, symbol.x + 2);
      EXPECT_GE(height, symbol.y);
      EXPECT_LE(height, symbol.y + 2);
      plat::gdi::OwnedBitmap picture(f->MaxiCodeToBitmap(area, turns));
      ASSERT_TRUE(picture);
      const testsupport::Decoded zx = ReadMaxi(Unturned(testsupport::GreyOf(picture), turns));
      ASSERT_TRUE(zx.ok) << zx.error;
      EXPECT_EQ(zx.text, std::string(kMode2Text) + "Orvane parcel 42");
    }
}

// The picture and the printer get one symbol text: without postal data both have mode 4;
// symbol number and count 0 are 1 for both.
// An edited copy hands its message back with its record (the property sheet's OK); the
// field keeps a block of its own.
TEST(FldMaxiCode, ModifiedCopyHandsBackItsMessage) {
  MaxiLabel fx;
  CFldMaxiCode* f = fx.Add(u"MAXI", u"OLD MESSAGE");
  std::unique_ptr<CField> copy(f->CloneField(fx.label.get()));
  auto* edited = static_cast<CFldMaxiCode*>(copy.get());
  edited->SetContent(u"NEW MESSAGE");
  edited->Maxi().serviceClass = 7;
  f->CopyModifiedField(edited);
  EXPECT_EQ(f->Content(), u"NEW MESSAGE");
  EXPECT_EQ(f->Maxi().serviceClass, 7);
  edited->SetContent(u"LATER");
  EXPECT_EQ(f->Content(), u"NEW MESSAGE");
}

TEST(FldMaxiCode, OneSymbolTextForPictureAndPrinter) {
  MaxiLabel fx;
  CFldMaxiCode* f = fx.Add(u"MAXI", u"NO POSTAL DATA");
  f->Maxi().postalFlag = 0;
  f->Maxi().symbolNumber = 0;
  f->Maxi().symbolCount = 0;
  EXPECT_EQ(f->DriverSymbolText(), "1 1 4 123456 840 001 \"NO POSTAL DATA\"");
  f->Maxi().printAsBitmap = 1;
  f->UpdateFieldSize();
  plat::gdi::OwnedBitmap picture(f->MaxiCodeToBitmap(DotsOf(fx, f->Record().box), 0));
  ASSERT_TRUE(picture);
  const testsupport::Decoded zx = ReadMaxi(testsupport::GreyOf(picture));
  ASSERT_TRUE(zx.ok) << zx.error;
  EXPECT_EQ(zx.text, "NO POSTAL DATA");
  f->Maxi().postalFlag = 1;
  f->Maxi().symbolNumber = 2;
  f->Maxi().symbolCount = 3;
  EXPECT_EQ(f->DriverSymbolText(), "2 3 2 152382802 840 001 \"NO POSTAL DATA\"");
  plat::HGLOBAL longData = nullptr;
  ASSERT_GT(f->GetLongFieldData(&longData), 0);
  plat::GlobalHolder hold(longData);
  EXPECT_STREQ(static_cast<const char*>(plat::GlobalLock(longData)), f->DriverSymbolText().c_str());
  plat::GlobalUnlock(longData);
}

TEST(FldMaxiCode, PropertyTextRoundTrip) {
  MaxiLabel fx;
  CFldMaxiCode* f = fx.Add(u"MAXI", u"line \u00e9");
  f->Maxi().printAsBitmap = 1;
  f->Maxi().symbolNumber = 2;
  f->Maxi().symbolCount = 4;
  f->Maxi().serviceClass = 7;
  f->Maxi().sources[kMaxiPostcode] = kMaxiDatabase + 2;
  fixedtext::Store(f->Maxi().sourceNames[kMaxiPostcode], u"Zip");
  f->Maxi().sources[kMaxiClass] = kMaxiFromOther;
  fixedtext::Store(f->Maxi().sourceNames[kMaxiClass], u"Other");
  const std::string text = PropertyText(*f);
  EXPECT_EQ(text.find("FIELD(MAXICODE)"), 0u) << text;
  for (const char* line : {"PRINTASBITMAP=1", "DATAFIELDDATASOURCE=FIXED", "POSTCODEDATASOURCE=DATABASE",
                           "POSTCODEDBTYPE=INTERNAL", "POSTSOURCENAME=\"Zip\"", "CLASSDATASOURCE=FROMOTHER",
                           "CLASSSOURCENAME=\"Other\"", "SYMBOLNUMBER=2", "NOSYMBOLS=4", "POSTCODE=\"152382802\"",
                           "COUNTRYCODE=840", "CLASSSERVICE=7"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find("DATASOURCENAME"), std::string::npos) << "a fixed part writes no name";
  EXPECT_LT(text.find("POSTCODEDATASOURCE"), text.find("POSTCODEDBTYPE"));
  EXPECT_LT(text.find("POSTCODEDBTYPE"), text.find("POSTSOURCENAME"));
  EXPECT_LT(text.find("POSTSOURCENAME"), text.find("COUNTRYDATASOURCE"));

  CFldMaxiCode back(fx.label.get());
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  EXPECT_EQ(back.Content(), f->Content());
  EXPECT_EQ(back.Maxi().printAsBitmap, 1);
  EXPECT_EQ(back.Maxi().symbolNumber, 2);
  EXPECT_EQ(back.Maxi().symbolCount, 4);
  EXPECT_EQ(back.Maxi().serviceClass, 7);
  EXPECT_EQ(back.Maxi().sources[kMaxiData], kMaxiFixed);
  EXPECT_EQ(back.Maxi().sources[kMaxiPostcode], kMaxiDatabase + 2);
  EXPECT_EQ(back.Maxi().sources[kMaxiClass], kMaxiFromOther);
  EXPECT_EQ(std::u16string(fixedtext::View(back.Maxi().sourceNames[kMaxiPostcode])), u"Zip");
  EXPECT_EQ(back.GetDatabaseNumber(), 2);

  // a country of the table sets its mode, one outside it keeps the mode
  CFldMaxiCode uk(fx.label.get());
  ASSERT_EQ(uk.SetFieldDescriptionFromText("FIELD(MAXICODE)\r\n{\r\nCOUNTRYCODE=826\r\n}\r\n"), 1);
  EXPECT_EQ(uk.Maxi().mode, 3);
  EXPECT_EQ(uk.Maxi().country, 826);
  ASSERT_EQ(uk.SetFieldDescriptionFromText("FIELD(MAXICODE)\r\n{\r\nCOUNTRYCODE=999\r\n}\r\n"), 1);
  EXPECT_EQ(uk.Maxi().mode, 3);
  EXPECT_EQ(uk.Maxi().country, 999);
}

TEST(FldMaxiCode, LabelFileRoundTrip) {
  for (int unicode : {0, 1}) {
    SCOPED_TRACE(unicode);
    MaxiLabel fx;
    CFldMaxiCode* a = fx.Add(u"Fixed", u"Gr\u00fc\u00dfe");
    a->Maxi().printAsBitmap = 1;
    a->Maxi().symbolNumber = 3;
    a->Maxi().symbolCount = 5;
    a->Maxi().spare = 9;
    a->SetCountry(826);
    fixedtext::Store(a->Maxi().postcode, u"B1050");
    a->Maxi().serviceClass = 12;
    a->Record().prePrinted = 1;
    a->Record().locked = 1;
    a->Maxi().sources[kMaxiCountry] = kMaxiDatabase + 1;
    fixedtext::Store(a->Maxi().sourceNames[kMaxiCountry], u"AVeryLongDatabaseColumnNameOver26");
    a->Maxi().sources[kMaxiClass] = kMaxiFromOther;
    fixedtext::Store(a->Maxi().sourceNames[kMaxiClass], u"Other");

    testsupport::TempFolder dir;
    const std::u16string path = plat::WideFromPath(dir / (unicode ? "maxi.lab" : "maxi.lbl"));
    ASSERT_EQ(fx.label->FileIO().SaveLabelToFile(path.c_str(), unicode), 0);
    MaxiLabel back;
    int u = -1;
    ASSERT_EQ(back.label->FileIO().OpenLabel(path.c_str(), u, nullptr, 1), 1);
    auto* a2 = dynamic_cast<CFldMaxiCode*>(back.label->FindFieldFromName(u"Fixed"));
    ASSERT_TRUE(a2);
    EXPECT_EQ(a2->Content(), a->Content());
    EXPECT_EQ(a2->Maxi().printAsBitmap, 1);
    EXPECT_EQ(a2->Maxi().symbolNumber, 3);
    EXPECT_EQ(a2->Maxi().symbolCount, 5);
    EXPECT_EQ(a2->Maxi().spare, 9);
    EXPECT_EQ(a2->Maxi().mode, 3);
    EXPECT_EQ(a2->Maxi().country, 826);
    EXPECT_EQ(std::u16string(fixedtext::View(a2->Maxi().postcode)), u"B1050");
    EXPECT_EQ(a2->Record().prePrinted, 1);
    EXPECT_EQ(a2->Record().locked, 1);
    EXPECT_EQ(a2->Maxi().sources[kMaxiCountry], kMaxiDatabase + 1);
    EXPECT_EQ(std::u16string(fixedtext::View(a2->Maxi().sourceNames[kMaxiCountry])),
              u"AVeryLongDatabaseColumnNameOver26");
    EXPECT_EQ(a2->Maxi().sources[kMaxiClass], kMaxiFromOther);
    EXPECT_EQ(std::u16string(fixedtext::View(a2->Maxi().sourceNames[kMaxiClass])), u"Other");
  }
}

TEST(FldMaxiCode, ClipboardCopiesAndTheRegistry) {
  MaxiLabel fx;
  CFldMaxiCode* a = fx.Add(u"Orig", u"CLIP DATA");
  a->Maxi().printAsBitmap = 1;
  a->Maxi().symbolNumber = 2;
  a->SetCountry(124);
  plat::GlobalHolder object(a->MakeClipFieldObject(0));
  ASSERT_TRUE(object.get());
  CFldMaxiCode pasted(fx.label.get());
  pasted.PasteField(static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(object.get())));
  plat::GlobalUnlock(object.get());
  EXPECT_EQ(pasted.Content(), a->Content());
  EXPECT_EQ(pasted.Maxi().symbolNumber, 2);
  EXPECT_EQ(pasted.Maxi().country, 124);
  EXPECT_EQ(pasted.Maxi().mode, 3);
  EXPECT_EQ(pasted.Maxi().printAsBitmap, 1);

  std::unique_ptr<CField> clone(a->CloneField(fx.label.get()));
  auto* c = dynamic_cast<CFldMaxiCode*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Maxi().country, 124);
  EXPECT_EQ(c->Content(), a->Content());

  std::unique_ptr<CField> made(fx.label->GetNewFieldFromType(kFieldMaxiCode));
  auto* m = dynamic_cast<CFldMaxiCode*>(made.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Maxi().printAsBitmap, 0);
  EXPECT_EQ(m->Maxi().mode, 2);
  EXPECT_EQ(m->Maxi().country, 840);
  char16_t name[kFieldNameChars] = {};
  made->GetFieldTypeDisplayName(name);
  EXPECT_EQ(std::u16string(name), u"MaxiCode");
}

// Through the recording fake driver: without the printer's MaxiCode the field sends its
// picture although its flag says otherwise; with it the driver gets type 15, the turn and
// the symbol text, and a driver that refuses fails the label.
TEST(FldMaxiCode, PrintsAsPictureOrNativeAndFailsWhenRefused) {
  for (int native : {0, 1})
    for (int accept : {0, 1}) {
      SCOPED_TRACE(native * 10 + accept);
      labeltest::BoundLabel p;
      symbols::BindEncoderModules(testsupport::BinDir());
      testsupport::ScopedFieldTypes types;
      RegisterMaxiCodeField();
      p.Install("MXD.d32");
      ASSERT_EQ(p.host.printer.LoadLabelDriver(u"MXD", nullptr), 1);
      int barcodes = 0, type = 0, rotation = -1;
      std::string decoded, sent;
      p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
        if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::NativeMaxiCode) return PrnWord(native);
        if (call.code == PRNIO_pBarCode) {
          ++barcodes;
          type = int(args[1]);
          rotation = int(args[6]);
          if (const char* d = FromPrnWord<const char>(args[7])) sent = d;
          return PrnWord(accept);
        }
        if (call.code == PRNIO_pBitBlt) {
          decoded = ReadMaxi(testsupport::GreyOf(static_cast<HBITMAP>(FromPrnWord<void>(args[2])))).text;
          return PrnWord(1);
        }
        return std::nullopt;
      });
      auto* f = new CFldMaxiCode(p.label.get());
      f->AddGeneralIntoEditField(0, nullptr);
      fixedtext::Store(f->Maxi().postcode, u"152382802");
      f->Record().rotation = native ? 1 : 0;
      f->SetFieldName(u"SYM");
      f->Record().box = RECT{100, 100, 400, 400};
      f->PokeFieldWithNewData(u"PRINTED OR REFUSED");
      p.label->AddFieldEx(f, 0, 0);
      RECT dots{80, 80, 400, 400};
      const int answer = f->Print(nullptr, &dots, 0);
      if (native) {
        EXPECT_EQ(barcodes, 1);
        EXPECT_EQ(type, 15);
        EXPECT_EQ(rotation, 1);
        EXPECT_EQ(sent, "1 1 2 152382802 840 001 \"PRINTED OR REFUSED\"");
        EXPECT_EQ(answer, accept) << "a refused symbol fails the label";
      } else {
        EXPECT_EQ(barcodes, 0);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(decoded, std::string(kMode2Text) + "PRINTED OR REFUSED");
        EXPECT_EQ(f->Maxi().printAsBitmap, 0) << "the stored flag stays";
      }
      symbols::BindEncoderModules({});
    }
}

// Content the symbol cannot carry fails the field before the driver hears of it.
TEST(FldMaxiCode, ContentTheSymbolCannotCarryIsRefused) {
  struct Case {
    const char* why;
    int country;
    const char16_t* postcode;
    std::u16string data;
  } cases[] = {
      {"letters in a mode 2 postcode", 840, u"1523A", u"data"},
      {"an empty mode 2 postcode", 840, u"", u"data"},
      {"seven characters in a mode 3 postcode", 826, u"B1050AA", u"data"},
      {"small letters in a mode 3 postcode", 826, u"b1050", u"data"},
      {"Cyrillic outside the code page", 840, u"152382802", u"\u0416\u0417"},
      {"longer than the symbol text", 840, u"152382802", std::u16string(500, u'A')},
  };
  for (const Case& c : cases)
    for (int native : {0, 1}) {
      SCOPED_TRACE(std::string(c.why) + (native ? " native" : " picture"));
      labeltest::BoundLabel p;
      symbols::BindEncoderModules(testsupport::BinDir());
      testsupport::ScopedFieldTypes types;
      RegisterMaxiCodeField();
      p.Install("MXR.d32");
      ASSERT_EQ(p.host.printer.LoadLabelDriver(u"MXR", nullptr), 1);
      int sent = 0;
      p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
        if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::NativeMaxiCode) return PrnWord(native);
        if (call.code == PRNIO_pBarCode || call.code == PRNIO_pBitBlt) {
          ++sent;
          return PrnWord(1);
        }
        return std::nullopt;
      });
      auto* f = new CFldMaxiCode(p.label.get());
      f->AddGeneralIntoEditField(0, nullptr);
      f->SetFieldName(u"BAD");
      f->SetCountry(c.country);
      fixedtext::Store(f->Maxi().postcode, c.postcode);
      f->Record().box = RECT{100, 100, 400, 400};
      f->SetContent(c.data);
      p.label->AddFieldEx(f, 0, 0);
      RECT dots{80, 80, 400, 400};
      EXPECT_EQ(f->Print(nullptr, &dots, 0), 0);
      EXPECT_EQ(sent, 0);
      symbols::BindEncoderModules({});
    }
}

// A test-data refresh shows the text as the symbol's data for one refresh and leaves the
// name and the sources as they were; the host's common values speak of the data part.
TEST(FldMaxiCode, TestDataRefreshAndHostValues) {
  MaxiLabel fx;
  CFldMaxiCode* f = fx.Add(u"MAXI", u"STORED DATA");
  ASSERT_EQ(f->PatchFieldWithData(u"PATCHED 7"), 1);
  EXPECT_EQ(f->Content(), u"PATCHED 7");
  EXPECT_EQ(std::u16string(f->FieldName()), u"MAXI");
  for (std::uint8_t source : f->Maxi().sources) EXPECT_EQ(source, kMaxiFixed);
  EXPECT_EQ(f->Maxi().fieldFlags & kMaxiTestData, 0);

  struct Case {
    std::uint8_t source;
    char dataType;
    const char16_t* column;
    int second;
  } cases[] = {
      {kMaxiFixed, ' ', u"", 0},
      {kMaxiFromOther, '"', u"", 0},
      {std::uint8_t(kMaxiDatabase + 1), '#', u"Parcel", 0},
      {std::uint8_t(kMaxiDatabase + 2), '#', u"Parcel", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.source));
    f->Maxi().sources[kMaxiData] = c.source;
    fixedtext::Store(f->Maxi().sourceNames[kMaxiData], u"Parcel");
    tagSDK_COMMON record;
    f->GetSDKcommonValues(&record);
    EXPECT_EQ(record.dataType, c.dataType);
    EXPECT_EQ(std::u16string(record.name), u"MAXI");
    EXPECT_EQ(std::u16string(record.content), u"PATCHED 7");
    EXPECT_EQ(std::u16string(record.column), c.column);
    EXPECT_EQ(record.secondDatabase, c.second);
  }
}
