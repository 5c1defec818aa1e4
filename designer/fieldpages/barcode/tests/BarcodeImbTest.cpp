// The Intelligent Mail module's panel in the barcode page: what the page shows around it,
// the data it hands the page and the page hands it, and leaving it; and the page's smaller
// source controls: the hidden database number, the start position's and the format's
// refresh of another field's value, a new field's list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "designer/fieldpages/barcode/tests/BarcodePageFixture.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/FieldList.h"
#include "testsupport/TestPaths.h"
#include "ui/sheet/Refusal.h"

namespace {

using namespace barcodepagetest;
using fixedtext::View;
using namespace bartypes;

// The symbology modules of the program folder, MailCodeUi among them, for one test (bound
// after the designer's start-up, which binds those of its own folder).
struct Modules {
  Modules() { symbols::BindEncoderModules(testsupport::BinDir()); }
  ~Modules() { symbols::BindEncoderModules({}); }
};

QLineEdit* Part(CPrpFldBarcodePage& p, const char* name) { return p.ImbFrame()->findChild<QLineEdit*>(name); }
QString PartText(CPrpFldBarcodePage& p, const char* name) {
  QLineEdit* e = Part(p, name);
  return e ? e->text() : QStringLiteral("<no panel>");
}

TEST(BarcodeImb, AnImbFieldOpensWithThePanelInPlaceOfTheContent) {
  Fixture f;
  Modules modules;
  ASSERT_TRUE(symbols::Encoders().mail.OkLoaded());
  CFldBarcode* field = f.Field(u"MAIL", kIntelligentMail, u"01234567094987654321");
  EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.ImbMode());
    EXPECT_TRUE(p.ImbFrame()->isVisible());
    for (int id : {1485, 1461, 1467, 1475, 1602, 1609, 1607})
      EXPECT_FALSE(C(&p, id)->isVisible()) << id;
    // fixed data: no format group either
    EXPECT_FALSE(C(&p, 1476)->isVisible());
    EXPECT_EQ(PartText(p, "ImbMailerId"), "567094");
    EXPECT_EQ(PartText(p, "ImbSerial"), "987654321");
    // typed into the panel: the page has it at once
    // half a routing code: the panel says what is missing, the page leaves it to the panel
    QTest::keyClicks(Part(p, "ImbRouting"), "01");
    EXPECT_EQ(p.ContentText(), u"0123456709498765432101");
    EXPECT_FALSE(p.ImbFrame()->findChild<QLabel*>("ImbStatus")->text().isEmpty());
    EXPECT_TRUE(ui::RefusalOf(p.Content()).isEmpty());
    QTest::keyClicks(Part(p, "ImbRouting"), "234");
    EXPECT_EQ(p.ContentText(), u"0123456709498765432101234");
    EXPECT_TRUE(p.ImbFrame()->findChild<QLabel*>("ImbStatus")->text().isEmpty());
    Ok(s);
  }), 1);
  EXPECT_EQ(View(field->Bar().content), u"0123456709498765432101234");
  EXPECT_EQ(field->Bar().barType, kIntelligentMail);
}

TEST(BarcodeImb, ChoosingImbShowsThePanelAndAnotherTypeTakesItsDataBack) {
  Fixture f;
  Modules modules;
  CFldBarcode* field = f.Field(u"MAIL", kCode128, u"01234567094987654321");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    ASSERT_FALSE(p.ImbMode());
    EXPECT_TRUE(Offers(p.TypeCombo(), "IMB"));
    Choose(p.TypeCombo(), "IMB");
    ASSERT_TRUE(p.ImbMode());
    EXPECT_FALSE(C(&p, 1601)->isVisible()) << "no human-readable text";
    EXPECT_EQ(PartText(p, "ImbBarcodeId"), "01");
    QTest::keyClicks(Part(p, "ImbRouting"), "012345678");
    Choose(p.TypeCombo(), "Code 128");
    EXPECT_FALSE(p.ImbMode());
    EXPECT_EQ(p.ImbFrame()->findChild<QWidget*>("ImbPanel"), nullptr);
    EXPECT_TRUE(C(&p, 1461)->isVisible());
    EXPECT_TRUE(C(&p, 1485)->isVisible());
    EXPECT_FALSE(C(&p, 1607)->isVisible()) << "keep size never comes back";
    EXPECT_FALSE(C(&p, 1602)->isVisible()) << "Code 128 hides the check digit";
    EXPECT_EQ(p.ContentText(), u"01234567094987654321012345678");
    Ok(s);
  });
  EXPECT_EQ(field->Bar().barType, kCode128);
  EXPECT_EQ(View(field->Bar().content), u"01234567094987654321012345678");
}

TEST(BarcodeImb, AnotherFieldsValueReachesThePanel) {
  Fixture f;
  Modules modules;
  f.Field(u"SRC", kCode128, u"00040123456200800001");
  CFldBarcode* field = f.Field(u"MAIL", kIntelligentMail, u"01234567094987654321");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.ImbMode());
    ChooseSource(p, 2);
    ASSERT_TRUE(p.ImbMode());
    // another field's data: the format edit and its length, not "+" and "-"
    EXPECT_TRUE(C(&p, 1460)->isVisible());
    EXPECT_FALSE(C(&p, 1473)->isVisible());
    Choose(p.NameCombo(), "SRC");
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"00040123456200800001");
    EXPECT_EQ(PartText(p, "ImbMailerId"), "123456");
    EXPECT_EQ(PartText(p, "ImbSerial"), "200800001");
    Ok(s);
  });
  EXPECT_EQ(field->Bar().dataSource, '"');
  EXPECT_EQ(View(field->Bar().content), u"00040123456200800001");
}

// A page after the barcode page that refuses the first OK.
struct RefusingOnce : ui::OvnPage {
  RefusingOnce() : ui::OvnPage(0, ui::ApplyWhen::Always) {}
  std::optional<ui::Refusal> Apply() override {
    if (++runs == 1) return ui::Refusal{QStringLiteral("not yet"), this};
    return std::nullopt;
  }
  int runs = 0;
};

TEST(BarcodeImb, APageRefusingAfterItKeepsThePanel) {
  Fixture f;
  Modules modules;
  RefusingOnce* later = nullptr;
  designer::SetTypePages(kFieldBarcode, [&](CPrpFldGeneralSheet& sheet, designer::FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldBarcodePage(session, *f.d.host, {}, {.intelligentMail = true}), "Barcode");
    later = new RefusingOnce;
    sheet.AddTypePage(later, "Later");
  });
  CFldBarcode* field = f.Field(u"MAIL", kIntelligentMail, u"01234567094987654321");
  EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    QCoreApplication::processEvents();
    ASSERT_TRUE(p.ImbMode());
    Ok(s);
    ASSERT_EQ(later->runs, 1);
    ASSERT_TRUE(s.isVisible());
    // still in the mode, the panel in place and taking what is typed
    EXPECT_TRUE(p.ImbMode());
    ASSERT_NE(Part(p, "ImbRouting"), nullptr);
    QTest::keyClicks(Part(p, "ImbRouting"), "01234");
    EXPECT_EQ(p.ContentText(), u"0123456709498765432101234");
    Ok(s);
    EXPECT_EQ(later->runs, 2);
  }), 1);
  EXPECT_EQ(View(field->Bar().content), u"0123456709498765432101234");
}

TEST(BarcodeImb, WithoutItsModuleImbIsNotOffered) {
  Fixture f;
  CFldBarcode* field = f.Field(u"MAIL", kCode128, u"1");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    EXPECT_FALSE(Offers(p.TypeCombo(), "IMB"));
    EXPECT_FALSE(p.ImbMode());
    EXPECT_TRUE(C(&p, 1461)->isVisible());
  });
}

TEST(BarcodeSource, TheHiddenDatabaseNumberStepsBetweenOneAndThree) {
  Fixture f;
  CFldBarcode* field = f.Field(u"C", kCode128, u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    auto* number = C<QSpinBox>(&p, 1572);
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->isHidden());
    struct Step {
      int from, steps, to;
    } steps[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 3}, {3, 1, 3}, {3, -1, 2}, {2, -1, 1}, {1, -1, 1}, {0, -1, 0}};
    for (const Step& s : steps) {
      SCOPED_TRACE(std::to_string(s.from) + " by " + std::to_string(s.steps));
      number->setValue(s.from);
      number->stepBy(s.steps);
      EXPECT_EQ(number->value(), s.to);
    }
  });
}

TEST(BarcodeSource, StartAndFormatTakeTheSourceFieldsValueAnewOnFocus) {
  Fixture f;
  CFldBarcode* source = f.Field(u"SRC", kCode128, u"ABC123");
  CFldBarcode* field = f.Field(u"C", kCode128, u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    ChooseSource(p, 2);
    Choose(p.NameCombo(), "SRC");
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ContentText(), u"ABC123");
    // the source changes while the page is open: a new start works on the value as fetched
    // until the start position's focus fetches it anew
    source->SetFieldContent(u"XYZ789", u"");
    auto* start = C<QSpinBox>(&p, 1571);
    start->setValue(2);
    EXPECT_EQ(p.ContentText(), u"BC123");
    start->setFocus();
    ASSERT_TRUE(start->hasFocus());
    start->setValue(3);
    EXPECT_EQ(p.ContentText(), u"Z789");
    // typing the format while it has the focus shows the content it makes as it goes
    source->SetFieldContent(u"QRS456", u"");
    QLineEdit* format = p.Format();
    format->setFocus();
    ASSERT_TRUE(format->hasFocus());
    format->setText(QStringLiteral("**"));
    EXPECT_EQ(p.ContentText(), u"S4");
    Ok(s);
  });
  EXPECT_EQ(field->Bar().startPos, 3);
}

TEST(BarcodeApply, ANewFieldBringsTheLabelsFieldListUpToDate) {
  Fixture f;
  auto* field = new CFldBarcode(f.labels.label.get());
  field->SetFieldName(u"NEW");
  field->SetBarType(WORD(kCode128));
  field->Bar().moduleWidth = 302;
  field->Bar().ratio = kRatio3to1;
  field->Bar().barHeight = 100;
  field->Bar().printAsBitmap = 1;
  field->Record().box = RECT{50, 50, 60, 60};
  CFieldList& list = f.labels.label->FieldList();
  list.FldAddEx(field, 0, 0);  // added without bringing the list's arrays up to date
  const auto listed = [&] {
    CField** array = list.CurrentArray();
    for (unsigned i = 0; array && i < list.GetCount(); ++i)
      if (array[i] == field) return true;
    return false;
  };
  ASSERT_FALSE(listed());
  EXPECT_EQ(f.Edit(*field,
                   [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
                     PutContent(p, u"ORV1");
                     Ok(s);
                   },
                   true),
            1);
  EXPECT_TRUE(listed());
}

}  // namespace
