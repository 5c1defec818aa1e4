// The magnetic stripe page, the RFID page and the RFID options page in the real field
// property sheet over real fields, on a label whose printer is the recording test driver
// answering the RFID and stripe functions from tables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/media/MediaPages.h"
#include "designer/fieldpages/media/tests/MediaFixture.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/fields/FldText.h"
#include "platform/memory/GlobalMem.h"
#include "testsupport/label/TestFields.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"
#include "ui/tests/UiTestApp.h"

namespace {

using namespace mediatest;

// --- magnetic stripe ---

struct Preview {
  const char* typed;
  const char* shown;  // null: what the content showed before
};
// Types each text into the name box and checks what the content edit shows then (and that
// OK stays enabled, when given).
void ExpectPreviews(QComboBox* names, QLineEdit* content, std::initializer_list<Preview> previews,
                    QPushButton* ok = nullptr) {
  for (const Preview& p : previews) {
    SCOPED_TRACE(p.typed);
    content->setText("KEPT");
    Type(names->lineEdit(), p.typed);
    EXPECT_EQ(content->text().toStdString(), p.shown ? p.shown : "KEPT");
    if (ok) {
      EXPECT_TRUE(ok->isEnabled());
    }
  }
}

constexpr int kEnable[3] = {8202, 8206, 8212}, kIso[3] = {8203, 8207, 8213}, kHex[3] = {8204, 8208, 8214},
              kContent[3] = {8201, 8205, 8211}, kSource[3] = {8216, 8220, 8226}, kNames[3] = {8219, 8223, 8229};

TEST(MagStripePage, EnablingSetsTheFormatAndTheTextIsCheckedWhileTyped) {
  Fixture f;
  CFldMagStripe* stripe = f.Stripe();
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    // the printer writes track 2 in ISO format only
    EXPECT_TRUE(C<QCheckBox>(s, kIso[1])->isChecked());
    EXPECT_FALSE(C<QCheckBox>(s, kIso[1])->isEnabled());
    for (int t : {0, 2}) {
      C<QCheckBox>(s, kEnable[t])->click();
      EXPECT_EQ(C<QCheckBox>(s, kIso[t])->isChecked(), t == 0) << t;
      EXPECT_EQ(C<QCheckBox>(s, kHex[t])->isChecked(), t == 2) << t;
    }
    C<QCheckBox>(s, kEnable[1])->click();
    EXPECT_TRUE(C<QCheckBox>(s, kIso[1])->isChecked());
    struct Case {
      int track;
      const char* text;
      bool passes;
    } cases[] = {
        {0, "ABC%1", true}, {0, "ABc", false}, {1, "12=34", true}, {1, "12A", false},
        {2, "0A1B", true},  {2, "0A1", false}, {2, "0AZB", false},
    };
    // valid texts on the other tracks first
    Type(C<QLineEdit>(s, kContent[0]), "A");
    Type(C<QLineEdit>(s, kContent[1]), "1");
    Type(C<QLineEdit>(s, kContent[2]), "00");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      QLineEdit* edit = C<QLineEdit>(s, kContent[c.track]);
      const QString was = edit->text();
      Type(edit, c.text);
      EXPECT_EQ(s.OkButton()->isEnabled(), c.passes)
          << ui::RefusalOf(C<QLineEdit>(s, kContent[0])).toStdString() << "|"
          << ui::RefusalOf(C<QLineEdit>(s, kContent[1])).toStdString() << "|"
          << ui::RefusalOf(C<QLineEdit>(s, kContent[2])).toStdString() << "|"
          << ui::RefusalOf(C<QComboBox>(s, kNames[0])).toStdString() << "[" << C<QLineEdit>(s, kContent[2])->text().toStdString() << "]";
      if (!c.passes) {
        EXPECT_TRUE(ui::RefusalOf(edit).contains(QString("Track %1").arg(c.track + 1))) << ui::RefusalOf(edit).toStdString();
      }
      Type(edit, was);
    }
    EXPECT_TRUE(s.OkButton()->isEnabled());
    // field names: the quoted separator of each track
    for (int t = 0; t < 3; ++t) {
      C<QComboBox>(s, kSource[t])->setCurrentIndex(1);
      auto* names = C<QComboBox>(s, kNames[t]);
      EXPECT_GE(names->findText(t == 0 ? "\"^\"" : "\"=\""), 0) << t;
      C<QComboBox>(s, kSource[t])->setCurrentIndex(0);
    }
    Type(C<QLineEdit>(s, kContent[0]), "TRACK1");
    Type(C<QLineEdit>(s, kContent[1]), "1234=5");
    Type(C<QLineEdit>(s, kContent[2]), "ABCD");
    s.OkButton()->click();
  });
  // the three tracks at their offsets in the 455-byte block
  ASSERT_NE(stripe->Content(), nullptr);
  EXPECT_EQ(plat::GlobalSize(stripe->Content()), magstripe::kContentBytes);
  const auto* bytes = static_cast<const char*>(plat::GlobalLock(stripe->Content()));
  EXPECT_STREQ(bytes + 0, "TRACK1");
  EXPECT_STREQ(bytes + 159, "1234=5");
  EXPECT_STREQ(bytes + 240, "ABCD");
  plat::GlobalUnlock(stripe->Content());
  EXPECT_EQ(stripe->Mag().hex[2], 1);
  EXPECT_EQ(stripe->Mag().iso[0], 1);
}

TEST(MagStripePage, HexToIsoCutsAndSaysSoAndNoTrackKeepsTheContent) {
  Fixture f;
  CFldMagStripe* stripe = f.Stripe();
  stripe->Mag().enabled[0] = 1;
  stripe->Mag().hex[0] = 1;
  stripe->MergeTrackDataIntoObject(std::u16string(100, u'A'), 0);
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    QLineEdit* edit = C<QLineEdit>(s, kContent[0]);
    EXPECT_EQ(edit->text().size(), 100);
    C<QCheckBox>(s, kIso[0])->click();
    EXPECT_EQ(edit->text().size(), 79);
    EXPECT_TRUE(ui::RefusalOf(edit).contains("79")) << ui::RefusalOf(edit).toStdString();
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.CancelButton()->click();
  });
  // no track enabled: accepted, the content kept
  stripe->Mag().enabled[0] = 0;
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(stripe->TrackText(0), std::string(100, 'A'));
}

// The single stripe box shows and sets the field's drawing; a page opened and closed with
// OK leaves the field's text as it was; with no track written the drawing stays.
TEST(MagStripePage, SingleStripeBoxAndAnUntouchedPageKeepTheText) {
  constexpr int kSingle = 8231;
  Fixture f;
  CFldMagStripe* stripe = f.Stripe();
  stripe->Mag().enabled[0] = 1;
  stripe->Mag().iso[0] = 1;
  stripe->Mag().singleStripe = 1;
  stripe->MergeTrackDataIntoObject(u"ABC", 0);
  const std::string before = testsupport::PropertyText(*stripe);
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    EXPECT_TRUE(C<QCheckBox>(s, kSingle)->isChecked());
    EXPECT_EQ(C<QCheckBox>(s, kSingle)->text().toStdString(), "Display as single stripe");
    s.OkButton()->click();
  });
  EXPECT_EQ(testsupport::PropertyText(*stripe), before);
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    C<QCheckBox>(s, kSingle)->click();
    s.OkButton()->click();
  });
  EXPECT_EQ(stripe->Mag().singleStripe, 0);
  stripe->Mag().enabled[0] = 0;
  stripe->Mag().singleStripe = 1;
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    C<QCheckBox>(s, kSingle)->click();
    s.OkButton()->click();
  });
  EXPECT_EQ(stripe->Mag().singleStripe, 1);
}

TEST(MagStripePage, OtherFieldsTakeFieldsQuotedLiteralsAndFormulas) {
  Fixture f;
  f.Text(u"Card", u"lower case");
  f.Text(u"QTY", u"3");
  Formulas formulas;
  f.labels.label->SetFormula(&formulas.formula);
  CFldMagStripe* stripe = f.Stripe();
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    C<QCheckBox>(s, kEnable[0])->click();
    C<QComboBox>(s, kSource[0])->setCurrentIndex(1);
    EXPECT_FALSE(s.OkButton()->isEnabled());  // a name is needed
    auto* names = C<QComboBox>(s, kNames[0]);
    QLineEdit* content = C<QLineEdit>(s, kContent[0]);
    // data from other fields are not checked here: OK stays enabled
    ExpectPreviews(names, content,
                   {{"Card", "lower case"}, {"\"^\"", "^"}, {"\"B\"+Card", "Blower case"}, {"$TOTAL", "6"},
                    {"Nobody", nullptr}, {"\"open", nullptr}},
                   s.OkButton());
    Type(names->lineEdit(), "Card");
    s.OkButton()->click();
  });
  EXPECT_EQ(stripe->Mag().source[0], 126);
  EXPECT_EQ(std::u16string(stripe->Mag().sourceName[0]), u"Card");
}

// A column of the label's own database: its value in the current record, in capitals; a
// column that cannot be read leaves the content and says why.
TEST(MagStripePage, ADatabaseColumnShowsItsValueInCapitals) {
  Fixture f;
  f.OpenStock("(1,'l0042'),(2,'l0043')");
  CFldMagStripe* stripe = f.Stripe();
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    C<QCheckBox>(s, kEnable[0])->click();
    C<QComboBox>(s, kSource[0])->setCurrentIndex(3);
    auto* names = C<QComboBox>(s, kNames[0]);
    EXPECT_GE(names->findText("lot"), 0);
    Choose(names, "lot");
    EXPECT_EQ(C<QLineEdit>(s, kContent[0])->text(), "L0042");
    // a column the record lacks: typed, not in the list, not read
    Type(names->lineEdit(), "gone");
    EXPECT_EQ(C<QLineEdit>(s, kContent[0])->text(), "L0042");
    names->addItem("gone");
    Choose(names, "gone");
    EXPECT_EQ(C<QLineEdit>(s, kContent[0])->text(), "L0042");
    EXPECT_TRUE(ui::RefusalOf(names).contains("gone")) << ui::RefusalOf(names).toStdString();
    // the note goes with the source it was about
    C<QComboBox>(s, kSource[0])->setCurrentIndex(1);
    EXPECT_EQ(ui::RefusalOf(names), "");
    C<QComboBox>(s, kSource[0])->setCurrentIndex(3);
    names->addItem("gone");
    Choose(names, "gone");
    EXPECT_TRUE(ui::RefusalOf(names).contains("gone"));
    Choose(names, "lot");
    EXPECT_EQ(ui::RefusalOf(names), "");
    s.OkButton()->click();
  });
  EXPECT_EQ(stripe->Mag().source[0], 2);
  EXPECT_EQ(std::u16string(stripe->Mag().sourceName[0]), u"lot");
  EXPECT_EQ(stripe->TrackText(0), "L0042");
}

// --- the name box ---

// A name chosen after a text ending with "+" is joined to it, and the handler hears what the
// box holds of the joined text; an empty edit reads as the entry chosen in the list.
TEST(OtherFieldsCombo, AChoiceGivesWhatTheBoxHoldsAndAnEmptyEditTheChosenEntry) {
  uitest::EnsureApp();
  designer::OtherFieldsCombo names;
  names.lineEdit()->setMaxLength(8);
  names.addItems({"Card", "Lot"});
  std::vector<std::pair<std::u16string, bool>> heard;
  names.onChanged = [&](const std::u16string& text, bool chosen) { heard.emplace_back(text, chosen); };
  Type(names.lineEdit(), "Qty+");
  Choose(&names, "Card");
  EXPECT_EQ(names.currentText(), "Qty+Card");
  Type(names.lineEdit(), "Total*");
  Choose(&names, "Card");
  EXPECT_EQ(names.currentText(), "Total*Ca");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), std::make_pair(std::u16string(u"Total*Ca"), true));
  EXPECT_EQ(names.ReadName(), u"Total*Ca");

  struct Case {
    int index;
    const char* edit;
    const char16_t* name;
  } cases[] = {{1, "", u"Lot"}, {1, "own", u"own"}, {-1, "", u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    names.setCurrentIndex(c.index);
    names.setEditText(c.edit);
    EXPECT_EQ(names.ReadName(), c.name);
  }
}

// --- RFID page ---

TEST(RfidPage, TypesBlocksLimitsAndConversions) {
  Fixture f;
  CFldRfID* tag = f.Tag(kSingle, u"AB");
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    auto* types = C<QComboBox>(s, 8179);
    auto* format = C<QComboBox>(s, 1050);
    auto* start = C<designer::IntStepper>(s, 8183);
    auto* content = C<QLineEdit>(s, 8177);
    EXPECT_TRUE(start->isHidden());  // one block
    EXPECT_EQ(format->count(), 2);   // no EPC for this type
    EXPECT_EQ(ui::Control<QWidget>(&s, 8182), nullptr);  // "Do not display" is the general page's
    types->setCurrentIndex(1);  // blocks 0 to 3 of 4 bytes
    EXPECT_FALSE(start->isHidden());
    EXPECT_EQ(start->text(), "1");
    start->stepBy(-1);  // the arrows stay within blocks 1 to 4
    EXPECT_EQ(start->text(), "1");
    for (int i = 0; i < 4; ++i) start->stepBy(1);
    EXPECT_EQ(start->text(), "4");
    EXPECT_EQ(content->maxLength(), 4);
    // a typed block outside the range keeps OK disabled, with the reason
    Type(start->lineEdit(), "9");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_TRUE(ui::RefusalOf(start).contains("1 to 4")) << ui::RefusalOf(start).toStdString();
    Type(start->lineEdit(), "3");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    EXPECT_EQ(content->maxLength(), 8);
    format->setCurrentIndex(1);
    EXPECT_EQ(content->text(), "4142");
    EXPECT_EQ(content->maxLength(), 16);
    format->setCurrentIndex(0);
    EXPECT_EQ(content->text(), "AB");
    // a pair that is no printable character is refused on the switch, with the reason
    format->setCurrentIndex(1);
    Type(content, "410A");
    format->setCurrentIndex(0);
    EXPECT_EQ(format->currentIndex(), 1);
    EXPECT_EQ(content->text(), "410A");
    EXPECT_TRUE(ui::RefusalOf(format).contains("printable")) << ui::RefusalOf(format).toStdString();
    // and the other way: a character two hex digits would not give back stays ASCII
    Type(content, "41");
    format->setCurrentIndex(0);
    EXPECT_EQ(content->text(), "A");
    // (typed through the edit's signal: the key simulation knows no "é")
    content->setText(QString::fromUtf16(u"A\u00e9"));
    emit content->textEdited(content->text());
    format->setCurrentIndex(1);
    EXPECT_EQ(format->currentIndex(), 0);
    EXPECT_EQ(content->text(), QString::fromUtf16(u"A\u00e9"));
    EXPECT_TRUE(ui::RefusalOf(format).contains("Not converted to hex")) << ui::RefusalOf(format).toStdString();
    Type(content, "A");
    format->setCurrentIndex(1);
    EXPECT_EQ(content->text(), "41");
    Type(content, "410A");
    // a typed start block is stored
    Type(start->lineEdit(), "2");
    s.OkButton()->click();
  });
  EXPECT_EQ(tag->Rf().transponderType, kFour);
  EXPECT_EQ(tag->Rf().firstBlock, 1);
  EXPECT_EQ(tag->Rf().dataFormat, 1);
  EXPECT_EQ(tag->Content(), u"410A");
}

TEST(RfidPage, ATypeWithoutEpcTurnsEpcDataIntoHex) {
  Fixture f;
  CFldRfID* tag = f.Tag(kEpcType, u"3034");
  tag->Rf().dataFormat = 1;
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    auto* format = C<QComboBox>(s, 1050);
    EXPECT_EQ(format->count(), 3);
    EXPECT_EQ(format->itemText(2), "Epc");
    format->setCurrentIndex(2);
    C<QComboBox>(s, 8179)->setCurrentIndex(1);
    EXPECT_EQ(format->count(), 2);
    EXPECT_EQ(format->currentIndex(), 1);
    s.OkButton()->click();
  });
  EXPECT_EQ(tag->Rf().dataFormat, 1);
  EXPECT_EQ(tag->Rf().transponderType, kFour);
}

TEST(RfidPage, DataSourcesNeedANameAndOkFollowsTheCheck) {
  Fixture f;
  CFldRfID* tag = f.Tag(kSingle, u"X");
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    auto* source = C<QComboBox>(s, 8174);
    auto* names = C<QComboBox>(s, 8176);
    EXPECT_TRUE(names->isHidden());
    source->setCurrentIndex(1);
    EXPECT_FALSE(names->isHidden());
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_FALSE(ui::RefusalOf(names).isEmpty());
    Type(names->lineEdit(), "Other");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  EXPECT_EQ(tag->Rf().dataType, '"');
  EXPECT_EQ(std::u16string(tag->Rf().sourceName), u"Other");
}

// Other fields: a field or a formula gives the preview, any other text empties the content;
// no more than 24 characters of the name are read, so no more can be typed.
TEST(RfidPage, OtherFieldsTakeFieldsAndFormulasAndTheNameIsRead24Characters) {
  Fixture f;
  f.Text(u"Card", u"AB12");
  f.Text(u"QTY", u"3");
  Formulas formulas;
  f.labels.label->SetFormula(&formulas.formula);
  CFldRfID* tag = f.Tag(kSingle, u"X");
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    C<QComboBox>(s, 8174)->setCurrentIndex(1);
    auto* names = C<QComboBox>(s, 8176);
    auto* content = C<QLineEdit>(s, 8177);
    ExpectPreviews(names, content, {{"Card", "AB12"}, {"$TOTAL", "6"}, {"Nobody", ""}, {"\"^\"", ""}});
    Type(names->lineEdit(), QString(30, 'N'));
    EXPECT_EQ(names->currentText(), QString(24, 'N'));
    Type(names->lineEdit(), "Card");
    s.OkButton()->click();
  });
  EXPECT_EQ(std::u16string(tag->Rf().sourceName), u"Card");
  EXPECT_EQ(tag->Content(), u"AB12");
}

TEST(RfidPage, ADatabaseColumnShowsItsValueInCapitals) {
  Fixture f;
  f.OpenStock("(7,'ab12')");
  CFldRfID* tag = f.Tag(kSingle, u"X");
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    C<QComboBox>(s, 8174)->setCurrentIndex(3);
    auto* names = C<QComboBox>(s, 8176);
    EXPECT_FALSE(names->isHidden());
    Choose(names, "lot");
    EXPECT_EQ(C<QLineEdit>(s, 8177)->text(), "AB12");
    Choose(names, "id");
    EXPECT_EQ(C<QLineEdit>(s, 8177)->text(), "7");
    // a column that cannot be read says so until the name or the source changes
    names->addItem("gone");
    const auto unread = [&] {
      Choose(names, "gone");
      EXPECT_TRUE(ui::RefusalOf(names).contains("gone")) << ui::RefusalOf(names).toStdString();
    };
    unread();
    Choose(names, "lot");
    EXPECT_EQ(ui::RefusalOf(names), "");
    unread();
    Type(names->lineEdit(), "i");
    EXPECT_EQ(ui::RefusalOf(names), "");
    unread();
    C<QComboBox>(s, 8174)->setCurrentIndex(0);
    EXPECT_EQ(ui::RefusalOf(names), "");
    C<QComboBox>(s, 8174)->setCurrentIndex(3);
    Choose(names, "id");
    s.OkButton()->click();
  });
  EXPECT_EQ(tag->Rf().dataType, '$');
  EXPECT_EQ(tag->Rf().databaseNumber, 2);
  EXPECT_EQ(std::u16string(tag->Rf().sourceName), u"id");
  EXPECT_EQ(tag->Content(), u"7");
}

// Opening shows what the stored source holds now; a field still stored with database 1
// takes no other-fields preview before it is applied.
TEST(RfidPage, OpeningReadsTheSourceAndADatabaseFieldTakesNoFieldPreview) {
  Fixture f;
  f.OpenStock("(7,'ab12')");
  f.Text(u"Card", u"CD34");
  CFldRfID* tag = f.Tag(kSingle, u"OLD");
  tag->Rf().dataType = '$';
  tag->Rf().databaseNumber = 2;
  std::char_traits<char16_t>::copy(tag->Rf().sourceName, u"lot", 4);
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(C<QLineEdit>(s, 8177)->text(), "AB12");
    s.CancelButton()->click();
  });
  EXPECT_EQ(tag->Content(), u"OLD");

  tag->Rf().dataType = '#';
  tag->Rf().databaseNumber = 1;
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    C<QComboBox>(s, 8174)->setCurrentIndex(1);
    auto* content = C<QLineEdit>(s, 8177);
    content->setText("KEEP");
    Type(C<QComboBox>(s, 8176)->lineEdit(), "Card");
    EXPECT_EQ(content->text(), "KEEP");
    s.CancelButton()->click();
  });
}

// --- RFID options page ---

// The driver's service panel works on the field's record: the position it sets shows in the
// edit (and is the field's at OK), everything else it changed is put back.
TEST(RfidOptionsPage, TheServicePanelSetsThePositionAndChangesNothingElse) {
  struct Case {
    int answer;
    int shown;  // the position after the panel
  } cases[] = {{1, 250}, {0, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Fixture f;
    f.flags = 4;  // the "Service panel" button
    int calls = 0;
    f.panel = [&](PRNIO_RFIDENCODE& record) {
      ++calls;
      record.antennaCentre = 250;
      record.chipCentre = 77;
      record.writeProtect = 1;
      record.firstBlock = 3;
      return c.answer;
    };
    f.labels.driver.answers[subcode::RfidPositionSettable] = 1;  // the position can be set
    CFldRfID* tag = f.Tag(kFour, u"X");
    tag->Rf().antennaCentre = 40;
    tag->Rf().chipCentre = 12;
    const std::uint8_t firstBlock = tag->Rf().firstBlock;
    f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
      auto* service = C<QPushButton>(s, 1066);
      auto* position = C<QSpinBox>(s, 8186);
      EXPECT_FALSE(service->isHidden());
      EXPECT_EQ(position->value(), 40);
      service->click();
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(position->value(), c.shown);
      s.OkButton()->click();
    });
    EXPECT_EQ(tag->Rf().antennaCentre, c.shown);
    EXPECT_EQ(tag->Rf().chipCentre, 12);
    EXPECT_EQ(tag->Rf().writeProtect, 0);
    EXPECT_EQ(tag->Rf().firstBlock, firstBlock);
  }
}

// The RFID pages opened and closed with OK leave the field's property text as it was.
TEST(RfidOptionsPage, AnUntouchedPageKeepsThePropertyText) {
  Fixture f;
  f.flags = 4;
  f.labels.driver.answers[subcode::RfidPositionSettable] = 1;
  CFldRfID* tag = f.Tag(kFour, u"AB");
  tag->Rf().antennaCentre = 40;
  tag->Rf().chipCentre = 12;
  tag->Rf().tagAdjust = -7;
  // the counts this printer does not offer, as the page holds them
  tag->Rf().readWriteRetries = tag->Rf().labelRetries = 1;
  const std::string before = testsupport::PropertyText(*tag);
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(C<QSpinBox>(s, 8189)->value(), 12);
    EXPECT_EQ(C<QSpinBox>(s, 8197)->value(), -7);
    s.OkButton()->click();
  });
  EXPECT_EQ(testsupport::PropertyText(*tag), before);
}

TEST(RfidOptionsPage, NoServicePanelButtonWithoutItsFlag) {
  Fixture f;
  CFldRfID* tag = f.Tag(kSingle, u"X");
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    EXPECT_TRUE(C<QPushButton>(s, 1066)->isHidden());
    s.CancelButton()->click();
  });
}

TEST(RfidOptionsPage, WriteOptionPowerAndMaskedPasswords) {
  struct Case {
    int power;  // the answer of query 2
    int flags;
  } cases[] = {{0, 1}, {(30 << 16) | 10, 1}, {(30 << 16) | 10, 0x30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    Fixture f;
    f.power = c.power;
    f.flags = c.flags;
    CFldRfID* tag = f.Tag(kSingle, u"X");
    tag->Rf().power = 25;
    f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
      auto* write = C<QComboBox>(s, 1052);
      auto* access = C<QLineEdit>(s, 1054);
      auto* kill = C<QLineEdit>(s, 1053);
      auto* power = C<designer::IntStepper>(s, 1057);
      EXPECT_EQ(access->echoMode(), QLineEdit::Password);
      EXPECT_EQ(kill->echoMode(), QLineEdit::Password);
      EXPECT_EQ(write->count(), c.flags & 0x10 ? 4 : 2);
      if (c.flags & 1) {
        EXPECT_EQ(write->currentIndex(), 0);
        EXPECT_FALSE(write->isEnabled());
      }
      access->setText("1234");
      EXPECT_TRUE(write->isEnabled());
      write->setCurrentIndex(1);
      kill->setText("99");
      EXPECT_EQ(power->isHidden(), c.power == 0);
      if (c.power) {
        EXPECT_EQ(power->Value(), 25);
        for (int i = 0; i < 10; ++i) power->stepBy(1);
        EXPECT_EQ(power->Value(), 30);  // the arrows stop at the printer's maximum
        for (int i = 0; i < 30; ++i) power->stepBy(-1);
        EXPECT_EQ(power->Value(), 10);
        // a typed value outside is refused with the range, and the sheet stays open
        for (const char* typed : {"40", "9", "x"}) {
          SCOPED_TRACE(typed);
          Type(power->lineEdit(), typed);
          s.OkButton()->click();
          EXPECT_TRUE(s.isVisible());
          EXPECT_TRUE(ui::RefusalOf(power).contains("10 to 30")) << ui::RefusalOf(power).toStdString();
        }
        Type(power->lineEdit(), "30");
      }
      s.OkButton()->click();
      EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(tag->Rf().accessPassword, 1234u);
    EXPECT_EQ(tag->Rf().writePassword, 99u);
    EXPECT_EQ(tag->Rf().writeProtect, 1);
    EXPECT_EQ(tag->Rf().power, c.power ? 30 : 0);
  }
}

TEST(RfidOptionsPage, PasswordsStayOutOfTheStatusListAndTheOutsideText) {
  Fixture f;
  CFldRfID* tag = f.Tag(kSingle, u"X");
  tag->Rf().accessPassword = 13572468;
  tag->Rf().writePassword = 24681357;
  // the rows the field status list gets
  std::vector<std::u16string> rows;
  f.labels.hosts.guiHost.OnCall([&](int code, tagHOSTBLOCK* block, HostWord*) {
    if (code == guiif::kSetFieldProperty && block) {
      for (int w : {1, 2})
        if (const auto* text = reinterpret_cast<const char16_t*>(block->w[w])) rows.emplace_back(text);
    }
    return false;
  });
  tag->UpdateStatusWindow();
  EXPECT_FALSE(rows.empty());
  for (const std::u16string& row : rows) {
    EXPECT_EQ(row.find(u"13572468"), std::u16string::npos);
    EXPECT_EQ(row.find(u"24681357"), std::u16string::npos);
  }
  tag->SetFieldStringForOutside(1);
  long length = 0;
  plat::HGLOBAL block = tag->GetFieldDescriptionToText(&length);
  tag->SetFieldStringForOutside(0);
  ASSERT_NE(block, nullptr);
  const std::string text(static_cast<const char*>(plat::GlobalLock(block)), std::size_t(length));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  EXPECT_EQ(text.find("13572468"), std::string::npos);
  EXPECT_EQ(text.find("24681357"), std::string::npos);
  EXPECT_NE(text.find(rfid::kPasswordMask), std::string::npos);
}

}  // namespace

namespace {

// The stripe page keeps the field's record as it opens; the RFID page keeps the record it applies.
TEST(MagStripePage, OpeningKeepsTheFieldsRecordAsTheLabelsLastStripe) {
  Fixture f;
  CFldMagStripe* stripe = f.Stripe();
  stripe->Mag().singleStripe = 1;
  stripe->Mag().reservedWord = 0x1234;
  CLabel& label = *f.labels.label;
  f.Edit(*stripe, designer::MagStripePages(*f.d.host), [&](CPrpFldGeneralSheet& s) {
    MagStripeMembers kept{};
    ASSERT_TRUE(label.LastUsed().Take(LastUsedKind::kMagStripe, kept));
    EXPECT_EQ(kept.singleStripe, 1);
    EXPECT_EQ(kept.reservedWord, 0x1234);
    EXPECT_EQ(kept.enabled[0], 0);
    C<QCheckBox>(s, kEnable[0])->click();
    Type(C<QLineEdit>(s, kContent[0]), "ABC");
    s.OkButton()->click();
  });
  EXPECT_EQ(stripe->Mag().enabled[0], 1);
  MagStripeMembers kept{};
  ASSERT_TRUE(label.LastUsed().Take(LastUsedKind::kMagStripe, kept));
  EXPECT_EQ(kept.enabled[0], 0) << "what the field held when the page opened";
}

TEST(RfidPage, ApplyKeepsTheRecordAsTheLabelsLastRfid) {
  Fixture f;
  CFldRfID* tag = f.Tag(kFour, u"AB");
  tag->Rf().tagAdjust = -7;
  CLabel& label = *f.labels.label;
  f.Edit(*tag, designer::RfidPages(*f.d.host, nullptr), [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(label.LastUsed().Held(LastUsedKind::kRfid));
    s.OkButton()->click();
  });
  RfidMembers kept{};
  ASSERT_TRUE(label.LastUsed().Take(LastUsedKind::kRfid, kept));
  EXPECT_EQ(kept.transponderType, kFour);
  EXPECT_EQ(kept.tagAdjust, -7);
}

}  // namespace
