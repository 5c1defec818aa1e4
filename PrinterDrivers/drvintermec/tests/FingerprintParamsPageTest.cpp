// The Fingerprint DRIVERPARAMS page: the show and compose steps as plain functions, and the
// page's controls under QTest on the offscreen platform.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvintermec/FingerprintParamsForm.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "PrinterDrivers/drvintermec/FingerprintParamsPage.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"

namespace {

TEST(FingerprintParamsForm, ComposesInItsOwnOrderAndParsesBack) {
  struct Case {
    const char* model;
    const char* text;
    const char* composed;
  } cases[] = {
      {"PM43_8", "", "nv"},
      {"PM43_8", "c<Line 1 ok> ttf enp15 STP-20 fc128 rtc v", "v rtc fc128 stp-20 enp15 ttf c<Line 1 ok>"},
      {"PM43_8", "hd r<PRG1> ttfnd", "nv hd ttfnd r<PRG1>"},
      {"PM43_8,Fingerprint printer", "sfd er pkon ipon db rf", "nv rf db sfd er pkon ipon"},
      {"AutoL4TT", "ap vdp", "vdp ap nv rtc"},
      {"AutoL4TT", "edp v", "edp v rtc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FpPageValues v;
    FpShowValues(c.model, c.text, FpFamily::Fingerprint, v);
    EXPECT_EQ(FpComposeValues(v), c.composed);
    FpPageValues again;
    FpShowValues(c.model, FpComposeValues(v), FpFamily::Fingerprint, again);
    EXPECT_EQ(FpComposeValues(again), c.composed);
  }
  // an AutoLabel text that names neither protocol, or both, starts with the AutoLabel one
  EXPECT_EQ(FpStartText("AutoL4TT", "", FpFamily::Fingerprint), "edp");
  EXPECT_EQ(FpStartText("AutoL4TT", "vdp edp", FpFamily::Fingerprint), "edp vdp edp");
  EXPECT_EQ(FpStartText("AutoL4TT", "vdp", FpFamily::Fingerprint), "vdp");
  EXPECT_EQ(FpStartText("PM43_8", "", FpFamily::Fingerprint), "");
}

TEST(FingerprintParamsPage, ControlsUnderQTest) {
  using Page = FingerprintParamsPage;
  struct Case {
    const char* name;
    const char* model;
    const char* text;  // the host's text before the page opens
    std::function<void(Page&)> act;
    const char* composed;
    std::function<void(Page&)> check = [](Page&) {};
  } cases[] = {
      {"an empty text", "PM43_8", "", [](Page&) {}, "nv",
       [](Page& p) { EXPECT_TRUE(p.Control<QCheckBox>(Page::kAutoLabel)->isHidden()); }},
      // a downloaded face is one the printer has: the second box goes
      {"TrueType download ticked", "PM43_8", "v ttfnd",
       [](Page& p) { QTest::mouseClick(p.Control<QCheckBox>(Page::kDownloadTrueType), Qt::LeftButton); }, "v ttf",
       [](Page& p) { EXPECT_TRUE(p.Control<QCheckBox>(Page::kPrinterTrueType)->isHidden()); }},
      {"a start position typed", "PM43_8", "v stp10",
       [](Page& p) {
         auto* edit = p.Control<QLineEdit>(Page::kStartEdit);
         edit->setFocus();
         edit->selectAll();
         QTest::keyClicks(edit, "-20");
         QTest::keyClick(edit, Qt::Key_Return);
       },
       "v stp-20",
       [](Page& p) { EXPECT_FALSE(p.Control<QLineEdit>(Page::kStartEdit)->isHidden()); }},
      {"a comment ticked", "PM43_8", "v",
       [](Page& p) { QTest::mouseClick(p.Control<QCheckBox>(Page::kComment), Qt::LeftButton); },
       "v c<Auto generated comment>"},
      {"an AutoLabel printer", "AutoL4TT", "", [](Page&) {}, "edp nv rtc",
       [](Page& p) {
         EXPECT_FALSE(p.Control<QCheckBox>(Page::kAutoLabel)->isHidden());
         EXPECT_TRUE(p.Control<QCheckBox>(Page::kRfid)->isHidden());
       }},
      {"the direct protocol chosen", "AutoL4TT", "edp",
       [](Page& p) { QTest::mouseClick(p.Control<QCheckBox>(Page::kDirect), Qt::LeftButton); }, "vdp nv rtc",
       [](Page& p) { EXPECT_FALSE(p.Control<QCheckBox>(Page::kAutoLabelProtocol)->isChecked()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParamsPageHost host(c.model);
    host.parameters.setText(QString::fromLatin1(c.text));
    Page page(host.record, FpFamily::Fingerprint);
    ASSERT_TRUE(page.Start());
    page.show();
    c.act(page);
    EXPECT_EQ(host.parameters.text().toStdString(), c.composed);
    c.check(page);
  }
}

}  // namespace
