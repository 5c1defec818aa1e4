// The composer and the SSCC set-up as dialogs, offscreen in a started designer: what the
// widgets show of the model, clicks on the lists, refusals with their reasons, OK and
// Cancel through the barcode page's call, and the SSCC set-up in the designer's Ovn.ini.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/gs1/Gs1Composer.h"
#include "designer/datadialogs/gs1/tests/Gs1TestHelpers.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/FieldControls.h"
#include "designer/datadialogs/tests/IniReadBack.h"
#include "engine/label/dates/Dates.h"
#include "engine/label/model/Label.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TextConvert.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

using designer::CDlgAdvAi128;
using designer::CDlgAiEAN128;
using testsupport::text::N;
using testsupport::text::W;
using namespace gs1test;

namespace gs1dialogtest {

// Runs the composer dialog and its SSCC set-up dialog against a real designer state under a fixed
// clock. A test builds `CDlgAiEAN128` on the shared label and host, reaches its widgets by control
// number through `C`, acts by mouse or by calling the dialog's handlers, and then reads the
// widgets, the model or, after `accept`, the composed strings. Members are built in declared
// order, so the clock is fixed before the designer starts, and the label, which is given pointers
// into `d` and `dates`, is destroyed before them.
struct ComposerDialog : testing::Test {
  ComposerDialog() {
    // Built in the body because it takes addresses inside `d.state`, which exists once the members
    // are constructed.
    label = std::make_unique<CLabel>(nullptr, d.state->app.get(), &d.state->workspace, &d.state->setup);
    label->SetDates(&dates);
  }
  template <class W = QWidget>
  static W* C(QWidget* dialog, int id) {
    // A missing control is recorded as a failure with its number, but null is still returned, so a
    // caller that uses the result at once depends on the control being there.
    W* w = ui::Control<W>(dialog, id);
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  plat::ScopedClock clock{testsupport::LocalTimePoint(2024, 2, 29, 12, 0)};
  dialogtest::Designer d;
  CDates dates;
  std::unique_ptr<CLabel> label;
};

// The row texts from top to bottom, so that one comparison covers number, order and content.
QStringList Rows(QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

}  // namespace gs1dialogtest

using namespace gs1dialogtest;

TEST_F(ComposerDialog, OpensOnTheDataStringAndShowsTheChosenRows) {
  const std::u16string data = F1 + u"(01)09501101530003(17)<<dYYMMDD+30>>(10)BATCH7";
  CDlgAiEAN128 dialog(*label, data, data, *d.host);
  dialog.resize(700, 700);
  dialog.show();
  auto* ai = C<QListWidget>(&dialog, 4100);
  auto* selected = C<QListWidget>(&dialog, 4102);
  ASSERT_EQ(ai->count(), 162);
  EXPECT_TRUE(ai->item(Row("00"))->text().startsWith("(00)   :"));
  // Row 17 shows the date its placeholder stands for under the fixed clock: 29 February 2024 plus
  // 30 days is 30 March, hence 240330.
  EXPECT_EQ(Rows(selected), (QStringList{"(01)   = 09501101530003", "(17)   = 240330", "(10)   = BATCH7"}));
  EXPECT_EQ(dialog.Model().Entries()[1].dayOffset, 30);
  EXPECT_FALSE(C(&dialog, 1461)->isEnabled()) << "no AI is current";
  EXPECT_FALSE(C(&dialog, 4108)->isVisible());
  // chosen rows are drawn blue with a yellow number, the others white
  ai->scrollToItem(ai->item(Row("01")));
  // Lets the scroll and pending repaints take effect before the viewport is grabbed.
  QApplication::processEvents();
  const QImage picture = ai->viewport()->grab().toImage();
  const QRect chosen = ai->visualItemRect(ai->item(Row("01"))), other = ai->visualItemRect(ai->item(Row("02")));
  // Two pixels in from the right edge at mid-height reads the row's background rather than its
  // text. AI 02 is not in the data string and serves as the unchosen row.
  EXPECT_EQ(picture.pixelColor(chosen.right() - 2, chosen.center().y()), QColor(0, 0, 255));
  EXPECT_EQ(picture.pixelColor(other.right() - 2, other.center().y()), QColor(255, 255, 255));
  int yellow = 0;
  for (int x = chosen.left(); x < chosen.left() + 40; ++x)
    for (int y = chosen.top(); y <= chosen.bottom(); ++y) {
      // The number's glyphs have blended edges, so nearly yellow pixels count too; one in the
      // first 40 columns is enough.
      const QColor c = picture.pixelColor(x, y);
      yellow += c.red() > 200 && c.green() > 200 && c.blue() < 100;
    }
  EXPECT_GT(yellow, 0) << "the number part in yellow";
  // a click on the row in the selected list makes 17 current: red, "Use Clock" and offset
  dialog.ClickSelectedList(1);
  EXPECT_EQ(dialog.Model().Current(), Row("17"));
  EXPECT_TRUE(C(&dialog, 4105)->isVisible());
  EXPECT_TRUE(C<QCheckBox>(&dialog, 4105)->isChecked());
  EXPECT_TRUE(C(&dialog, 4106)->isVisible());
  EXPECT_EQ(C<QLineEdit>(&dialog, 4106)->text(), "30");
  // The total is identifier plus data, 2 + 6 = 8. The pattern comes from the designer's text 320,
  // cut to nine characters, or is YYMMDD where that text is empty.
  EXPECT_EQ(C<QLabel>(&dialog, 4101)->text().toStdString(), "8  (n2+n6) - " + N(d.host->Text(320).empty() ? u"YYMMDD" : d.host->Text(320).substr(0, 9)));
  QApplication::processEvents();
  const QImage current = ai->viewport()->grab().toImage();
  const QRect r17 = ai->visualItemRect(ai->item(Row("17")));
  // The list was scrolled to 01, so row 17 may lie outside the grabbed picture; its colour is
  // checked when its centre is visible.
  if (ai->viewport()->rect().contains(r17.center())) {
    EXPECT_EQ(current.pixelColor(r17.right() - 2, r17.center().y()), QColor(255, 0, 0));
  }
}

TEST_F(ComposerDialog, AnEmptyDataStringShowsNoEntry) {
  CDlgAiEAN128 dialog(*label, u"", u"", *d.host);
  dialog.show();
  EXPECT_EQ(C<QListWidget>(&dialog, 4102)->count(), 0);
  // With no current AI there is nothing to edit, so the editor and the "Variable" box are
  // disabled, and the "Advanced..." button and "Use Clock" are hidden.
  EXPECT_FALSE(C(&dialog, 1461)->isEnabled());
  EXPECT_FALSE(C(&dialog, 4104)->isEnabled());
  EXPECT_FALSE(C(&dialog, 4108)->isVisible());
  EXPECT_FALSE(C(&dialog, 4105)->isVisible());
}

TEST_F(ComposerDialog, ClicksOnTheListsChooseRefuseAndMove) {
  CDlgAiEAN128 dialog(*label, u"", u"", *d.host);
  dialog.resize(700, 700);
  dialog.show();
  auto* ai = C<QListWidget>(&dialog, 4100);
  auto* selected = C<QListWidget>(&dialog, 4102);
  // a click on the number of 00 chooses it; on the number of 01 is refused with the reason
  auto clickNumber = [&](const char* code) {
    // The row must be scrolled into view first: its rectangle is in viewport coordinates, and a
    // click outside the viewport would not reach it.
    ai->scrollToItem(ai->item(Row(code)));
    const QRect r = ai->visualItemRect(ai->item(Row(code)));
    // Four pixels from the left edge falls on the number part, which chooses the AI; a click on
    // the description would not.
    QTest::mouseClick(ai->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 4, r.center().y()));
  };
  clickNumber("00");
  EXPECT_EQ(dialog.Model().Current(), Row("00"));
  EXPECT_TRUE(C(&dialog, 4108)->isVisible()) << "Advanced... for 00";
  EXPECT_TRUE(C(&dialog, 1461)->isEnabled());
  clickNumber("01");
  EXPECT_FALSE(dialog.Model().IsChosen(Row("01")));
  // The reason is attached to the list that was clicked and names the refused AI first, then the
  // chosen one it excludes.
  EXPECT_EQ(ui::RefusalOf(ai), "(01) cannot be used together with (00)");
  clickNumber("02");
  EXPECT_TRUE(dialog.Model().IsChosen(Row("02")));
  // 02 does not exclude 00, and the successful choice also takes away the reason left by the click
  // before.
  EXPECT_TRUE(ui::RefusalOf(ai).isEmpty());
  clickNumber("10");
  // The control's text includes the identifier digits, so the data of 10 is what follows them,
  // LOT5.
  designer::SetMaskedEditValue(C(&dialog, 1461), u"10LOT5");
  EXPECT_EQ(N(dialog.Model().Edit().text), "10LOT5") << "the editor's text goes to the model as typed";
  EXPECT_EQ(selected->count(), 3);
  // select 00 and right-click below the last row: 00 moves to the end
  const QRect first = selected->visualItemRect(selected->item(0));
  // Choosing row 0 first stores the editor into 10, the AI that was current, and then loads 00.
  QTest::mouseClick(selected->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_EQ(dialog.Model().Current(), Row("00"));
  const QRect last = selected->visualItemRect(selected->item(2));
  // Twenty pixels below the last row hits no item, which counts as a target beyond the end.
  QTest::mouseClick(selected->viewport(), Qt::RightButton, {}, QPoint(last.center().x(), last.bottom() + 20));
  ASSERT_EQ(selected->count(), 3);
  EXPECT_TRUE(selected->item(2)->text().startsWith("(00)"));
  // After the move the order is 02, 10, 00. LOT5 in the row shows that the click on 00 stored the
  // editor's text.
  EXPECT_TRUE(selected->item(1)->text().startsWith("(10)   = LOT5"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The length 14 covers F1, which takes two chars in the converted text, and the twelve
  // characters of "(02)00000000".
  EXPECT_EQ(N(dialog.Data()).substr(0, 14), N(F1 + u"(02)00000000"));
  // 10 has variable length, so F1 must close it now that 00 follows; as the last entry it would
  // have had none after it.
  EXPECT_NE(N(dialog.Data()).find(N(u"(10)LOT5" + F1 + u"(00)")), std::string::npos) << N(dialog.Data());
}

TEST_F(ComposerDialog, AnImpossibleDateIsRefusedWithItsMessage) {
  CDlgAiEAN128 dialog(*label, u"", u"", *d.host);
  dialog.show();
  dialog.ClickAiList(Row("17"), true);
  // Replaces today's date, with which 17 starts, by 30 February 2024.
  designer::SetMaskedEditValue(C(&dialog, 1461), u"17240230");
  // Choosing another AI stores the current one first. That fails on the date, so 10 is not added
  // and 17 remains in the editor.
  dialog.ClickAiList(Row("10"), true);
  EXPECT_FALSE(dialog.Model().IsChosen(Row("10")));
  EXPECT_EQ(dialog.Model().Current(), Row("17"));
  const auto messages = d.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("(17): the date must be a valid date YYMMDD"), std::string::npos) << messages.back();
  // OK on it keeps the dialog open
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ComposerDialog, TheBarcodePagesCall) {
  designer::BarcodeDialogs dialogs;
  int runs = 0;
  // The lambda stands in for running the dialog: it gets the dialog already opened on the caller's
  // strings, works it, and returns the result that decides whether they are replaced.
  dialogs.gs1Composer = designer::Gs1ComposerCall{*d.host, [&](CDlgAiEAN128& dialog) {
                                                    ++runs;
                                                    dialog.ClickAiList(Row("17"), true);
                                                    ui::Control<QCheckBox>(&dialog, 4105)->setChecked(true);
                                                    ui::Control<QLineEdit>(&dialog, 4106)->setText("30");
                                                    dialog.accept();
                                                    return dialog.result();
                                                  }};
  std::u16string data = F1 + u"(10)OLD", format = data;
  ASSERT_TRUE(dialogs.gs1Composer(nullptr, *label, data, format));
  // The new AI goes behind the existing one. F1 separates them because 10 has variable length, and
  // the date is composed as a placeholder with its offset, not as a fixed day.
  EXPECT_EQ(N(data), N(F1 + u"(10)OLD" + F1 + u"(17)<<dYYMMDD+30>>"));
  // No AI is marked as variable, so the format string has no format characters and equals the
  // data.
  EXPECT_EQ(format, data);
  // Cancel changes nothing
  dialogs.gs1Composer = designer::Gs1ComposerCall{*d.host, [](CDlgAiEAN128& dialog) {
                                                    // Empties the dialog's own model before cancelling,
                                                    // so a result written back in spite of Cancel would
                                                    // show as a changed string.
                                                    dialog.ClearAll();
                                                    dialog.reject();
                                                    return dialog.result();
                                                  }};
  const std::u16string kept = data;
  EXPECT_FALSE(dialogs.gs1Composer(nullptr, *label, data, format));
  EXPECT_EQ(data, kept);
  // a character the barcode data cannot hold: refused with the reason, not opened
  std::u16string foreign = F1 + u"(10)A\u4E2D", foreignFormat;
  // U+4E2D has no byte in code page 1252. The whole string is refused and left as it was, instead
  // of being opened with the character lost.
  EXPECT_FALSE(dialogs.gs1Composer(nullptr, *label, foreign, foreignFormat));
  EXPECT_EQ(foreign, F1 + u"(10)A\u4E2D");
  EXPECT_EQ(runs, 1);
  const auto messages = d.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("U+4E2D"), std::string::npos) << messages.back();
}

TEST_F(ComposerDialog, SsccSetupWritesTheSettingsFileAndRefreshesAi00) {
  CDlgAiEAN128 dialog(*label, u"", u"", *d.host);
  dialog.show();
  // Makes 00 current, which decides that the set-up dialog lets the serial be edited as well as
  // the company number.
  dialog.ClickAiList(Row("00"), true);
  // The runner takes the place of showing the dialog, so its checks run inside `Advanced()`. It
  // gets the base type and casts, as `Advanced()` shows the SSCC set-up.
  dialog.SetSsccRunner([&](QDialog& shown) {
    auto& sscc = static_cast<CDlgAdvAi128&>(shown);
    EXPECT_TRUE(C(&sscc, 4201)->isEnabled()) << "00 edits the serial";
    auto* iln = C<QLineEdit>(&sscc, 4200);
    auto* serial = C<QLineEdit>(&sscc, 4201);
    iln->setText("123456789");
    // Company number and serial share 16 characters, so nine for the company leave 7.
    EXPECT_EQ(serial->maxLength(), 7);
    iln->setText("12345");
    // Five characters will be padded to seven at OK, so the limit is already 16 - 7 = 9.
    EXPECT_EQ(serial->maxLength(), 9);
    // Ten characters against a limit of nine: the last one is cut.
    serial->setText("1234567890");
    EXPECT_EQ(serial->text(), "123456789");
    // In the order company number, serial, step, group. Each needs a correction: the company is
    // padded to 7 and the serial to 9 characters, the empty step becomes 1 and the negative group
    // 0.
    sscc.SetValues({u"12345", u"42", u"", u"-3"});
    sscc.accept();
    return sscc.result();
  });
  dialog.Advanced();
  // Reads the file itself, so the values are known to be on disk and not just held by the dialog.
  const auto ini = dialogtest::ReadIni(std::filesystem::path(d.state->settingsFile));
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "ILN"), "0012345");
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "SERIAL"), "000000042");
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "STEP"), "1");
  EXPECT_EQ(dialogtest::IniValue(ini, "EAN128", "GROUP"), "0");
  // Extension 0, company 0012345, serial 000000042 and check digit 3. The weighted sum of the
  // first 17 digits is 37, and 3 more make 40.
  EXPECT_EQ(dialog.Model().Entries()[0].data, "000123450000000423");
  // The open editor is refreshed along with the entry: identifier 00 and the 18 data digits make
  // 20 characters.
  EXPECT_EQ(N(designer::MaskedEditText(C(&dialog, 1461))).substr(0, 20), "00000123450000000423");
  // from 01 only the company number can be changed
  dialog.ClearAll();
  // 00 excludes 01, so this choice depends on the list having been cleared.
  dialog.ClickAiList(Row("01"), true);
  dialog.SetSsccRunner([&](QDialog& shown) {
    EXPECT_TRUE(C(&shown, 4200)->isEnabled());
    EXPECT_FALSE(C(&shown, 4201)->isEnabled());
    // The padded number stored by the first run comes back, not the 12345 that was typed.
    EXPECT_EQ(C<QLineEdit>(&shown, 4200)->text(), "0012345");
    shown.reject();
    return shown.result();
  });
  dialog.Advanced();
  // For 01 the set-up supplies a leading 0 and the company number, 1 + 7 = 8 digits, and the entry
  // keeps them after Cancel.
  EXPECT_EQ(dialog.Model().Entries()[0].data, "00012345");
}

// With the field edit control of its module: the AI's mask in the editor, and what is typed
// under it composed.
TEST_F(ComposerDialog, TheFieldEditControlEditsUnderTheAisMask) {
  // Declared outside the inner block so that the dialog with its control is destroyed before the
  // control module is released.
  dialogtest::FieldControls controls;
  ASSERT_TRUE(controls.module);
  {
    CDlgAiEAN128 dialog(*label, u"", u"", *d.host);
    dialog.show();
    // Succeeds when the dialog has created the module's own control, which has a mask to check.
    auto* field = dynamic_cast<fieldctl::LabFieldControl*>(C(&dialog, 1461));
    ASSERT_NE(field, nullptr);
    // A mask starts with the identifier digits as they are. For 310 a further position takes the
    // decimal digit, so typing 3102 composes as (3102).
    struct Case {
      const char* ai;
      std::u16string mask, typed, composed;
    } cases[] = {
        {"310", u"310\u00CF^^^^^^", u"3102000123", u"(3102)000123"},
        {"10", u"10" + std::u16string(20, u'\''), u"10LOT5", u"(10)LOT5"},
        {"17", u"17\u00A4\u00A4\u00A4\u00A4\u00A4\u00A4", u"17240315", u"(17)240315"},
    };
    std::u16string want = F1;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.ai);
      dialog.ClickAiList(Row(c.ai), true);
      EXPECT_EQ(field->mask(), c.mask);
      field->setText(c.typed);
      // Reading the text back unchanged shows that the mask accepted each typed character.
      EXPECT_EQ(field->text(), c.typed);
      // Of the three, 10 has variable length and is followed by another AI, so it alone adds F1.
      want += c.composed + (std::string(c.ai) == "10" ? F1 : u"");
    }
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(N(dialog.Data()), N(want));
  }
}

// The model's composing table once more, typed into the dialog's field edit control with
// its "Variable" box, and composed by OK.
TEST_F(ComposerDialog, TheComposingTableThroughTheDialog) {
  dialogtest::FieldControls controls;
  ASSERT_TRUE(controls.module);
  for (const ComposeCase& c : ComposeCases()) {
    // Cases not marked as typeable are left out here, because the control's mask stands between
    // the text and the model.
    if (!c.typeable) continue;
    SCOPED_TRACE(c.name);
    // A new dialog for each case, so no entry or box state carries over.
    CDlgAiEAN128 dialog(*label, u"", u"", *d.host);
    dialog.show();
    auto* field = dynamic_cast<fieldctl::LabFieldControl*>(C(&dialog, 1461));
    ASSERT_NE(field, nullptr);
    for (const ComposeChoice& ch : c.choices) {
      dialog.ClickAiList(Row(ch.ai), true);
      field->setText(W(ch.ai) + ch.data);
      // Set explicitly both ways after the text; the next click on an AI, or OK at the end, stores
      // text and box together.
      C<QCheckBox>(&dialog, 4104)->setChecked(ch.variable);
    }
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(N(dialog.Data()), N(c.data));
    EXPECT_EQ(N(dialog.Format()), N(c.format));
  }
}

// Format characters of the set-up other than the defaults: the composed format carries them,
// and the composer opened on it again knows which AIs are entered at print time.
TEST_F(ComposerDialog, OwnFormatCharactersMarkVariableAisWhenOpenedAgain) {
  // Changed before either dialog is built, because the composer receives the format characters in
  // its constructor.
  tagINIFILE_SETUPDATA& setup = d.state->setup.Data();
  setup.FORMCHAR_DECDIGIT = u'#';
  setup.FORMCHAR_ALPHANUM = u'@';
  std::u16string data, format;
  {
    CDlgAiEAN128 dialog(*label, u"", u"", *d.host);
    for (const char* ai : {"310", "7002", "30"}) {
      dialog.ClickAiList(Row(ai), true);
      // 30 briefly gets X1 here as well; it is still current after the loop, and its text is
      // replaced by 12 before OK.
      designer::SetMaskedEditValue(C(&dialog, 1461), std::string(ai) == "310" ? u"3103000250" : W(ai) + u"X1");
      if (std::string(ai) != "30") C<QCheckBox>(&dialog, 4104)->setChecked(true);
    }
    designer::SetMaskedEditValue(C(&dialog, 1461), u"3012");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    data = dialog.Data();
    format = dialog.Format();
  }
  // A variable 310 gives its decimal digit and six data digits as seven #, and 7002 gives one @
  // for each character of X1. F1 closes 7002, while 30 was not marked and keeps its 12.
  EXPECT_EQ(N(format), N(F1 + u"(310#)######(7002)@@" + F1 + u"(30)12"));
  CDlgAiEAN128 again(*label, data, format, *d.host);
  const auto& e = again.Model().Entries();
  ASSERT_EQ(e.size(), 3u);
  // The flags are recovered from the strings under the same set-up, since the host still carries
  // the changed characters.
  EXPECT_EQ(e[0].variable, 1);
  EXPECT_EQ(e[1].variable, 1);
  EXPECT_EQ(e[2].variable, 0);
}
