// The multi-line page over the real multi-line field: the tab ruler and its mask, the tab
// stops of the edit, the inverse rule with a font page beside it, the stored lines, the
// line spacing arrows, and the box measured from the text block.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "designer/fieldpages/content/ContentCommon.h"
#include "platform/file/FileIO.h"
#include "designer/fieldpages/content/MultiLinePage.h"
#include "designer/fieldpages/content/TabRuler.h"
#include "designer/fieldpages/content/tests/ContentFixture.h"
#include "testsupport/label/TestFields.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "ui/sheet/ControlIds.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/Refusal.h"
#include "ui/tests/UiTestApp.h"

namespace {

using contenttest::CPrpFldGeneralSheet;
using designer::CPrpFldMultiLineTextPage;

// A font page as the font pages will add it: its "Inverse" box.
class InverseOnlyFontPage : public ui::OvnPage {
 public:
  InverseOnlyFontPage() : OvnPage(380, ui::ApplyWhen::Always) { ui::Named(new QCheckBox("Inverse", this), 1457); }
};

struct MultiFixture : contenttest::Fixture {
  MultiFixture() {
    RegisterMultiLineTextFieldType();
    Metric(true);
  }
  CFldMultiLineText* Make(RECT box, const std::u16string& text = u"text", int rotation = 0) {
    auto* f = new CFldMultiLineText(&Label());
    f->Record().box = box;
    f->Record().rotation = std::int16_t(rotation);
    tagLABEL_MULTITEXT& m = f->MultiText();
    m.fontId = 0;
    fixedtext::Store(m.ttFontName, u"Liberation Sans");
    m.heightCode = 0x4000 | 40;
    m.widthCode = 0x4000;
    m.spacingCode = 400;
    f->SetContent(text);
    Label().AddFieldEx(f, 0, 0);
    return f;
  }
  static CPrpFldMultiLineTextPage* Page(CPrpFldGeneralSheet& s) {
    return dynamic_cast<CPrpFldMultiLineTextPage*>(s.Page(0));
  }
};

void ClickMark(designer::TabRuler* ruler, int mark) {
  QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(mark * designer::TabRuler::kMarkPixels + 1, 3));
}

TEST(MultiLinePage, RulerMarksToggle) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    designer::TabRuler* ruler = MultiFixture::Page(s)->Ruler();
    struct Step {
      int mark;
      QChar shown;
    } steps[] = {{9, 't'}, {9, ','}, {3, 't'}, {3, '.'}, {19, 't'}};
    for (const Step& step : steps) {
      ClickMark(ruler, step.mark);
      EXPECT_EQ(ruler->Text().at(step.mark), step.shown) << step.mark;
    }
    // a click past the 77 marks counts for none
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(77 * 4 + 2, 3));
    EXPECT_EQ(ruler->Stops(), 1);
    s.OkButton()->click();
  });
  EXPECT_EQ(field->MultiText().tabStops, 1u << 8);  // mark 19: 19 x 32 / 77 rounds to 8
}

TEST(MultiLinePage, MaskAndMarksMapByMulDiv) {
  uitest::EnsureApp();
  designer::TabRuler ruler;
  ruler.SetMask(1u << 4 | 1u << 31);
  EXPECT_TRUE(ruler.IsStop(10));  // 4 x 77 / 32 = 9.625, rounded
  EXPECT_TRUE(ruler.IsStop(75));  // 31 x 77 / 32 = 74.59, rounded
  EXPECT_EQ(ruler.Stops(), 2);
  EXPECT_EQ(ruler.Mask(), 1u << 4 | 1u << 31);  // 10 x 32 / 77 = 4.16, 75 x 32 / 77 = 31.17
}

// The page opened and closed with OK leaves the field's property text as it was, its
// transparent box on; the box shows its caption from the language texts. (The first OK
// fits the box to the text.)
TEST(MultiLinePage, AnUntouchedPageKeepsThePropertyText) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100}, u"two\r\nlines");
  field->MultiText().flags3 |= kMt3Transparent;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) { s.OkButton()->click(); });
  const std::string before = testsupport::PropertyText(*field);
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    auto* box = ui::Control<QCheckBox>(&s, 1793);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->text().isEmpty());
    s.OkButton()->click();
  });
  EXPECT_EQ(testsupport::PropertyText(*field), before);
}

TEST(MultiLinePage, OneTabStopGetsAFarSecondOne) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100}, u"a\tb");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    CPrpFldMultiLineTextPage* page = MultiFixture::Page(s);
    EXPECT_TRUE(page->EditTabStops().empty());
    ClickMark(page->Ruler(), 10);
    const std::vector<double> stops = page->EditTabStops();
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_GT(stops[1], 5 * stops[0]);
    EXPECT_EQ(page->TextEdit()->toPlainText(), "a\tb");  // the text stays through the change
    ClickMark(page->Ruler(), 20);
    EXPECT_EQ(page->EditTabStops().size(), 2u);  // two stops of its own: no extra one
    s.CancelButton()->click();
  });
}

TEST(MultiLinePage, TabStopsHideAndClearInverse) {
  MultiFixture f;
  designer::SetMultiLineFontPage(
      {.add = [](CPrpFldGeneralSheet& sheet, designer::FieldEditSession&, const designer::DialogHost&) -> ui::OvnPage* {
         auto* page = new InverseOnlyFontPage;
         sheet.AddTypePage(page, "Font");
         return page;
       },
       .writeBack = {},
       .dataChanged = {}});
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
  field->MultiText().flags |= kMtInverse;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    auto* inverse = ui::Control<QCheckBox>(&s, 1457);
    ASSERT_NE(inverse, nullptr);
    inverse->setChecked(true);
    s.SetCurrentPage(1);
    EXPECT_TRUE(inverse->isVisible());
    s.SetCurrentPage(0);
    ClickMark(MultiFixture::Page(s)->Ruler(), 5);
    s.SetCurrentPage(1);
    EXPECT_FALSE(inverse->isVisible());
    EXPECT_FALSE(inverse->isChecked());
    s.OkButton()->click();
  });
  EXPECT_EQ(field->MultiText().flags & kMtInverse, 0);
}

// The buttons and the help line follow the data source: "Format data" and the text-file
// import for typed text, the field name and the line-break help for other fields, the
// database set-up for a column.
TEST(MultiLinePage, SourceControlsFollowTheDataSource) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    auto* help = ui::Control<QLabel>(&s, 1493);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "\\r = " + f.d.host->QText(engtext::IDS_CARRIAGERETURN) + ", \\n = " +
                                f.d.host->QText(engtext::IDS_LINEFEED));
    EXPECT_FALSE(f.d.host->QText(engtext::IDS_CARRIAGERETURN).isEmpty());
    struct Case {
      int item;  // the data source entry
      bool import, setup, format, name, helpLine;
    };
    const Case cases[] = {
        {1, false, false, false, true, true},
        {2, false, true, false, false, false},
        {3, false, true, false, false, false},
        {0, true, false, true, false, false},
    };
    auto* source = ui::Control<QComboBox>(&s, 1068);
    ASSERT_NE(source, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.item);
      source->setCurrentIndex(c.item);
      EXPECT_EQ(ui::Control(&s, 1565)->isVisible(), c.import);
      EXPECT_EQ(ui::Control(&s, 1569)->isVisible(), c.setup);
      EXPECT_EQ(ui::Control(&s, 1100)->isVisible(), c.format);
      EXPECT_EQ(ui::Control(&s, 1570)->isVisible(), c.name);
      EXPECT_EQ(help->isVisible(), c.helpLine);
    }
    s.CancelButton()->click();
  });
}

TEST(MultiLinePage, TheSheetsFontPageFollowsTheRuler) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
  field->MultiText().flags |= kMtInverse;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    ASSERT_EQ(s.PageCount(), 3);  // the multi-line page, the font page, the general page
    EXPECT_EQ(s.Tabs()->tabText(1), "Font");
    auto* inverse = ui::Control<QCheckBox>(s.Page(1), 1457);
    ASSERT_NE(inverse, nullptr);
    s.SetCurrentPage(1);
    EXPECT_TRUE(inverse->isVisible());
    s.SetCurrentPage(0);
    ClickMark(MultiFixture::Page(s)->Ruler(), 30);
    s.SetCurrentPage(1);
    EXPECT_FALSE(inverse->isVisible());
    EXPECT_FALSE(inverse->isChecked());
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(field->MultiText().flags & kMtInverse, 0);
  EXPECT_NE(field->MultiText().tabStops, 0u);
}

TEST(MultiLinePage, AFontSizeThatCannotBeReadIsRefused) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
  const std::uint16_t height = field->MultiText().heightCode;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    auto* box = ui::Control<QComboBox>(s.Page(1), 2681);
    ASSERT_NE(box, nullptr);
    box->setEditText("x");
    s.OkButton()->click();
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(ui::RefusalOf(box).startsWith("This value is not valid")) << ui::RefusalOf(box).toStdString();
    s.CancelButton()->click();
  });
  EXPECT_EQ(field->MultiText().heightCode, height);
}

TEST(MultiLinePage, LinesAreStoredWholeWithBlankInnerLines) {
  struct Case {
    const char* what;
    std::u16string typed, stored, reopened;
  } cases[] = {
      {"empty middle line", u"one\n\nthree", u"one\r\n \r\nthree", u"one\n \nthree"},
      {"trailing breaks", u"one\ntwo\n\n", u"one\r\ntwo\r\n \r\n", u""},
      {"a line of 20,000 characters", std::u16string(20000, u'x') + u"\nend", std::u16string(20000, u'x') + u"\r\nend",
       std::u16string(20000, u'x') + u"\nend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiFixture f;
    CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      MultiFixture::Page(s)->TextEdit()->setPlainText(QString::fromStdU16String(c.typed));
      s.OkButton()->click();
    });
    std::u16string expected = c.stored;
    while (!expected.empty() && (expected.back() == u'\n' || expected.back() == u'\r')) expected.pop_back();
    EXPECT_EQ(field->Content(), expected);
    if (c.reopened.empty()) continue;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      EXPECT_EQ(MultiFixture::Page(s)->TextEdit()->toPlainText(), QString::fromStdU16String(c.reopened));
      s.CancelButton()->click();
    });
  }
}

TEST(MultiLinePage, AnImportedTextFileKeepsItsLongLines) {
  MultiFixture f;
  testsupport::TempFolder tmp;
  const std::string longLine(20000, 'y');
  const auto file = tmp.Write("lines.txt", "first\r\n" + longLine +
                                               "\r\nGr\xc3\xbc\xc3\x9f"
                                               "e\r\n");
  designer::Dialogs().chooseTextFile = [file](QWidget*) { return QString::fromStdString(file.string()); };
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    ui::Control<QPushButton>(&s, 1565)->click();
    EXPECT_EQ(MultiFixture::Page(s)->TextEdit()->toPlainText(),
              QString::fromStdString("first\n" + longLine + "\nGr\u00fc\u00dfe\n"));
    s.OkButton()->click();
  });
  EXPECT_EQ(field->Content(), u"first\r\n" + std::u16string(longLine.begin(), longLine.end()) + u"\r\nGr\u00fc\u00dfe");
}

// The data text file choice offers text files (text 807) and all files (text 136), with the
// default extension "TXT", and takes only a file that exists.
TEST(MultiLinePage, TheDataTextFileChoiceTakesAnExistingTextFile) {
  MultiFixture f;
  designer::Dialogs().chooseTextFile = nullptr;
  testsupport::TempFolder tmp;
  const auto file = tmp.Write("data.TXT", "a\r\nb\r\n");
  QStringList filters;
  QString suffix;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  // answers the file dialog once it shows: with `name`, else by cancelling
  auto answer = [&](const QString& name) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer, name] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer->stop();
      timer->deleteLater();
      filters = dialog->nameFilters();
      suffix = dialog->defaultSuffix();
      mode = dialog->fileMode();
      if (name.isEmpty()) {
        dialog->reject();
        return;
      }
      uitest::ChooseFile(dialog, name);
    });
    timer->start();
  };
  answer(QString::fromStdString(file.string()));
  const QString chosen = designer::SelectDataTextFile(nullptr, *f.d.host);
  EXPECT_EQ(chosen.toStdString(), file.string());
  ASSERT_EQ(filters.size(), 2);
  ASSERT_FALSE(f.d.host->QText(807).isEmpty());
  ASSERT_FALSE(f.d.host->QText(136).isEmpty());
  EXPECT_TRUE(filters[0].startsWith(f.d.host->QText(807))) << filters[0].toStdString();
  EXPECT_TRUE(filters[0].endsWith("(*.TXT *.txt)")) << filters[0].toStdString();
  EXPECT_TRUE(filters[1].startsWith(f.d.host->QText(136))) << filters[1].toStdString();
  EXPECT_EQ(suffix, "TXT");
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  // cancelled: no file
  answer(QString());
  EXPECT_TRUE(designer::SelectDataTextFile(nullptr, *f.d.host).isEmpty());
}

TEST(MultiLinePage, EmptyTextIsRefused) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100}, u"kept");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    MultiFixture::Page(s)->TextEdit()->clear();
    s.OkButton()->click();
    EXPECT_TRUE(s.isVisible());
    s.CancelButton()->click();
  });
  EXPECT_EQ(field->Content(), u"kept");
  ASSERT_EQ(f.d.Messages().size(), 1u);
}

TEST(MultiLinePage, LineSpacingArrowsStayWithin1To255) {
  MultiFixture f;
  CFldMultiLineText* field = f.Make(RECT{0, 0, 400, 100});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    auto* spacing = ui::Control<designer::IntStepper>(&s, 1567);
    spacing->SetValue(1);
    spacing->stepBy(-1);
    EXPECT_EQ(spacing->text(), "1");
    spacing->SetValue(254);
    spacing->stepBy(1);
    spacing->stepBy(1);
    EXPECT_EQ(spacing->text(), "255");
    s.OkButton()->click();
  });
  EXPECT_EQ(field->MultiText().lineDistance, 255);
}

TEST(MultiLinePage, BoxFollowsTheMeasuredBlock) {
  for (int rotation : {0, 1}) {
    SCOPED_TRACE(rotation);
    MultiFixture f;
    CFldMultiLineText* field = f.Make(RECT{100, 200, 110, 210}, u"x", rotation);
    SIZE letter{0, 0};
    field->MultiLineTFieldCharStep(nullptr, 0, field->MultiText().widthCode, field->MultiText().heightCode,
                                   field->MultiText().style, &letter, u"A", field->MultiText().spacingCode, rotation,
                                   u"Liberation Sans");
    ASSERT_GT(letter.cy, 0);
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      MultiFixture::Page(s)->TextEdit()->setPlainText("one\ntwo\nthree\nfour");
      ui::Control<designer::IntStepper>(&s, 1567)->SetValue(50);
      s.OkButton()->click();
      EXPECT_FALSE(s.isVisible());
    });
    const SIZE block = field->MeasureContent(field->Content());
    EXPECT_EQ(block.cy, 3 * 50 + letter.cy);
    const RECT& b = field->Record().box;
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, 200);
    EXPECT_EQ(b.right - b.left, rotation ? block.cy : block.cx);
    EXPECT_EQ(b.bottom - b.top, rotation ? block.cx : block.cy);
  }
}

}  // namespace

namespace {

// The multi-line data reader's text in a content edit: a value that is the text itself, a
// text file, the paragraphs skipped and included; the edit is emptied first, and a file that
// cannot be read leaves it empty and answers false.
TEST(MultiLinePage, TheMultiLineDataShownIsWhatTheReaderMakesOfTheValue) {
  MultiFixture f;
  testsupport::TempFolder tmp;
  tmp.Write("three.txt", "one\r\n\r\ntwo\r\n\r\nthree\r\n");
  // a value names a text file of the main data folder
  CWorkspace ws;
  ws.SetMainDataDir(plat::WideFromPath(tmp.path()).c_str());
  labeltest::LabelFixture data(800, 600, &ws);
  CLabel& label = *data.label;
  struct Case {
    const char* name;
    std::u16string value;
    int option, skip, include;
    bool shown;
    QString expected;
  };
  const Case cases[] = {
      {"text", u"a\r\nb", designer::MultiLineReading::kValueIsText, 0, 0, true, "a\nb\n"},
      {"file", u"three.txt", 0, 0, 0, true, "one\n \ntwo\n \nthree\n"},
      {"one paragraph", u"three", 0, 0, 1, true, "one\n"},
      {"missing file", u"none.txt", 0, 0, 0, false, "before"},
      {"whole path", plat::WideFromPath(tmp.path() / "three.txt"), 0, 0, 0, false, "before"},
  };
  QPlainTextEdit edit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.setPlainText("before");
    designer::MultiLineReading reading;
    reading.option = c.option;
    reading.paragraphsToSkip = c.skip;
    reading.paragraphsToInclude = c.include;
    EXPECT_EQ(designer::ShowMultiLineData(&edit, label, c.value, reading), c.shown);
    EXPECT_EQ(edit.toPlainText(), c.expected);
  }
  // the first paragraph skipped
  designer::MultiLineReading skip;
  skip.paragraphsToSkip = 1;
  ASSERT_TRUE(designer::ShowMultiLineData(&edit, label, u"three.txt", skip));
  EXPECT_EQ(edit.toPlainText(), "two\n \nthree\n");
}

}  // namespace
