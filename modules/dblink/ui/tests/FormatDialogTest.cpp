// The format popup over real format texts: what a format opens with, what each action
// writes, and that every written text is one the parser reads back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dblink/ui/FormatConvert.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/TempFolder.h"
#include "ui/format/FormatPanels.h"
#include "ui/format/FormatPopup.h"

namespace {

using ui::FormatPopup;

struct Case {
  const char* name;
  const char16_t* opening;
  std::function<void(FormatPopup&)> action;
  const char16_t* written;
};

std::u16string SetOn(const std::u16string& opening, const std::function<void(FormatPopup&)>& action) {
  dialogtest::EnsureApp();
  FormatPopup popup(dblink::FormatToRecord(opening), {}, QPoint(-1, -1));
  if (action) action(popup);
  popup.setButton->click();
  EXPECT_EQ(popup.result(), QDialog::Accepted);
  return dblink::RecordToFormat(popup.Record());
}

TEST(FormatPopup, ActionsWriteTheTextTheParserReadsBack) {
  const Case cases[] = {
      {"unchanged number", u"N%8.2f", nullptr, u"N%8.2f"},
      {"unchanged point-removing", u"N%U06.2", nullptr, u"N%U06.2"},
      {"keep digits", u"N%8.2f", [](FormatPopup& p) { p.number->keepDigits->click(); }, u"N%3.2f"},
      {"remove decimals", u"N%8.2f", [](FormatPopup& p) { p.number->removeDecimals->click(); }, u"N%U5.0"},
      {"text without fixed length", u"TU005B0058", [](FormatPopup& p) { p.text->fixedLength->click(); },
       u"TU000F0020"},
      {"empty pad character", u"TN005B0058", [](FormatPopup& p) { p.text->padChar->clear(); }, u"TN005B0020"},
      {"entry none", u"N%8.2f", [](FormatPopup& p) { p.kind->setCurrentIndex(0); }, u""},
      {"number on no format", u"", [](FormatPopup& p) { p.kind->setCurrentIndex(1); }, u"N%U0.0"},
      {"number on a text format", u"TU005B0058", [](FormatPopup& p) { p.kind->setCurrentIndex(1); }, u"N%U0.0"},
      {"lower case fixed 12 with zeros", u"", [](FormatPopup& p) {
         p.kind->setCurrentIndex(2);
         p.text->conversion->setCurrentIndex(2);
         p.text->fixedLength->click();
         p.text->length->setText("12");
         p.text->padChar->setText("0");
       }, u"TL012F0030"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string written = SetOn(c.opening, c.action);
    EXPECT_EQ(written, c.written);
    if (!written.empty()) {
      // Written again unchanged: the parser reads back what the builder wrote.
      EXPECT_EQ(SetOn(written, nullptr), written);
    }
  }
}

TEST(FormatPopup, OpeningStateOfNumberFormats) {
  dialogtest::EnsureApp();
  {
    FormatPopup popup(dblink::FormatToRecord(u"N%8.2f"), {}, QPoint(-1, -1));
    EXPECT_EQ(popup.kind->currentIndex(), 1);
    EXPECT_EQ(popup.number->digits->text(), "5");
    EXPECT_EQ(popup.number->decimals->text(), "2");
    for (QCheckBox* b : {popup.number->keepDigits, popup.number->leadingZeros, popup.number->removeDecimals,
                         popup.number->removePoint})
      EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    EXPECT_TRUE(popup.text->isHidden());
  }
  {
    FormatPopup popup(dblink::FormatToRecord(u"N%U06.2"), {}, QPoint(-1, -1));
    EXPECT_TRUE(popup.number->removePoint->isChecked());
    EXPECT_TRUE(popup.number->leadingZeros->isChecked());
    EXPECT_FALSE(popup.number->leadingZeros->isHidden());
    EXPECT_EQ(popup.number->digits->text(), "6");
    EXPECT_EQ(popup.number->decimals->text(), "2");
  }
  {
    FormatPopup popup(dblink::FormatToRecord(u"N%8.2f"), {}, QPoint(-1, -1));
    popup.number->keepDigits->click();
    EXPECT_EQ(popup.number->digits->text(), "0");
    EXPECT_TRUE(popup.number->digits->isHidden());
    EXPECT_TRUE(popup.number->leadingZeros->isHidden());
    popup.number->removeDecimals->click();
    EXPECT_TRUE(popup.number->removePoint->isChecked());
    EXPECT_TRUE(popup.number->removePoint->isHidden());
    EXPECT_TRUE(popup.number->decimals->isHidden());
  }
  {
    FormatPopup popup(dblink::FormatToRecord(u"N%U06.2"), {}, QPoint(-1, -1));
    popup.number->digits->setText("1");
    EXPECT_TRUE(popup.number->leadingZeros->isHidden());
    EXPECT_FALSE(popup.number->leadingZeros->isChecked());
    popup.number->digits->setText("");
    EXPECT_TRUE(popup.number->keepDigits->isChecked());
  }
  {
    FormatPopup popup(dblink::FormatToRecord(u""), {}, QPoint(-1, -1));
    popup.kind->setCurrentIndex(1);
    EXPECT_TRUE(popup.number->keepDigits->isChecked());
    EXPECT_TRUE(popup.number->removeDecimals->isChecked());
    EXPECT_TRUE(popup.number->removePoint->isChecked());
  }
}

TEST(FormatPopup, ClickOutsideClosesItUnchanged) {
  dialogtest::EnsureApp();
  QWidget outside;
  outside.resize(300, 300);
  outside.show();
  FormatPopup popup(dblink::FormatToRecord(u"N%8.2f"), {}, QPoint(250, 10), &outside);
  QTimer::singleShot(50, &popup, [&] {
    popup.kind->setCurrentIndex(0);
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(-30, popup.height() + 30));
  });
  QTimer::singleShot(2000, &popup, [&] { popup.done(99); });  // bounded should the click not arrive
  EXPECT_EQ(popup.exec(), QDialog::Rejected);
  EXPECT_EQ(dblink::RecordToFormat(popup.Record()), u"N%8.2f");
}

TEST(FormatPopup, NumberFormatsMatchPythonFormatting) {
  // Python's own %-formatting as the oracle for the width and decimals written.
  struct Sample {
    const char16_t* format;
    const char* python;
    const char* value;
  };
  for (const Sample& s : {Sample{u"N%8.2f", "%8.2f", "3.14159"}, Sample{u"N%3.2f", "%3.2f", "-12.5"},
                          Sample{u"N%08.2f", "%08.2f", "7.005"}, Sample{u"N%8.0f", "%8.0f", "1234.5"}}) {
    const std::string command = std::string("python3 -c 'import sys; sys.stdout.write(\"") + s.python +
                                "\" % float(\"" + s.value + "\"))'";
    int status = 0;
    const std::string out = testsupport::RunCommand(command, &status);
    ASSERT_EQ(status, 0) << out;
    std::u16string value, expected;
    for (const char* p = s.value; *p; ++p) value += char16_t(*p);
    for (char c : out) expected += char16_t(c);
    EXPECT_EQ(ovn::dbtext::ApplyColumnFormat(value, std::u16string(s.format)), expected) << s.python;
  }
}

}  // namespace
