// Content, format and data source on the barcode page: function characters, GS1-128 data
// shown with its identifiers, format characters filled and lengthened, SSCC, data joined
// from other fields, decimals, and a column's value from an SQLite database through DbLink.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/RecordContentsDialog.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/datadialogs/tests/DatabaseAnswers.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/FieldControls.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/barcode/BarcodePage.h"
#include "designer/fieldpages/barcode/BarcodePages.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/model/FieldEditors.h"
#include "designer/fieldpages/barcode/tests/BarcodePageFixture.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

using namespace barcodepagetest;
using fixedtext::View;
using namespace bartypes;

TEST(BarcodeContent, F1InCode128InsertsFnc1DrawnWhiteOnBlue) {
  Fixture f;
  ASSERT_TRUE(f.controls.module);
  CFldBarcode* field = f.Field(u"B", kCode128, u"AB");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    QApplication::setActiveWindow(&s);
    p.Content()->setFocus();
    QTest::keyClick(p.Content(), Qt::Key_End);
    QTest::keyClick(p.Content(), Qt::Key_F1);
    const std::u16string content = p.ContentText();
    ASSERT_EQ(content.size(), 3u);
    EXPECT_EQ(content[2], char16_t(170));
    const QImage img = p.Content()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int blue = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) blue += img.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 10);
    Ok(s);
  });
  EXPECT_EQ(View(field->Bar().content), std::u16string(u"AB") + char16_t(170));
}

// Digits typed one at a time into the shown content box: the check digit written in after
// each one must leave the caret where the next digit goes.
TEST(BarcodeContent, DigitsTypedOneByOneStayInTheirOrder) {
  struct Case {
    const char* what;
    int startType;
    const char* choose;  // null: the field is already of its type, without a mask
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"EAN-13 chosen on a new field, under its mask", kCode39, "EAN 13", "5901234123457", "5901234123457"},
      {"EAN-13 without a mask", kEan13, nullptr, "5901234123457", "5901234123457"},
      {"EAN-8 chosen on a new field", kCode39, "EAN 8", "96385074", "96385074"},
      {"EAN-13 with its check digit left to the page", kEan13, nullptr, "590123412345", "5901234123457"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    ASSERT_TRUE(f.controls.module);
    CFldBarcode* field = f.Field(u"B", c.startType, u"");
    std::u16string shown;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
      if (c.choose) Choose(p.TypeCombo(), c.choose);
      QApplication::setActiveWindow(&s);
      p.Content()->setFocus();
      QTest::keyClick(p.Content(), Qt::Key_Home);
      for (const char* d = c.typed; *d; ++d) QTest::keyClick(p.Content(), *d);
      shown = p.ContentText();
      Ok(s);
    }, c.choose != nullptr);
    EXPECT_EQ(std::string(shown.begin(), shown.end()), c.expected);
    EXPECT_EQ(View(field->Bar().content), shown);
  }
}

TEST(BarcodeContent, Gs1DataIsShownWithItsIdentifiersAndStoredWithout) {
  int composed = 0;
  designer::BarcodeDialogs dialogs;
  dialogs.gs1Composer = [&](QWidget*, CLabel&, std::u16string& data, std::u16string& format) {
    ++composed;
    data = u"0112345678901231";
    format.clear();
    return true;
  };
  Fixture f(dialogs);
  CFldBarcode* field = f.Field(u"B", kCode128, u"");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    Choose(p.TypeCombo(), "AI EAN-128");
    QCoreApplication::processEvents();  // the composer opens at once for an empty field
    EXPECT_EQ(composed, 1);
    EXPECT_EQ(p.ContentText(), u"(01)12345678901231");
    Ok(s);
  });
  EXPECT_EQ(View(field->Bar().content), u"0112345678901231");
  EXPECT_EQ(field->Bar().barType, kAiEan128);
}

TEST(BarcodeContent, LeavingTheFormatFillsItsFreePositions) {
  struct Case {
    int type;
    char16_t fill;
  };
  for (const Case& c : {Case{kCode128, u'?'}, Case{kCode39, u'0'}, Case{kCode93, u'?'}}) {
    SCOPED_TRACE(c.type);
    Fixture f;
    CFldBarcode* field = f.Field(u"B", c.type, u"AB");
    f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
      const std::u16string format = std::u16string(u"AB") + f.chars[0] + f.chars[0];
      p.Format()->setText(QString::fromStdU16String(format));
      emit p.Format()->editingFinished();
      EXPECT_EQ(p.ContentText(), std::u16string(u"AB") + c.fill + c.fill);
    });
  }
}

TEST(BarcodeContent, PlusPadsAShortFormatToTheContentFirst) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kCode39, u"12345");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    p.Format()->setText("^^");
    ui::Control<QPushButton>(&p, 1473)->click();
    EXPECT_EQ(p.Format()->text().size(), 6);
    EXPECT_EQ(p.ContentText().substr(0, 5), u"12345");
    ui::Control<QPushButton>(&p, 1474)->click();
    EXPECT_EQ(p.Format()->text().size(), 5);
  });
}

TEST(BarcodeContent, SsccWritesItsMaskAndForcesTheCheckDigit) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kEan128, u"");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    auto* sscc = ui::Control<QCheckBox>(&p, 1612);
    ASSERT_FALSE(sscc->isHidden());
    sscc->click();
    EXPECT_EQ(p.Format()->text().toStdU16String(), u"001" + std::u16string(15, f.chars[4]));
    EXPECT_TRUE(ui::Control<QCheckBox>(&p, 1602)->isChecked());
    EXPECT_EQ(p.Bar().Bar().includeCheckDigit, 1);
    EXPECT_EQ(p.Bar().Bar().options, barcheck::kOptSscc18);
    // application identifiers take SSCC's place and bring Fnc1
    ui::Control<QCheckBox>(&p, 1611)->click();
    EXPECT_FALSE(sscc->isChecked());
    EXPECT_TRUE(p.Format()->text().isEmpty());
    EXPECT_FALSE(ui::Control(&p, 1116)->isHidden());
  });
}

TEST(BarcodeContent, ANameChosenAfterPlusIsJoinedAndItsValueFetched) {
  Fixture f;
  f.Field(u"A", kCode128, u"12");
  f.Field(u"B", kCode128, u"34");
  CFldBarcode* field = f.Field(u"C", kCode128, u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    ChooseSource(p, 2);
    QTest::keyClicks(p.NameCombo()->lineEdit(), "A+");
    const int b = p.NameCombo()->findText("B");
    ASSERT_GE(b, 0);
    p.NameCombo()->setCurrentIndex(b);
    emit p.NameCombo()->activated(b);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.NameCombo()->Text(), u"A+B");
    EXPECT_EQ(p.ContentText(), u"1234");
    Ok(s);
  });
  EXPECT_EQ(View(field->Bar().name), u"A+B:2:1");
  EXPECT_EQ(field->Bar().dataSource, '"');
}

TEST(BarcodeContent, DecimalPointOffDropsTheSeparatorOnFetchesAgain) {
  Fixture f;
  f.Field(u"PRICE", kCode128, u"12.50");
  CFldBarcode* field = f.Field(u"C", kCode128, u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    ChooseSource(p, 2);
    QTest::keyClicks(p.NameCombo()->lineEdit(), "PRICE");
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"12.50");
    auto* point = ui::Control<QCheckBox>(&p, 1788);
    ASSERT_TRUE(point->isChecked());
    point->click();
    EXPECT_EQ(p.ContentText(), u"1250");
    point->click();
    EXPECT_EQ(p.ContentText(), u"12.50");
    // more than 15 decimals: 15, with a note beside the box
    auto* decimals = ui::Control<QSpinBox>(&p, 1584);
    decimals->setValue(20);
    EXPECT_EQ(decimals->value(), 15);
    EXPECT_FALSE(ui::RefusalOf(decimals).isEmpty());
    Ok(s);
  });
  EXPECT_EQ(View(field->Bar().name), u"PRICE:15:1");
}

TEST(BarcodeContent, ANewStartPositionAfterAnUnknownNameCutsFromNothing) {
  Fixture f;
  f.Field(u"A", kCode128, u"12345");
  CFldBarcode* field = f.Field(u"C", kCode128, u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    ChooseSource(p, 2);
    QTest::keyClicks(p.NameCombo()->lineEdit(), "A");
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"12345");
    auto* start = ui::Control<QSpinBox>(&p, 1571);
    ASSERT_NE(start, nullptr);
    start->setValue(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"2345");
    // a name that is no field: the value of A is gone with it
    QTest::keyClicks(p.NameCombo()->lineEdit(), "ZZ");
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"");
    start->setValue(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"");
  });
}

// A column's values as a test gives them; the first fetch fails.
struct FailingOnce : designer::RecordSource {
  int calls = 0;
  std::vector<std::u16string> Columns(int) override { return {u"LOT", u"QTY"}; }
  std::optional<std::u16string> Value(int, const std::u16string& column, int) override {
    if (++calls == 1) return std::nullopt;
    return column == u"LOT" ? u"L42" : u"7";
  }
};

TEST(BarcodeContent, AfterAFailedFetchTheNextOneWorks) {
  Fixture f;
  FailingOnce records;
  CFldBarcode* field = f.Field(u"C", kCode128, u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    p.SetRecordSource(&records);
    ChooseSource(p, 4);
    Choose(p.NameCombo(), "LOT");
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"x");  // the failed fetch keeps the content
    Choose(p.NameCombo(), "QTY");
    QCoreApplication::processEvents();
    EXPECT_EQ(records.calls, 2);
    EXPECT_EQ(p.ContentText(), u"7");
  });
}

// The label's own database: an SQLite file opened through DbLink's connection file.
TEST(BarcodeContent, GetDataFillsTheContentFromARecordOfTheSqliteConnection) {
  Fixture f;
  testsupport::db::UseTestOdbcConfig();
  testsupport::TempFolder folder;
  const auto conns = folder.path() / "DbSetup";
  std::filesystem::create_directories(conns);
  const auto db = folder.path() / "stock.db";
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "sqlite3 -batch " + testsupport::ShellQuote(db.string()) + " " +
          testsupport::ShellQuote("CREATE TABLE stock(id INTEGER, lot TEXT); INSERT INTO stock VALUES(1,'L0042');"),
      &status);
  ASSERT_EQ(status, 0) << out;
  std::string error;
  ASSERT_TRUE(testsupport::db::WriteConnectionFile(conns, "Stock",
                                                   {{"DatabaseType", "16"}, {"Filename", db.string()}, {"Tables", "stock"}},
                                                   {{"id", "", "", ""}, {"lot", "", "", ""}}, &error))
      << error;
  CLabel& label = *f.labels.label;
  ASSERT_EQ(label.NewDb().Init(testsupport::text::W(conns.string()).c_str(),
                               testsupport::text::W(folder.path().string()).c_str()),
            1);
  ASSERT_NE(label.Db_OpenConnection(u"Stock"), 0);
  CFldBarcode* field = f.Field(u"C", kCode128, u"x");
  field->Bar().dataSource = '#';
  field->Bar().databaseNumber = 2;
  fixedtext::Store(field->Bar().name, u"id");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    EXPECT_FALSE(ui::Control(&p, 1573)->isHidden());
    p.recordRunner = [](designer::CDlgShowDBData& dialog) {
      dialog.Fill();
      QTreeWidget* list = dialog.List();
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) == "lot");
      dialog.accept();
      return int(QDialog::Accepted);
    };
    ui::Control<QPushButton>(&p, 1573)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"L0042");
    Ok(s);
  });
  EXPECT_EQ(View(field->Bar().name), u"lot");
  EXPECT_EQ(View(field->Bar().content), u"L0042");
}

// A database source whose connection cannot be opened is asked about: Yes keeps it, No
// makes the data fixed; the SQLite connection that opens is taken without a question.
TEST(BarcodeContent, AnUnusableDatabaseIsKeptOnlyOnYes) {
  struct Case {
    const char16_t* connection;
    int entry;
    QMessageBox::StandardButton answer;
    bool asked;
    char code;
  } cases[] = {{u"Stock", 4, QMessageBox::No, false, '#'},
               {u"Gone", 4, QMessageBox::Yes, true, '#'},
               {u"Gone", 4, QMessageBox::No, true, ' '},
               {u"Stock", 3, QMessageBox::No, true, ' '}};  // no server program
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::text::N(c.connection) + " " + std::to_string(c.entry));
    Fixture f;
    dialogtest::SqliteConnections connections;
    connections.Bind(*f.labels.label, c.connection);
    CFldBarcode* field = f.Field(u"C", kCode128, u"x");
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
      {
        dialogtest::BoxAnswerer answerer(c.answer);
        ChooseSource(p, c.entry);
        EXPECT_EQ(answerer.texts.size(), c.asked ? 1u : 0u);
      }
      EXPECT_EQ(p.SourceCombo()->currentIndex(), c.code == '#' ? c.entry : 0);
      EXPECT_EQ(Shown(&p, 1573), c.code == '#');
      // the columns of the SQLite table are offered once the connection is open
      if (!c.asked) { EXPECT_TRUE(Offers(p.NameCombo(), "picture")); }
      if (c.code == '#' && c.asked) p.NameCombo()->SetText(u"id");
      if (!c.asked) {
        Choose(p.NameCombo(), "id");
        QCoreApplication::processEvents();
      }
      Ok(s);
    });
    EXPECT_EQ(field->Bar().dataSource, c.code);
    EXPECT_EQ(field->Bar().databaseNumber, c.code == '#' ? 2 : 0);
    if (!c.asked) { EXPECT_EQ(View(field->Bar().content), u"1"); }  // the record's id
  }
}

}  // namespace
