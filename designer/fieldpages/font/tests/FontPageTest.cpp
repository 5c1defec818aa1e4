// The font page over real text fields of the engine, on a label whose printer is the
// recording test driver answering the font sub-codes from a table.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGroupBox>

#include <algorithm>
#include <set>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "designer/fieldpages/font/FaceNames.h"
#include "designer/fieldpages/font/FontSizeWord.h"
#include "designer/fieldpages/font/tests/FontPageFixture.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/LengthUnits.h"
#include "testsupport/ChildProcess.h"
#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"
#include "ui/sheet/Refusal.h"
// Qt last: its "slots" keyword would stand in the way of the headers above.
#include "engine/fields/tests/TextOcr.h"
#include "platform/gdi/QtBridge.h"

namespace {

using namespace designer::fontctl;
using fonttest::Fixture;
using fonttest::Sheet;
namespace fw = designer::fontword;

// The family fontconfig's own tool picks for a name.
std::string FcMatch(const std::string& name) {
  testsupport::ChildProcess fc({"fc-match", "-f", "%{family[0]}\n", name});
  return fc.ReadLine().value_or("");
}

// The field drawn as the label view draws it, one label unit a pixel.
QImage Drawn(CField& field) {
  HDC screen = GetDC(nullptr);
  HDC view = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 800, 600);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(view, canvas);
  PatBlt(view, 0, 0, 800, 600, WHITENESS);
  field.Draw(view, 0);
  SelectObject(view, old);
  QImage drawn = plat::gdi::ImageFromBitmap(canvas).convertToFormat(QImage::Format_RGB32);
  DeleteObject(canvas);
  DeleteDC(view);
  return drawn;
}

struct Ink {
  int pixels = 0, top = 1 << 20, bottom = -1;
};
Ink InkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 200) {
        ++ink.pixels;
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

std::u16string Name(const CFldSingleLineText& f) { return f.Text().ttFontName; }

void SetTrueType(CFldSingleLineText& f, const char16_t* face, bool points = true, char data = kDataOperator) {
  auto& t = f.Text();
  std::u16string s(face);
  std::copy(s.begin(), s.end(), t.ttFontName);
  t.ttFontName[s.size()] = 0;
  t.fontId = 0;
  t.sizeHeight = fw::Direct(42);
  t.sizeWidth = kSizeMark;
  t.charInterspace = fw::Spacing(0);
  t.textStyle = 0x1000;
  t.textFlags = points ? kTxtSizeInPoints : 0;
  t.dataSource = data;
}

TEST(FontPage, ControlsShownByFieldKind) {
  struct Case {
    const char* what;
    int kind;  // 0 single-line, 1 counter, 2 multi-line
    char data;
    bool printerFonts;
    std::vector<int> shown, hidden;
  } cases[] = {
      {"single-line, TrueType", 0, kDataOperator, true,
       {kMirror, kUnderline69, kStrikethrough, kFit, kNoAutosize, kAlignLeft, kUsePrinterFonts},
       {}},
      {"multi-line", 2, kDataOperator, true, {kAlignLeft, kUsePrinterFonts},
       {kMirror, kUnderline69, kStrikethrough, kFit, kNoAutosize}},
      {"single-line, fixed data", 0, kDataFixed, true, {kMirror}, {kAlignLeft, kAlignCentre, kFit, kNoAutosize}},
      {"counter, no printer fonts", 1, kDataOperator, false, {kFit, kStrikethrough}, {kUsePrinterFonts}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    if (c.printerFonts) f.Fonts({{1, u"A font"}});
    CField* field = nullptr;
    if (c.kind == 2) {
      auto* m = f.Add<CFldMultiLineText>(u"M");
      m->MultiText().dataSource = c.data;
      field = m;
    } else {
      CFldSingleLineText* t = c.kind == 0 ? static_cast<CFldSingleLineText*>(f.Add<CFldText>(u"T"))
                                          : f.Add<CFldAutonumText>(u"C");
      SetTrueType(*t, u"Liberation Sans", true, c.data);
      field = t;
    }
    f.Edit(*field, [&](Sheet& s) {
      for (int id : c.shown) EXPECT_TRUE(s.Shows(id)) << id;
      for (int id : c.hidden) EXPECT_FALSE(s.Shows(id)) << id;
    });
  }
}

TEST(FontPage, DataTypeChangeOffersAlignmentAndFitting) {
  Fixture f;
  auto* t = f.Add<CFldText>(u"T");
  SetTrueType(*t, u"Liberation Sans", true, kDataFixed);
  f.Edit(*t, [&](Sheet& s) {
    EXPECT_FALSE(s.Shows(kAlignCentre));
    EXPECT_FALSE(s.Shows(kFit));
    s.type->SetDataType(kDataOperator);
    EXPECT_TRUE(s.Shows(kAlignCentre));
    EXPECT_TRUE(s.Shows(kFit));
  });
}

TEST(FontPage, FitWithAutomaticSizeOffersSmallestAndLargest) {
  for (bool counter : {false, true}) {
    SCOPED_TRACE(counter ? "counter" : "single-line");
    Fixture f;
    CFldSingleLineText* t =
        counter ? static_cast<CFldSingleLineText*>(f.Add<CFldAutonumText>(u"C")) : f.Add<CFldText>(u"T");
    SetTrueType(*t, u"Liberation Sans");
    t->Text().textFlags |= kTxtFit;
    t->Text().fitTextFlags = 0x04;
    t->Text().maxFont = 0;
    f.Edit(*t, [&](Sheet& s) {
      ASSERT_TRUE(s.Checked(kFit));
      ASSERT_TRUE(s.Checked(kAutoSize));
      EXPECT_EQ(s.C<QLabel>(kHeightLabel)->text(), f.d.host->QText(engtext::IDS_MINIMUM));
      const QStringList widths = s.Items(kWidth);
      ASSERT_FALSE(widths.isEmpty());
      const int smallest = ovn::MM10ToPoints(42);  // 12
      EXPECT_EQ(widths.front(), "0");
      EXPECT_EQ(widths.at(1), QString::number(smallest));
      EXPECT_EQ(widths.back(), "254");
      EXPECT_EQ(s.font->MaxFont(), smallest + 1);  // none yet: one above the smallest
      // a smallest size above the maximum lifts the maximum
      s.C<QComboBox>(kPoints)->setEditText("30");
      emit s.C<QComboBox>(kPoints)->lineEdit()->textEdited("30");
      EXPECT_EQ(s.font->MaxFont(), 30);
      EXPECT_EQ(s.Items(kWidth).at(1), "30");
    });
  }
}

TEST(FontPage, PrinterFontsCheckBoxHiddenWithoutPrinterFonts) {
  Fixture f;
  auto* t = f.Add<CFldText>(u"T");
  SetTrueType(*t, u"Liberation Sans");
  f.Edit(*t, [&](Sheet& s) { EXPECT_FALSE(s.Shows(kUsePrinterFonts)); });
}

TEST(FontPage, StoredCharacterSetIsSelectedAndKept) {
  Fixture f;
  f.d.state->setup.Data().AllowFontCharsets = 1;
  auto* t = f.Add<CFldText>(u"T");
  SetTrueType(*t, u"::A1Arial");
  const int changed = f.Edit(*t, [&](Sheet& s) {
    EXPECT_EQ(s.C<QComboBox>(kFaceList)->currentText(), "Arial");
    EXPECT_EQ(s.font->Charset(), 0xA1);
    EXPECT_EQ(s.C<QComboBox>(kCharset)->currentData().toInt(), 0xA1);
    Fixture::Ok(s);
  });
  EXPECT_EQ(Name(*t), u"::A1Arial");
  (void)changed;
  // the prefix goes back as it was read, lower-case digits too
  SetTrueType(*t, u"::a1Arial");
  f.Edit(*t, Fixture::Ok);
  EXPECT_EQ(Name(*t), u"::a1Arial");
  const auto choose = [&](int charset) {
    f.Edit(*t, [&](Sheet& s) {
      const int at = s.C<QComboBox>(kCharset)->findData(charset);
      ASSERT_GE(at, 0);
      s.C<QComboBox>(kCharset)->setCurrentIndex(at);
      emit s.C<QComboBox>(kCharset)->activated(at);
      Fixture::Ok(s);
    });
  };
  // another character set chosen
  choose(0);
  EXPECT_EQ(Name(*t), u"Arial");
  // and chosen on a plain name: the engine's prefix form
  choose(0xA1);
  EXPECT_EQ(Name(*t), u"::a1Arial");
}

TEST(FontPage, SomeFacesListNoCharacterSets) {
  Fixture f;
  f.d.state->setup.Data().AllowFontCharsets = 1;
  const char16_t* faces[] = {u"Times New Roman", u"Courier New", u"OCR-B 10 BT", u"Modern No. 20", u"Wingdings"};
  for (const char16_t* face : faces) {
    SCOPED_TRACE(QString::fromStdU16String(face).toStdString());
    auto* t = f.Add<CFldText>(face);
    SetTrueType(*t, face);
    f.Edit(*t, [&](Sheet& s) {
      EXPECT_EQ(s.C<QComboBox>(kFaceList)->currentText(), QString::fromStdU16String(face));
      EXPECT_EQ(s.Items(kCharset).size(), 1);  // the default only
    });
  }
  // a face that covers other writing systems lists them
  auto* t = f.Add<CFldText>(u"L");
  SetTrueType(*t, u"Liberation Sans");
  f.Edit(*t, [&](Sheet& s) { EXPECT_GT(s.Items(kCharset).size(), 1); });
}

TEST(FontPage, UnknownFaceIsKeptOnSave) {
  Fixture f;
  auto* t = f.Add<CFldText>(u"T");
  SetTrueType(*t, u"No Such Face Here");
  f.Edit(*t, Fixture::Ok);
  EXPECT_EQ(Name(*t), u"No Such Face Here");
}

TEST(FontPage, NewFieldChoicesShowInTheViewAndAfterReopening) {
  Fixture f;
  auto* t = f.Add<CFldText>(u"T");
  t->Text().dataSource = kDataOperator;
  t->SetFieldContent(u"LOT 4711", nullptr);
  f.labels.driver.SetColors({0, 0, 0, 255, 255, 255});
  f.Edit(
      *t,
      [&](Sheet& s) {
        s.Choose(kFaceList, "Liberation Sans");
        s.C<QComboBox>(kPoints)->setEditText("14");
        EXPECT_TRUE(s.Checked(kBold));  // the label's default font is bold
        s.Click(kAlignCentre);
        Fixture::Ok(s);
      },
      true);
  EXPECT_EQ(Name(*t), u"Liberation Sans");
  EXPECT_EQ(t->Text().sizeHeight, fw::Direct(ovn::PointsToMM10(14)));
  EXPECT_EQ(t->Text().textStyle & 0x1002, 0x1002);
  EXPECT_EQ(t->Text().alignment, 1);
  // the view draws the face fontconfig picks for the stored name
  EXPECT_EQ(QString::fromStdString(FcMatch("Liberation Sans")),
            QString::fromStdU16String(designer::ResolvedFamily(Name(*t))));
  EXPECT_EQ(t->Text().sizeWidth, kSizeMark);  // the face's own width
  // the view shows the text, in bold
  const QImage bold = Drawn(*t);
  EXPECT_EQ(texttest::Ocr(bold), "LOT 4711");
  const Ink boldInk = InkOf(bold);
  const tagLABEL_TEXT kept = t->Text();
  t->Text().textStyle = 0x1000;
  const Ink regular = InkOf(Drawn(*t));
  t->Text() = kept;
  EXPECT_GT(boldInk.pixels, regular.pixels * 5 / 4);
  f.Edit(*t, [&](Sheet& s) {
    EXPECT_EQ(s.C<QComboBox>(kFaceList)->currentText(), "Liberation Sans");
    EXPECT_EQ(s.C<QComboBox>(kPoints)->currentText(), "14");
    EXPECT_TRUE(s.Checked(kBold));
    EXPECT_TRUE(s.Checked(kAlignCentre));
    EXPECT_FALSE(s.Checked(kAlignLeft));
  });
}

TEST(FontPage, WindowsFaceNamesResolveToMetricCompatibleFamilies) {
  struct Case {
    const char16_t* stored;
    const char* family;
  } cases[] = {{u"Arial", "Liberation Sans"}, {u"Times New Roman", "Liberation Serif"}, {u"Courier New", "Liberation Mono"}};
  uitest::EnsureApp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(FcMatch(QString::fromStdU16String(c.stored).toStdString()), c.family);
    EXPECT_EQ(QString::fromStdU16String(designer::ResolvedFamily(c.stored)).toStdString(), c.family);
  }
}

// --- printer fonts ---

struct PrinterFonts : Fixture {
  PrinterFonts() {
    Fonts({{1, u"Z first"}, {2, u"Scalable"}, {3, u"Fixed one"}, {4, u"Spaced"}, {5, u"E fifth"}, {6, u"F sixth"},
           {7, u"G seventh"}});
    On(subcode::ScalableFont, [](std::intptr_t font) { return font == 2 ? 1 : 0; });
    On(subcode::FixedSizeFont, [](std::intptr_t font) { return font == 3 ? 1 : 0; });
    On(subcode::FontMultipliers, [](std::intptr_t) { return 0x0403; });  // 3 widths, 4 heights
    On(subcode::VectorLimits, [](std::intptr_t p) {
      auto* w = reinterpret_cast<std::uint16_t*>(p);
      w[0] = 30, w[1] = 100, w[2] = 40, w[3] = 120;
      return 1;
    });
    On(subcode::FontSizeList, [](std::intptr_t p) {
      auto* word = reinterpret_cast<PrnWord*>(p);
      static const std::uint8_t list[] = {2, 4, 8};
      if (*word != 4) return 0;
      *word = reinterpret_cast<PrnWord>(list);
      return 3;
    });
    Answer(subcode::DefaultFont, 3);
    Answer(subcode::DriverAligns, 1);
  }
  CFldText* PrinterText(int font) {
    auto* t = Add<CFldText>(u"P");
    SetTrueType(*t, u"", false);
    t->Text().ttFontName[0] = 0;
    t->Text().fontId = std::uint16_t(font);
    t->Text().sizeHeight = fw::HeightMultiplier(1);
    t->Text().sizeWidth = fw::WidthMultiplier(1);
    return t;
  }
  static int SpacingColumn(Sheet& s) {
    auto* grid = static_cast<QGridLayout*>(s.C(kFontGroup)->layout());
    int row = 0, column = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(s.C(kSpacing)), &row, &column, &rs, &cs);
    return column;
  }
};

TEST(FontPagePrinterFonts, ListedInEnumerationOrderWithTheSixth) {
  PrinterFonts f;
  auto* t = f.PrinterText(1);
  f.Edit(*t, [&](Sheet& s) {
    EXPECT_TRUE(s.Checked(kUsePrinterFonts));
    EXPECT_EQ(s.Items(kFaceList), (QStringList{"Z first", "Scalable", "Fixed one", "Spaced", "E fifth", "F sixth",
                                               "G seventh"}));
    EXPECT_EQ(s.C<QComboBox>(kFaceList)->currentText(), "Z first");
  });
}

TEST(FontPagePrinterFonts, LimitsBoundTheSizeLists) {
  PrinterFonts f;
  auto* t = f.PrinterText(2);
  t->Text().sizeHeight = fw::Direct(80);
  t->Text().sizeWidth = fw::Direct(80);
  f.Edit(*t, [&](Sheet& s) {
    const QStringList widths = s.Items(kWidth), heights = s.Items(kHeight);
    ASSERT_FALSE(widths.isEmpty());
    ASSERT_FALSE(heights.isEmpty());
    EXPECT_EQ(widths.front(), "3.0");
    EXPECT_EQ(widths.back(), "10.0");
    EXPECT_EQ(heights.front(), "4.0");
    EXPECT_EQ(heights.back(), "12.0");
    for (const QString& w : widths) EXPECT_TRUE(w.toDouble() >= 3.0 && w.toDouble() <= 10.0) << w.toStdString();
    for (const QString& h : heights) EXPECT_TRUE(h.toDouble() >= 4.0 && h.toDouble() <= 12.0) << h.toStdString();
  });
}

TEST(FontPagePrinterFonts, OneFixedSizeHidesSizesAndShiftsSpacing) {
  PrinterFonts f;
  auto* t = f.PrinterText(1);
  f.Edit(*t, [&](Sheet& s) {
    EXPECT_TRUE(s.Shows(kWidth));
    EXPECT_EQ(PrinterFonts::SpacingColumn(s), 2);
    s.Choose(kFaceList, "Fixed one");
    EXPECT_EQ(s.font->Fields().FontId(), 3);
    for (int id : {kWidth, kWidthLabel, kHeight, kHeightLabel}) EXPECT_FALSE(s.Shows(id)) << id;
    EXPECT_EQ(PrinterFonts::SpacingColumn(s), 1);
    s.Choose(kFaceList, "E fifth");
    EXPECT_TRUE(s.Shows(kWidth));
    EXPECT_TRUE(s.Shows(kHeight));
    EXPECT_EQ(PrinterFonts::SpacingColumn(s), 2);
  });
}

TEST(FontPagePrinterFonts, SpacingListInPointsOrInTheLabelsUnit) {
  for (bool metric : {true, false}) {
    SCOPED_TRACE(metric ? "mm" : "inch");
    PrinterFonts f;
    f.Metric(metric);
    auto* t = f.PrinterText(4);
    f.Edit(*t, [&](Sheet& s) {
      ASSERT_TRUE(s.Shows(kRadioPoints));
      EXPECT_TRUE(s.Checked(kRadioPoints));
      EXPECT_EQ(s.Items(kSpacing), (QStringList{"2", "4", "8"}));
      s.Click(kRadioMm);
      // 2, 4 and 8 points are 7, 14 and 28 tenths of a millimetre
      EXPECT_EQ(s.Items(kSpacing), metric ? (QStringList{"0.7", "1.4", "2.8"}) : (QStringList{"0.03", "0.06", "0.11"}));
      s.Click(kRadioPoints);
      EXPECT_EQ(s.Items(kSpacing), (QStringList{"2", "4", "8"}));
    });
  }
}

TEST(FontPagePrinterFonts, MultiplierToScalableGivesEightMillimetresProportional) {
  PrinterFonts f;
  auto* t = f.PrinterText(1);
  f.Edit(*t, [&](Sheet& s) {
    s.Choose(kFaceList, "Scalable");
    EXPECT_EQ(s.font->Fields().FontId(), 2);
    EXPECT_EQ(s.font->Fields().Width(), 0x4050);
    EXPECT_EQ(s.font->Fields().Height(), 0x4050);
    EXPECT_EQ(s.font->Fields().Style(), 4354);
  });
}

TEST(FontPagePrinterFonts, SwitchingModesSetsSizeInPointsAndTheDefaultFont) {
  PrinterFonts f;
  auto* t = f.PrinterText(1);
  f.Edit(*t, [&](Sheet& s) {
    s.Click(kUsePrinterFonts);  // off: TrueType
    EXPECT_FALSE(s.font->PrinterFontMode());
    EXPECT_TRUE(s.Checked(kSizeInPoints));
    EXPECT_TRUE(s.Shows(kPoints));
    EXPECT_EQ(s.font->Fields().FontId(), 0);
    s.Click(kUsePrinterFonts);  // on again: the driver's default font
    EXPECT_TRUE(s.font->PrinterFontMode());
    EXPECT_FALSE(s.Checked(kSizeInPoints));
    EXPECT_EQ(s.font->Fields().FontId(), 3);
    EXPECT_EQ(s.C<QComboBox>(kFaceList)->currentText(), "Fixed one");
  });
}

TEST(FontPagePrinterFonts, UnlistedFaceBeepsOnceWithANote) {
  PrinterFonts f;
  auto* t = f.PrinterText(1);
  f.Edit(*t, [&](Sheet& s) {
    s.font->ChooseFace("Not a printer font");
    EXPECT_EQ(f.beeps, 1);
    EXPECT_FALSE(ui::RefusalOf(s.C(kFaceList)).isEmpty());
    EXPECT_EQ(s.font->Fields().FontId(), 1);  // unchanged
    s.Choose(kFaceList, "E fifth");
    EXPECT_EQ(s.font->Fields().FontId(), 5);
    EXPECT_EQ(f.beeps, 1);
  });
}

TEST(FontPagePrinterFonts, AsksOnlyTheFontSubCodesAndHandsMenusWithTheFont) {
  PrinterFonts f;
  std::vector<std::pair<int, PrnWord>> menuCalls;  // sub-code and font of each menu call
  for (int code : {int(subcode::DefaultSpacing), int(subcode::FontStyleMenu), int(subcode::StyleMenu)})
    f.On(code, [&menuCalls, code](std::intptr_t p) {
      const auto* record = reinterpret_cast<const PRNIO_MENUVALUE*>(p);
      EXPECT_TRUE(record && DriverWindowOf<IDriverMenu>(record->menu)) << code;
      if (record) menuCalls.emplace_back(code, record->value);
      return 0;
    });
  auto* t = f.PrinterText(1);
  f.Edit(*t, [&](Sheet& s) { s.Choose(kFaceList, "Scalable"); });
  const std::set<int> font = {1, 5, 10, 15, 34, 44, 47, 48, 49, 55, 57, 77, 78, 86, 130, 134, 227, 229, 230};
  std::set<int> asked;
  for (const auto& [code, parameter] : f.labels.driver.calls) asked.insert(code);
  // besides them only what the sheet asks for every field (its colours)
  for (int code : asked)
    EXPECT_TRUE(font.count(code) || code == subcode::Palette || code == subcode::ColourBitmaps) << code;
  EXPECT_TRUE(std::count(menuCalls.begin(), menuCalls.end(), std::pair<int, PrnWord>(subcode::StyleMenu, 2)));
  EXPECT_TRUE(std::count(menuCalls.begin(), menuCalls.end(), std::pair<int, PrnWord>(subcode::StyleMenu, 0)));
}

TEST(FontPagePrinterFonts, PointSizeListOfAFont) {
  PrinterFonts f;
  f.On(subcode::PointSizes, [](std::intptr_t font) { return font == 5 ? 1 : 0; });
  f.On(subcode::PointSizeList, [](std::intptr_t p) {
    auto* word = reinterpret_cast<PrnWord*>(p);
    static const std::uint8_t list[] = {6, 8, 10, 12};
    if (*word != 5) return 0;
    *word = reinterpret_cast<PrnWord>(list);
    return 4;
  });
  auto* t = f.PrinterText(5);
  t->Text().printerFontPoints = 10;
  f.Edit(*t, [&](Sheet& s) {
    EXPECT_TRUE(s.Shows(kPointSizes));
    EXPECT_EQ(s.Items(kPointSizes), (QStringList{"6", "8", "10", "12"}));
    EXPECT_EQ(s.C<QComboBox>(kPointSizes)->currentText(), "10");
    EXPECT_TRUE(s.Checked(kSizeInPoints));
    EXPECT_FALSE(s.C(kSizeInPoints)->isEnabled());
    s.C<QComboBox>(kPointSizes)->setCurrentIndex(3);
    Fixture::Ok(s);
  });
  EXPECT_EQ(t->Text().printerFontPoints, 12);
}

// --- sizes and stored values ---

TEST(FontPageSizes, LengthsInTheLabelsUnit) {
  for (bool metric : {true, false}) {
    Fixture f;
    f.Metric(metric);
    auto* t = f.Add<CFldText>(u"T");
    SetTrueType(*t, u"Liberation Sans", false);
    t->Text().sizeHeight = fw::Direct(20);
    f.Edit(*t, [&](Sheet& s) { EXPECT_EQ(s.C<QComboBox>(kHeight)->currentText(), metric ? "2.0" : "0.08"); });
  }
}

TEST(FontPageSizes, TypedLengthsTakeCommaOrPoint) {
  struct Case {
    const char* typed;
    int tenths;
  } cases[] = {{"2,5", 25}, {"2.5", 25}, {"12", 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Fixture f;
    auto* t = f.Add<CFldText>(u"T");
    SetTrueType(*t, u"Liberation Sans", false);
    t->Text().sizeWidth = fw::Direct(30);
    f.Edit(*t, [&](Sheet& s) {
      s.C<QComboBox>(kHeight)->setEditText(c.typed);
      Fixture::Ok(s);
    });
    EXPECT_EQ(t->Text().sizeHeight, fw::Direct(c.tenths));
    EXPECT_EQ(t->Text().sizeWidth, fw::Direct(30));
  }
}

TEST(FontPageSizes, ZeroSizeIsRefusedAndKeepsTheSizes) {
  Fixture f;
  auto* t = f.Add<CFldText>(u"T");
  SetTrueType(*t, u"Liberation Sans", false);
  t->Text().sizeHeight = fw::Direct(30);
  QString refusal;
  f.Edit(*t, [&](Sheet& s) {
    s.C<QComboBox>(kHeight)->setEditText("0");
    Fixture::Ok(s);
    refusal = ui::RefusalOf(s.C<QComboBox>(kHeight));
  });
  EXPECT_TRUE(refusal.startsWith("This value is not valid")) << refusal.toStdString();
  EXPECT_EQ(t->Text().sizeHeight, fw::Direct(30));
}

TEST(FontPageSizes, MultipliersAndSpacingAreStoredAsWords) {
  PrinterFonts f;
  auto* t = f.PrinterText(1);
  f.Edit(*t, [&](Sheet& s) {
    s.C<QComboBox>(kHeight)->setCurrentText("3");
    s.C<QComboBox>(kWidth)->setCurrentText("2");
    s.C<QComboBox>(kSpacing)->setEditText("5");
    Fixture::Ok(s);
  });
  EXPECT_EQ(t->Text().sizeHeight, 353);
  EXPECT_EQ(t->Text().sizeWidth, 302);
  EXPECT_EQ(t->Text().charInterspace, 405);
}

// A scalable printer font's typed sizes are kept in the driver's limits (sub-code 47) and
// stored as multipliers up to 12, unless the printer takes free sizes (capability bit 15).
TEST(FontPageSizes, ScalablePrinterFontSizesFollowTheDriver) {
  struct Case {
    const char* what;
    bool limits, freeSizes;
    const char *width, *height;  // millimetres
    std::uint16_t storedWidth, storedHeight;
  } cases[] = {
      {"kept in the limits", true, false, "20.0", "1.0", fw::Direct(100), fw::Direct(40)},
      {"up to 12 a multiplier", false, false, "0.3", "1.3", fw::WidthMultiplier(3), fw::Direct(13)},
      {"free sizes", false, true, "0.3", "0.4", fw::Direct(3), fw::Direct(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrinterFonts f;
    if (!c.limits) f.On(subcode::VectorLimits, [](std::intptr_t) { return 0; });
    if (c.freeSizes) f.Answer(subcode::Capabilities, 0x8000);
    auto* t = f.PrinterText(2);
    t->Text().sizeHeight = fw::Direct(80);
    t->Text().sizeWidth = fw::Direct(80);
    QString refusal;
    f.Edit(*t, [&](Sheet& s) {
      s.C<QComboBox>(kWidth)->setEditText(c.width);
      s.C<QComboBox>(kHeight)->setEditText(c.height);
      s.C<QComboBox>(kSpacing)->setEditText("0");
      Fixture::Ok(s);
      refusal = ui::RefusalOf(s.C<QComboBox>(kWidth)) + ui::RefusalOf(s.C<QComboBox>(kHeight));
    });
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    EXPECT_EQ(t->Text().sizeWidth, c.storedWidth);
    EXPECT_EQ(t->Text().sizeHeight, c.storedHeight);
    EXPECT_EQ(t->Text().charInterspace, fw::Spacing(0));
  }
}

TEST(FontPageSizes, FitFlagsRoundTrip) {
  Fixture f;
  auto* t = f.Add<CFldText>(u"T");
  SetTrueType(*t, u"Liberation Sans");
  f.Edit(*t, [&](Sheet& s) {
    s.Click(kFit);
    s.Click(kAutoSize);
    s.Click(kHeightMaxFont);
    s.C<QComboBox>(kVAlign)->setCurrentIndex(2);
    Fixture::Ok(s);
  });
  EXPECT_TRUE(t->Text().textFlags & kTxtFit);
  EXPECT_EQ(t->Text().fitTextFlags, 0x0E);
  EXPECT_EQ(t->Text().maxFont, ovn::MM10ToPoints(42) + 1);
  {
    // the field's saved description keeps them
    long length = 0;
    plat::HGLOBAL text = t->GetFieldDescriptionToText(&length);
    ASSERT_TRUE(text);
    CFldText reread(&f.Label());
    EXPECT_TRUE(reread.SetFieldDescriptionFromText(static_cast<const char*>(plat::GlobalLock(text))));
    plat::GlobalUnlock(text);
    plat::GlobalFree(text);
    EXPECT_TRUE(reread.Text().textFlags & kTxtFit);
    EXPECT_EQ(reread.Text().fitTextFlags, 0x0E);
    EXPECT_EQ(reread.Text().maxFont, t->Text().maxFont);
  }
  f.Edit(*t, [&](Sheet& s) {
    EXPECT_TRUE(s.Checked(kFit));
    EXPECT_TRUE(s.Checked(kAutoSize));
    EXPECT_TRUE(s.Checked(kHeightMaxFont));
    EXPECT_EQ(s.C<QComboBox>(kVAlign)->currentIndex(), 2);
    s.Click(kFit);
    Fixture::Ok(s);
  });
  EXPECT_FALSE(t->Text().textFlags & kTxtFit);
}

TEST(FontSizeWord, Codec) {
  EXPECT_EQ(fw::HeightMultiplier(3), 353);
  EXPECT_EQ(fw::WidthMultiplier(3), 303);
  EXPECT_EQ(fw::Spacing(7), 407);
  EXPECT_EQ(fw::Direct(25), 0x4019);
  EXPECT_EQ(fw::HeightValue(353), 3);
  EXPECT_EQ(fw::WidthValue(0x4019), 25);
  EXPECT_EQ(fw::SpacingValue(407), 7);
  EXPECT_EQ(fw::ReadUnitLength(u"2,5", true), 25);
  EXPECT_EQ(fw::ReadUnitLength(u"0,08", false), 20);
  EXPECT_EQ(fw::ReadUnitLength(u"x", true), std::nullopt);
}

}  // namespace
