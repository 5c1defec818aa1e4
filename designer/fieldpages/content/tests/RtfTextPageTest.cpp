// The rich-text page over the real rich-text field: the start style, sizes typed and
// mixed, styles of a selection, what OK writes read back by unrtf (an independent reader)
// and by the next opening, a long import, colour on a one-colour printer, and the
// editor's width for a turned field.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include "designer/fieldpages/content/RtfTextPage.h"
#include "designer/fieldpages/content/tests/ContentFixture.h"
#include "designer/shell/RichEditControl.h"
#include "engine/fields/FldRtfText.h"
#include "platform/text/Rtf.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/ButtonBitmap.h"

namespace {

using contenttest::CPrpFldGeneralSheet;
using designer::CPrpFldRtfTextPage;

struct RtfFixture : contenttest::Fixture {
  RtfFixture() {
    RegisterRtfTextFieldType();
    Colours(16);
  }
  CFldRtfText* Make(RECT box, int rotation = 0) {
    auto* f = new CFldRtfText(&Label());
    f->Record().box = box;
    f->Record().rotation = std::int16_t(rotation);
    Label().AddFieldEx(f, 0, 0);
    return f;
  }
  static CPrpFldRtfTextPage* Page(CPrpFldGeneralSheet& s) { return dynamic_cast<CPrpFldRtfTextPage*>(s.Page(0)); }
  testsupport::TempFolder tmp;
};

QComboBox* Sizes(QWidget& s) { return ui::Control<QComboBox>(&s, 1163); }

// Selects characters [from, to) of the editor.
void Select(CRichEditControl50W* editor, int from, int to) {
  QTextCursor c(editor->document());
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  editor->setTextCursor(c);
}

std::string Unrtf(const testsupport::TempFolder& tmp, const std::string& rtf, const char* mode) {
  const auto file = tmp.Write("out.rtf", rtf);
  int status = -1;
  const std::string out = testsupport::RunCommand(
      std::string("unrtf ") + mode + " " + testsupport::ShellQuote(file.string()) + " 2>/dev/null", &status);
  EXPECT_EQ(status, 0);
  return out;
}

TEST(RtfTextPage, NewFieldStartsInArial14AndTypedSizesApply) {
  RtfFixture f;
  CFldRtfText* field = f.Make(RECT{0, 0, 400, 200});
  f.Edit(
      *field,
      [&](CPrpFldGeneralSheet& s) {
        CPrpFldRtfTextPage* page = RtfFixture::Page(s);
        EXPECT_EQ(page->Face(), "Arial");
        EXPECT_EQ(Sizes(s)->currentText(), "14");
        // the face the font configuration uses for it is shown beside the name
        const QString used = QFontInfo(QFont("Arial")).family();
        EXPECT_EQ(s.findChild<QLabel*>("faceUsed")->text(), used == "Arial" ? QString() : "(" + used + ")");
        // the label's font list: its faces each once, without character-set entries, Arial chosen
        auto* faces = ui::Control<QComboBox>(&s, 1203);
        ASSERT_NE(faces, nullptr);
        QStringList listed;
        for (int i = 0; i < faces->count(); ++i) listed << faces->itemText(i);
        EXPECT_EQ(listed.count("Arial"), 1);
        EXPECT_EQ(faces->currentText(), "Arial");
        EXPECT_EQ(listed.filter(QRegularExpression("^::")).size(), 0);
        EXPECT_EQ(listed.removeDuplicates(), 0);
        for (const char* family : {"DejaVu Sans", "Liberation Serif"})
          EXPECT_TRUE(listed.contains(family)) << family;
        page->Editor()->insertPlainText("some words");
        Select(page->Editor(), 0, 4);
        Sizes(s)->lineEdit()->setText("13");  // not an entry of the list
        QTest::keyClick(Sizes(s)->lineEdit(), Qt::Key_Return);
        Select(page->Editor(), 0, 4);
        EXPECT_EQ(page->Points(), 13);
        // a selection of two sizes shows none; bold in part shows B off
        Select(page->Editor(), 2, 8);
        EXPECT_EQ(page->Points(), 0);
        EXPECT_EQ(Sizes(s)->currentText(), "");
        Select(page->Editor(), 0, 2);
        ui::Control<QPushButton>(&s, 9801)->click();
        Select(page->Editor(), 0, 2);
        EXPECT_TRUE(page->Bold());
        Select(page->Editor(), 0, 6);
        EXPECT_FALSE(page->Bold());
        EXPECT_FALSE(ui::Control<QPushButton>(&s, 9801)->isChecked());
        s.OkButton()->click();
      },
      true);
  const plat::rtf::ReadResult read = plat::rtf::Read(field->Content());
  ASSERT_FALSE(read.refused);
  ASSERT_FALSE(read.document.paragraphs.empty());
  const auto& runs = read.document.paragraphs[0].runs;
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].format.face, u"Arial");
  EXPECT_EQ(runs[0].format.halfPoints, 26);
  EXPECT_TRUE(runs[0].format.bold);
  EXPECT_EQ(runs.back().format.halfPoints, 28);
}

// The darkest grey inside the button's middle half: the picture, never the frame.
int DarkestInside(QWidget* button) {
  const QImage img = button->grab().toImage();
  int darkest = 255;
  for (int y = img.height() / 4; y < img.height() * 3 / 4; ++y)
    for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x) darkest = std::min(darkest, qGray(img.pixel(x, y)));
  return darkest;
}

// The six buttons are pictures; bold, italic and underline show a black picture while their
// style is on and a grey one while it is off.
TEST(RtfTextPage, ButtonsShowTheirPictures) {
  RtfFixture f;
  CFldRtfText* field = f.Make(RECT{0, 0, 400, 200});
  f.Edit(
      *field,
      [&](CPrpFldGeneralSheet& s) {
        CPrpFldRtfTextPage* page = RtfFixture::Page(s);
        for (int id = 9801; id <= 9806; ++id) {
          SCOPED_TRACE(id);
          auto* b = dynamic_cast<ui::CButtonBitmap*>(ui::Control(&s, id));
          ASSERT_NE(b, nullptr);
          EXPECT_TRUE(b->HasPicture());
          EXPECT_TRUE(b->text().isEmpty());
          EXPECT_LT(DarkestInside(b), 128);
        }
        page->Editor()->insertPlainText("words");
        Select(page->Editor(), 0, 5);
        for (int id : {9801, 9802, 9803}) {
          SCOPED_TRACE(id);
          auto* b = ui::Control<QPushButton>(&s, id);
          const int off = DarkestInside(b);
          b->click();
          EXPECT_TRUE(b->isChecked());
          const int on = DarkestInside(b);
          EXPECT_GT(off, 80);
          EXPECT_LT(on, 40);
          b->click();
          EXPECT_EQ(DarkestInside(b), off);
        }
        s.CancelButton()->click();
      },
      true);
}

// A stored table shows as a table in the editor, and OK writes its rows and cells back:
// our reader and unrtf find the same cells.
TEST(RtfTextPage, AStoredTableGoesThroughThePageWhole) {
  RtfFixture f;
  CFldRtfText* field = f.Make(RECT{0, 0, 800, 300});
  field->SetContent(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 Before\\par"
      "\\trowd\\trgaph75\\cellx1500\\cellx4500\\pard\\intbl Apple\\cell {\\b Pear}\\cell\\row"
      "\\trowd\\trgaph75\\cellx1500\\cellx4500\\pard\\intbl Lemon\\cell Plum\\cell\\row}");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    CPrpFldRtfTextPage* page = RtfFixture::Page(s);
    int tables = 0;
    for (QTextFrame* frame : page->Editor()->document()->rootFrame()->childFrames())
      tables += qobject_cast<QTextTable*>(frame) ? 1 : 0;
    EXPECT_EQ(tables, 1);
    s.OkButton()->click();
  });
  const plat::rtf::ReadResult read = plat::rtf::Read(field->Content());
  ASSERT_TRUE(read.problem.empty()) << read.problem;
  EXPECT_EQ(read.document.PlainText(), u"Before\nApple\tPear\nLemon\tPlum");
  ASSERT_EQ(read.document.rows.size(), 2u);
  EXPECT_EQ(read.document.rows[0].cellRight, (std::vector<int>{1500, 4500}));
  const std::string html = Unrtf(f.tmp, field->Content(), "--html");
  for (const char* cell : {"<td>", "Apple", "<b>Pear</b>", "Lemon", "Plum"})
    EXPECT_NE(html.find(cell), std::string::npos) << cell << " in " << html;
}

TEST(RtfTextPage, WhatOkWritesUnrtfReadsAndTheNextOpeningShows) {
  RtfFixture f;
  CFldRtfText* field = f.Make(RECT{0, 0, 600, 200});
  f.Edit(
      *field,
      [&](CPrpFldGeneralSheet& s) {
        CPrpFldRtfTextPage* page = RtfFixture::Page(s);
        page->Editor()->insertPlainText("plain bold plain");
        ui::Control<QPushButton>(&s, 9805)->click();  // centred
        Select(page->Editor(), 6, 10);
        ui::Control<QPushButton>(&s, 9801)->click();
        Sizes(s)->lineEdit()->setText("18");
        QTest::keyClick(Sizes(s)->lineEdit(), Qt::Key_Return);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        page->Editor()->mergeCurrentCharFormat(red);
        s.OkButton()->click();
      },
      true);
  const std::string html = Unrtf(f.tmp, field->Content(), "--html");
  EXPECT_NE(html.find("<center>"), std::string::npos) << html;
  // the bold word in red at 18 points (unrtf's size 5), the rest at 14 (its 4)
  const std::size_t bold = html.find("<font size=\"5\"><b><font color=\"#ff0000\">bold</font></b></font>");
  EXPECT_NE(bold, std::string::npos) << html;
  EXPECT_NE(html.find("<font size=\"4\">plain </font>"), std::string::npos) << html;
  EXPECT_NE(Unrtf(f.tmp, field->Content(), "--text").find("plain bold plain"), std::string::npos);
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    CPrpFldRtfTextPage* page = RtfFixture::Page(s);
    EXPECT_EQ(page->Editor()->toPlainText(), "plain bold plain");
    EXPECT_TRUE(page->Editor()->document()->begin().blockFormat().alignment() & Qt::AlignHCenter);
    Select(page->Editor(), 6, 10);
    EXPECT_TRUE(page->Bold());
    EXPECT_EQ(page->Points(), 18);
    EXPECT_EQ(page->Editor()->textCursor().charFormat().foreground().color(), QColor(255, 0, 0));
    Select(page->Editor(), 0, 5);
    EXPECT_FALSE(page->Bold());
    EXPECT_EQ(page->Points(), 14);
    s.CancelButton()->click();
  });
}

TEST(RtfTextPage, LongImportIsStoredWhole) {
  RtfFixture f;
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 ";
  std::string text;
  for (int i = 0; text.size() < 50'000; ++i) text += "line " + std::to_string(i) + " of a long imported text. ";
  text += "THE END";
  rtf += text + "\\par}";
  const auto file = f.tmp.Write("long.rtf", rtf);
  designer::Dialogs().chooseRtfFile = [file](QWidget*) { return QString::fromStdString(file.string()); };
  CFldRtfText* field = f.Make(RECT{0, 0, 600, 200});
  f.Edit(
      *field,
      [&](CPrpFldGeneralSheet& s) {
        ui::Control<QPushButton>(&s, 1565)->click();
        s.OkButton()->click();
      },
      true);
  EXPECT_GT(field->Content().size(), 50'000u);
  const plat::rtf::ReadResult read = plat::rtf::Read(field->Content());
  EXPECT_EQ(read.document.PlainText(), std::u16string(text.begin(), text.end()));
}

TEST(RtfTextPage, UnreadableImportSaysWhy) {
  RtfFixture f;
  const auto file = f.tmp.Write("plain.rtf", "no rich text here");
  designer::Dialogs().chooseRtfFile = [file](QWidget*) { return QString::fromStdString(file.string()); };
  CFldRtfText* field = f.Make(RECT{0, 0, 600, 200});
  field->SetContent("{\\rtf1 kept}");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    ui::Control<QPushButton>(&s, 1565)->click();
    auto* problem = s.findChild<QLabel*>("rtfProblem");
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains("is not rich text")) << problem->text().toStdString();
    EXPECT_EQ(RtfFixture::Page(s)->Editor()->toPlainText(), "kept");
    s.CancelButton()->click();
  });
}

TEST(RtfTextPage, AStoredTextThatIsNotRichTextSaysWhy) {
  RtfFixture f;
  CFldRtfText* field = f.Make(RECT{0, 0, 600, 200});
  field->SetContent("plain words, no rich text");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    auto* problem = s.findChild<QLabel*>("rtfProblem");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().startsWith("The stored text cannot be read as rich text"))
        << problem->text().toStdString();
    s.CancelButton()->click();
  });
  EXPECT_EQ(field->Content(), "plain words, no rich text");
}

TEST(RtfTextPage, OneColourPrinterStoresNoColour) {
  for (int colours : {1, 16}) {
    SCOPED_TRACE(colours);
    RtfFixture f;
    f.Colours(colours);
    CFldRtfText* field = f.Make(RECT{0, 0, 600, 200});
    field->SetContent("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red}");
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      EXPECT_EQ(ui::Control(&s, 3801)->isVisible(), colours > 1);
      EXPECT_EQ(ui::Control(&s, 1792)->isVisible(), colours > 1);
      s.OkButton()->click();
    });
    const plat::rtf::ReadResult read = plat::rtf::Read(field->Content());
    ASSERT_FALSE(read.document.paragraphs.empty());
    EXPECT_EQ(read.document.paragraphs[0].runs.at(0).format.hasColour, colours > 1);
  }
}

TEST(RtfTextPage, EditorIsAsWideAsTheFieldOnTheScreen) {
  RtfFixture f;
  CFldRtfText* flat = f.Make(RECT{0, 0, 508, 254});
  CFldRtfText* turned = f.Make(RECT{0, 0, 254, 508}, 1);
  int flatWidth = 0, turnedWidth = 0, extra = 0;
  f.Edit(*flat, [&](CPrpFldGeneralSheet& s) {
    auto* editor = RtfFixture::Page(s)->Editor();
    flatWidth = editor->width();
    extra = editor->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, editor) + 2 * editor->frameWidth();
    s.CancelButton()->click();
  });
  f.Edit(*turned, [&](CPrpFldGeneralSheet& s) {
    turnedWidth = RtfFixture::Page(s)->Editor()->width();
    s.CancelButton()->click();
  });
  EXPECT_EQ(flatWidth, 192 + extra);  // 50.8 mm at 96 pixels an inch
  EXPECT_EQ(turnedWidth, flatWidth);  // the turned field's height
}

}  // namespace
