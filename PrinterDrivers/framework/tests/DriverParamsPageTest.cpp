// Driver dialogs on the offscreen platform: the shared dialog form (initialisation result,
// commands with id and notification, none while the dialog fills itself) and the parameter
// page of sub-code 162 as a host embeds it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace {

// Drives a dialog that records its commands, then a page that keeps a host's text and its own
// controls in step. A host fills a record with words for its parent widget and three texts;
// DriverParamsHolder takes it and opens, refreshes or closes the one page it holds, made by the
// factory passed with the request. Show moves the text into the controls and Compose writes it
// back: opening runs both, a change only Compose, a refresh only Show. Qt needs its application
// before any widget, so these tests call EnsureDialogTestApp first.
class ProbeDialog : public DriverDialog {
 public:
  explicit ProbeDialog(bool initResult) : DriverDialog(nullptr, "PROBE"), initResult_(initResult) {
    Add(new QPushButton("Go", this), 7);
    Add(new QComboBox(this), 8)->addItems({"a", "b"});
    Add(new QLineEdit(this), 9);
  }
  // Id and notification of each command, in the order they arrive.
  std::vector<std::pair<int, int>> commands;
  int inits = 0;

 protected:
  bool OnInitDialog() override {
    ++inits;
    Control<QLineEdit>(9)->setText("filled");  // not a command
    // addItems has already selected entry 0, so going to 1 is a real change that must still stay
    // silent during Start.
    Control<QComboBox>(8)->setCurrentIndex(1);
    return initResult_;
  }
  void OnCommand(int id, int notify) override { commands.emplace_back(id, notify); }

 private:
  bool initResult_;
};

TEST(DriverDialog, InitialisationAndCommands) {
  EnsureDialogTestApp();
  // Start hands back what OnInitDialog returned; with either result the dialog stays usable and
  // its commands arrive afterwards.
  for (bool result : {true, false}) {
    ProbeDialog d(result);
    EXPECT_EQ(d.Start(), result);
    EXPECT_EQ(d.inits, 1);
    EXPECT_TRUE(d.commands.empty());
    d.Control<QPushButton>(7)->click();
    // The initialisation left entry 1 selected; choosing 1 again would change nothing and send no
    // command.
    d.Control<QComboBox>(8)->setCurrentIndex(0);
    d.Control<QLineEdit>(9)->setText("typed");
    const std::vector<std::pair<int, int>> want = {
        {7, kNotifyClicked}, {8, kNotifySelChange}, {9, kNotifyEditChange}};
    EXPECT_EQ(d.commands, want);
    EXPECT_EQ(d.objectName(), "PROBE");
    EXPECT_EQ(d.Control<QPushButton>(99), nullptr);
  }
}

// A page with two option words and a list: opening shows the host's text and writes it
// back in the page's own order; every change rewrites it at once.
class OptionsPage : public DriverParamsPage {
 public:
  explicit OptionsPage(const PRNIO_DRIVERPARAMS& r) : DriverParamsPage(r) {
    Add(new QCheckBox("Use Top Margin", this), 1000);
    Add(new QCheckBox("Disable Printer Reset", this), 1002);
    // The order counts: Show and Compose use the positions, 0 for no word, 1 for "sf" and 2 for
    // "ss".
    Add(new QComboBox(this), 2070)->addItems({"Default", "Fast", "Slow"});
  }
  int refreshes = 0;

 protected:
  // Show has to come first. Composing from the fresh, unchecked controls would replace the host's
  // text with an empty one.
  bool OnInitDialog() override {
    Show();
    Compose();
    return true;
  }
  void Refresh() override {
    ++refreshes;
    Show();
  }
  // Id and notification do not matter, because Compose builds the whole text anew from all three
  // controls.
  void OnCommand(int, int) override { Compose(); }

 private:
  // The words may come in any order and with repeated spaces; unknown ones are ignored, and "sf"
  // wins if "ss" is there too. "tm  ss nr" checks both boxes and selects entry 2.
  void Show() {
    const QStringList words = ParameterText().split(' ', Qt::SkipEmptyParts);
    Control<QCheckBox>(1000)->setChecked(words.contains("tm"));
    Control<QCheckBox>(1002)->setChecked(words.contains("nr"));
    Control<QComboBox>(2070)->setCurrentIndex(words.contains("sf") ? 1 : words.contains("ss") ? 2 : 0);
  }
  // Writes the words in a fixed order: "nr", "tm", then the speed, which entry 0 leaves out.
  // Unknown words in the host's text are lost here.
  void Compose() {
    QStringList words;
    if (Control<QCheckBox>(1002)->isChecked()) words << "nr";
    if (Control<QCheckBox>(1000)->isChecked()) words << "tm";
    const int speed = Control<QComboBox>(2070)->currentIndex();
    if (speed) words << (speed == 1 ? "sf" : "ss");
    SetParameterText(words.join(' '));
  }
};

// The page widget owns the edits that the three texts wrap. It is declared first and so destroyed
// last, after those texts.
struct Host {
  QWidget page;
  QLineEdit* edit = new QLineEdit(&page);
  QWidget* hideA = new QLineEdit(&page);
  QWidget* hideB = new QWidget(&page);
  QtHostText editText{edit}, codePage{hideA}, caption{hideB};
  PRNIO_DRIVERPARAMS record{};
  Host() {
    // A child widget counts as visible only while its parent is shown, and a test below asks the
    // opened page for isVisible().
    page.show();
    record.size = kDriverParamsSize;
    std::strcpy(record.model, "4012PM");
    record.parent = reinterpret_cast<PrnWord>(&page);
    record.parameterText = DriverWindowWord<IDriverHostText>(&editText);
    record.codePageText = DriverWindowWord<IDriverHostText>(&codePage);
    record.captionText = DriverWindowWord<IDriverHostText>(&caption);
    record.x = 12;
    record.y = 34;
  }
};

DriverParamsHolder::Factory MakeOptions() {
  return [](const PRNIO_DRIVERPARAMS& r) { return new OptionsPage(r); };
}

TEST(DriverParamsPage, HostRecordLayout) {
  // the size word the host writes stays 92 although window words are pointer-sized here
  EXPECT_EQ(offsetof(PRNIO_DRIVERPARAMS, model), 4u);
  EXPECT_EQ(offsetof(PRNIO_DRIVERPARAMS, parent), 56u);
  // The first text word follows the parent word directly, with no padding between them.
  EXPECT_EQ(offsetof(PRNIO_DRIVERPARAMS, parameterText), 56u + sizeof(PrnWord));
}

// A host without widgets for its texts: the page reads and writes them as values, and
// hides and shows them again.
TEST(DriverParamsPage, HostTextsKeptAsValues) {
  EnsureDialogTestApp();
  QWidget parent;
  DriverHostTextValue parameters(u"nr"), codePage(u"12"), caption(u"Parameters");
  PRNIO_DRIVERPARAMS record{};
  record.size = kDriverParamsSize;
  record.parent = ToPrnWord(&parent);
  record.parameterText = DriverWindowWord<IDriverHostText>(&parameters);
  record.codePageText = DriverWindowWord<IDriverHostText>(&codePage);
  record.captionText = DriverWindowWord<IDriverHostText>(&caption);
  DriverParamsHolder holder;
  ASSERT_EQ(holder.Request(&record, MakeOptions()), 1);
  // Opening composes the text again, but "nr" already has the page's own form and comes out the
  // same.
  EXPECT_EQ(parameters.text, u"nr");
  EXPECT_FALSE(codePage.visible);
  EXPECT_FALSE(caption.visible);
  EXPECT_EQ(holder.Page()->CodePageText(), "12");
  holder.Page()->SetCodePageText("27");
  EXPECT_EQ(codePage.text, u"27");
  holder.Page()->Control<QCheckBox>(1000)->click();
  EXPECT_EQ(parameters.text, u"nr tm");
  // Closes through the holder itself, without a record whose close field is set.
  holder.Close();
  EXPECT_TRUE(codePage.visible);
  EXPECT_TRUE(caption.visible);
}

// Words that are no host texts (an older host's widgets) are neither read nor written.
TEST(DriverParamsPage, WidgetWordsAreNoHostTexts) {
  EnsureDialogTestApp();
  Host host;
  host.edit->setText("tm");
  // The word now names the edit widget itself instead of an IDriverHostText around it. The caption
  // keeps its proper text, so only hideB gets hidden.
  host.record.parameterText = ToPrnWord(static_cast<QWidget*>(host.edit));
  host.record.codePageText = ToPrnWord(host.hideA);
  DriverParamsHolder holder;
  ASSERT_EQ(holder.Request(&host.record, MakeOptions()), 1);
  EXPECT_EQ(holder.Page()->ParameterText(), "");
  // Opening composed an empty text from the unchecked controls; it must not reach the edit.
  EXPECT_EQ(host.edit->text(), "tm");
  EXPECT_FALSE(host.hideA->isHidden());
  EXPECT_TRUE(host.hideB->isHidden());
}

TEST(DriverParamsPage, OpenChangeRefreshClose) {
  EnsureDialogTestApp();
  Host host;
  // Neither the double space nor the word order is the page's own, so the rewriting on opening
  // shows up below.
  host.edit->setText("tm  ss nr");
  DriverParamsHolder holder;

  PRNIO_DRIVERPARAMS wrong = host.record;
  // One less than the size a host has to give; the request is refused before a page exists.
  wrong.size = 91;
  EXPECT_EQ(holder.Request(&wrong, MakeOptions()), 0);
  EXPECT_EQ(holder.Request(nullptr, MakeOptions()), 0);
  EXPECT_EQ(holder.Page(), nullptr);

  ASSERT_EQ(holder.Request(&host.record, MakeOptions()), 1);
  auto* page = static_cast<OptionsPage*>(holder.Page());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->objectName(), "DRIVERPARAMS");
  EXPECT_EQ(page->parentWidget(), &host.page);
  EXPECT_FALSE(page->isWindow());
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->pos(), QPoint(12, 34));
  EXPECT_EQ(page->Model(), "4012PM");
  EXPECT_TRUE(host.hideA->isHidden());
  EXPECT_TRUE(host.hideB->isHidden());
  EXPECT_TRUE(page->Control<QCheckBox>(1000)->isChecked());
  EXPECT_TRUE(page->Control<QCheckBox>(1002)->isChecked());
  EXPECT_EQ(page->Control<QComboBox>(2070)->currentText(), "Slow");
  // opening rewrites the text in the page's own form
  EXPECT_EQ(host.edit->text(), "nr tm ss");

  // what the user changes reaches the host's edit at once
  page->Control<QCheckBox>(1000)->click();
  EXPECT_EQ(host.edit->text(), "nr ss");
  page->Control<QComboBox>(2070)->setCurrentIndex(1);
  EXPECT_EQ(host.edit->text(), "nr sf");

  // a second request while open refreshes the same page from the host's text
  host.edit->setText("tm");
  // The factory is passed again, yet the open page must be kept. A refresh count of 1 also shows
  // that opening did not go through Refresh.
  EXPECT_EQ(holder.Request(&host.record, MakeOptions()), 1);
  EXPECT_EQ(holder.Page(), page);
  EXPECT_EQ(page->refreshes, 1);
  EXPECT_TRUE(page->Control<QCheckBox>(1000)->isChecked());
  EXPECT_FALSE(page->Control<QCheckBox>(1002)->isChecked());
  EXPECT_EQ(page->Control<QComboBox>(2070)->currentIndex(), 0);
  EXPECT_EQ(host.edit->text(), "tm");  // refreshing is not a change

  host.record.close = 1;
  EXPECT_EQ(holder.Request(&host.record, MakeOptions()), 1);
  EXPECT_EQ(holder.Page(), nullptr);
  // The page has to be gone from the host's children as soon as the closing request returns, with
  // no event loop run in between.
  EXPECT_EQ(host.page.findChild<DriverParamsPage*>(), nullptr);
  EXPECT_FALSE(host.hideA->isHidden());
  EXPECT_FALSE(host.hideB->isHidden());
  EXPECT_EQ(holder.Request(&host.record, MakeOptions()), 1);  // closing twice is harmless
}

TEST(DriverParamsPage, DriverKeepsHostWindows) {
  EnsureDialogTestApp();
  struct Own : OptionsPage {
    using OptionsPage::OptionsPage;
    bool HidesHostWindows() const override { return false; }
  };
  Host host;
  DriverParamsHolder holder;
  ASSERT_EQ(holder.Request(&host.record, [](const PRNIO_DRIVERPARAMS& r) { return new Own(r); }), 1);
  EXPECT_FALSE(host.hideA->isHidden());
  // With a page already open the request succeeds although this factory makes none; the next test
  // gets 0 from the same factory without an open page.
  EXPECT_EQ(holder.Request(&host.record, [](const PRNIO_DRIVERPARAMS&) { return nullptr; }), 1);
}

TEST(DriverParamsPage, PageThatCannotBeMade) {
  EnsureDialogTestApp();
  Host host;
  DriverParamsHolder holder;
  EXPECT_EQ(holder.Request(&host.record, [](const PRNIO_DRIVERPARAMS&) { return nullptr; }), 0);
  // A failed request must leave the host's own widgets showing, since no page takes their place.
  EXPECT_FALSE(host.hideA->isHidden());
}

}  // namespace
