// The controls every two-dimensional page shares, on a small page derived from the base
// over a real Data Matrix field, in the real field property sheet; the printer is the
// recording test driver answering from tables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDialog>
#include <QTest>

#include "testsupport/TempFolder.h"

#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/TwoDPage.h"
#include "designer/fieldpages/twod/tests/TwoDFixture.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/util/FixedText.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

using designer::CPrpFldGeneralSheet;
using designer::FieldEditSession;

TEST(TwoDContent, LinesAreJoinedAsTheFieldStoresThem) {
  struct Case {
    const char16_t* edit;
    const char16_t* stored;
  } cases[] = {
      {u"", u""},
      {u"ABC", u"ABC"},
      {u"A\nB", u"A\r\nB"},
      {u"A\r\nB", u"A\r\nB"},             // a carriage return of the edit is not doubled
      {u"A\n\nB", u"A\r\n \r\nB"},        // an inner empty line is one blank
      {u"A\n", u"A"},                     // the empty last line stays empty, the break goes
      {u"A\n\n", u"A\r\n "},              // only the last empty line is left empty
      {u"\nA", u" \r\nA"},
      {u"A \n", u"A "},                   // blanks at the end are data
      {u"A\n\n\n\n", u"A\r\n \r\n \r\n "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit, c.edit + std::char_traits<char16_t>::length(c.edit)));
    EXPECT_EQ(designer::TwoDContentFromEdit(c.edit), c.stored);
  }
  EXPECT_EQ(designer::TwoDEditFromContent(u"A\r\n \r\nB"), u"A\n \nB");
}

// A page with nothing of its own: Apply takes the shared controls and the content, and a
// content with "!" does not fit.
class ProbePage : public designer::TwoDPage {
 public:
  ProbePage(FieldEditSession& session, const designer::DialogHost& host, QPushButton* ok)
      : TwoDPage(session, host,
                 {.dialogId = 383, .nativeSymbol = &PrinterQuestions::NativeDataMatrix, .printerVariable = true}, ok) {}
  int edits = 0;

 protected:
  designer::TwoDRecord Record() override { return designer::DatamatrixRecord(Dm()); }
  void ContentEdited() override {
    ++edits;
    SetContentVerdict(ContentText().find(u'!') != std::u16string::npos
                          ? std::optional<ui::Refusal>(ui::Refusal{QStringLiteral("no exclamation marks")})
                          : std::nullopt);
  }
  std::optional<ui::Refusal> ApplyPage() override {
    TakeDataSource();
    TakeOtherFieldsExpression();
    TakePrinterVariable();
    const std::u16string content = ContentText();
    if (content.empty()) return EmptyContent();
    Dm().SetContent(content);
    return std::nullopt;
  }

 private:
  CFldDatamatrix& Dm() const { return static_cast<CFldDatamatrix&>(Copy()); }
};

struct ProbeFixture : twodtest::Fixture {
  CFldDatamatrix* Dm(char source = ' ', const std::u16string& expression = u"") {
    CFldDatamatrix* f = Add<CFldDatamatrix>(u"DM", u"START");
    f->Dm().dataSource = source;
    fixedtext::Store(f->Dm().otherFieldNames, expression);
    return f;
  }
  // Runs the sheet with the probe page.
  void Edit(CField& field, const std::function<void(CPrpFldGeneralSheet&, ProbePage&)>& act) {
    ProbePage* page = nullptr;
    const designer::TypePageBuilder pages = [&](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
      page = new ProbePage(session, *d.host, sheet.OkButton());
      sheet.AddTypePage(page, QStringLiteral("Data Matrix"));
    };
    twodtest::Fixture::Edit(field, pages, [&](CPrpFldGeneralSheet& sheet) { act(sheet, *page); });
  }
};

using twodtest::C;

// The user types into the name combo's edit.
void TypeName(QComboBox* names, const QString& text) {
  names->lineEdit()->selectAll();
  names->lineEdit()->del();
  QTest::keyClicks(names->lineEdit(), text);
}

// The user picks an entry from the name combo's list: the combo puts the entry's text into
// its edit, then tells of the choice.
void ChooseName(QComboBox* names, const QString& text) {
  const int index = names->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  names->setCurrentIndex(index);
  names->setEditText(text);
  emit names->activated(index);
  QCoreApplication::processEvents();
}

std::u16string Expression(CFldDatamatrix& f) { return std::u16string(fixedtext::View(f.Dm().otherFieldNames)); }

TEST(TwoDPage, ANameTypedWithPlusAndAChosenNameAreJoinedPreviewedAndStored) {
  ProbeFixture f;
  CFldDatamatrix* dm = f.Dm('"', u"A");
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
    auto* names = C<QComboBox>(s, 1570);
    EXPECT_EQ(names->currentText(), "A");
    EXPECT_EQ(page.SourceCombo()->currentIndex(), 1);
    EXPECT_FALSE(C(s, 1570)->isHidden());
    TypeName(names, "A+");
    ChooseName(names, "B");
    EXPECT_EQ(names->currentText(), "A+B");
    // the joined data of both fields
    const QString preview = page.ContentEdit()->toPlainText();
    EXPECT_TRUE(preview.contains("12") && preview.contains("34")) << preview.toStdString();
    EXPECT_EQ(Expression(static_cast<CFldDatamatrix&>(s.Session().Copy())), u"A+B");
    s.OkButton()->click();
  });
  EXPECT_EQ(Expression(*dm), u"A+B");
}

TEST(TwoDPage, ATextNamingNothingEmptiesTheContentAndKeepsTheExpression) {
  ProbeFixture f;
  CFldDatamatrix* dm = f.Dm('"', u"A");
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
    EXPECT_EQ(page.ContentEdit()->toPlainText(), "START");
    TypeName(C<QComboBox>(s, 1570), "Nowhere");
    EXPECT_TRUE(page.ContentEdit()->toPlainText().isEmpty());
    EXPECT_EQ(Expression(static_cast<CFldDatamatrix&>(s.Session().Copy())), u"A");
    s.CancelButton()->click();
  });
}

TEST(TwoDPage, WithADatabaseTheNameComboIsIgnoredAndTheFourthEntryIsTheLabelsDatabase) {
  ProbeFixture f;
  CFldDatamatrix* dm = f.Dm();
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
    auto& copy = static_cast<CFldDatamatrix&>(s.Session().Copy());
    page.SourceCombo()->setCurrentIndex(2);
    EXPECT_EQ(copy.Dm().dataSource, '#');
    EXPECT_EQ(copy.Dm().databaseNumber, 1);
    TypeName(C<QComboBox>(s, 1570), "A");
    EXPECT_EQ(page.ContentEdit()->toPlainText(), "START");
    EXPECT_EQ(Expression(copy), u"");
    copy.Dm().fieldFlags = 0;
    page.SourceCombo()->setCurrentIndex(3);
    EXPECT_EQ(copy.Dm().dataSource, '#');
    EXPECT_EQ(copy.Dm().databaseNumber, 2);
    EXPECT_EQ(copy.Dm().fieldFlags & designer::kTwoDDbValueIsData, designer::kTwoDDbValueIsData);
    // the database controls in place of the fixed data's
    EXPECT_FALSE(C(s, 1569)->isHidden());
    EXPECT_TRUE(C(s, 1565)->isHidden());
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Dm().dataSource, '#');
  EXPECT_EQ(dm->Dm().databaseNumber, 2);
  EXPECT_NE(dm->Dm().fieldFlags & kDmDbValueIsData, 0);
}

TEST(TwoDPage, AnUnknownSourceOpensAsFixedData) {
  ProbeFixture f;
  CFldDatamatrix* dm = f.Dm('!');
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
    EXPECT_EQ(page.SourceCombo()->currentIndex(), 0);
    EXPECT_TRUE(C(s, 1570)->isHidden());
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Dm().dataSource, ' ');
}

TEST(TwoDPage, TheColourGroupShowsForMoreThanOneColour) {
  struct Case {
    std::vector<BYTE> colours;
    bool shown;
  } cases[] = {{{0, 0, 0}, false}, {{0, 0, 0, 255, 0, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours.size());
    ProbeFixture f;
    f.labels.driver.SetColors(c.colours);
    CFldDatamatrix* dm = f.Dm();
    f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage&) {
      EXPECT_EQ(!C(s, 3800)->isHidden(), c.shown);
      EXPECT_EQ(!C(s, 3801)->isHidden(), c.shown);
      s.CancelButton()->click();
    });
  }
}

TEST(TwoDPage, UseBarcodeInPrinterIsReadAndStoredAndHiddenWithoutThePrintersSymbol) {
  {
    ProbeFixture f;
    f.labels.driver.answers[subcode::NativeDataMatrix] = 0;
    CFldDatamatrix* dm = f.Dm();
    dm->Dm().printAsBitmap = 0;
    f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
      EXPECT_TRUE(page.UseBarcodeInPrinter()->isHidden());
      EXPECT_FALSE(page.UseBarcodeInPrinter()->isChecked());
      // the printer variable needs the printer's own symbol
      EXPECT_TRUE(page.PrinterVariableBox()->isHidden());
      s.OkButton()->click();
    });
    EXPECT_EQ(dm->Dm().printAsBitmap, 1);
  }
  ProbeFixture f;
  CFldDatamatrix* dm = f.Dm();
  dm->Dm().printAsBitmap = 0;
  dm->SetPrinterVariable(1);
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
    QCheckBox* use = page.UseBarcodeInPrinter();
    EXPECT_FALSE(use->isHidden());
    EXPECT_TRUE(use->isChecked());
    EXPECT_FALSE(page.PrinterVariableBox()->isHidden());
    EXPECT_TRUE(page.PrinterVariableBox()->isChecked());
    use->click();
    EXPECT_EQ(static_cast<CFldDatamatrix&>(s.Session().Copy()).Dm().printAsBitmap, 1);
    EXPECT_TRUE(page.PrinterVariableBox()->isHidden());
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Dm().printAsBitmap, 1);
  EXPECT_EQ(dm->GetPrinterVariable(), 0);
}

TEST(TwoDPage, OkIsDisabledWithTheReasonWhileTheContentDoesNotFitAndEmptyContentIsRefused) {
  ProbeFixture f;
  CFldDatamatrix* dm = f.Dm();
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
    QPlainTextEdit* content = page.ContentEdit();
    content->setPlainText("AB!");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_EQ(ui::RefusalOf(content), "no exclamation marks");
    content->setPlainText("AB");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    EXPECT_TRUE(ui::RefusalOf(content).isEmpty());
    content->clear();
    s.OkButton()->click();
    // the empty-content message, and the sheet stays open
    EXPECT_TRUE(s.isVisible());
    ASSERT_FALSE(f.d.Messages().empty());
    EXPECT_NE(f.d.Messages().back().find(f.d.host->QText(600).toStdString()), std::string::npos)
        << f.d.Messages().back();
    content->setPlainText("LINE 1\n\nLINE 3\n");
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Content(), u"LINE 1\r\n \r\nLINE 3");
}

}  // namespace

namespace {

// The content pages' outside dialogs answered for one test.
struct AnsweredDialogs {
  AnsweredDialogs() { designer::Dialogs() = {}; }
  ~AnsweredDialogs() { designer::Dialogs() = {}; }
};

TEST(TwoDPage, ATextFileAndADatabaseValueFillTheContentBox) {
  ProbeFixture f;
  AnsweredDialogs answered;
  testsupport::TempFolder folder;
  const std::string file = folder.Write("content.txt", "LINE 1\r\nLINE 2\r\n").string();
  designer::Dialogs().chooseTextFile = [&](QWidget*) { return QString::fromStdString(file); };
  designer::Dialogs().run = [](QDialog&) { return int(QDialog::Accepted); };
  std::vector<int> askedKinds;
  designer::Dialogs().databaseValue = [&](int kind, const std::u16string&, std::u16string& value) {
    askedKinds.push_back(kind);
    value = u"FROM THE RECORD";
    return true;
  };
  CFldDatamatrix* dm = f.Dm();
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s, ProbePage& page) {
    const int edits = page.edits;
    C<QPushButton>(s, 1565)->click();
    EXPECT_EQ(page.ContentEdit()->toPlainText(), "LINE 1\nLINE 2\n");
    EXPECT_GT(page.edits, edits);
    page.SourceCombo()->setCurrentIndex(3);
    C<QPushButton>(s, 1569)->click();
    EXPECT_EQ(page.ContentEdit()->toPlainText(), "FROM THE RECORD");
    s.CancelButton()->click();
  });
  EXPECT_EQ(askedKinds, std::vector<int>{2});
}

}  // namespace
