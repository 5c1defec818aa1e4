// The RING driver-parameter page: the show and compose steps as plain functions, the page's
// controls under QTest on the offscreen platform, and the page as sub-code 162 of the
// loaded module makes, refreshes and closes it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <tuple>

// the engine's headers before Qt's, whose keywords are macros
#include "testsupport/driver/TestPrinterLabel.h"
// clang-format off
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QApplication>
// clang-format on

#include "PrinterDrivers/drvautonics/RingEditors.h"
#include "PrinterDrivers/drvautonics/RingParamsForm.h"
#include "PrinterDrivers/drvautonics/RingParamsPage.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

using namespace ringpage;

// Four heads coloured black, magenta, cyan and yellow in the folder's "ringrgb.ini".
void FourColourHeads(const std::filesystem::path& folder) {
  RingHeadColours heads;
  heads.headsInUse = 4;
  heads.colour = {RingRgb{0, 0, 0}, RingRgb{255, 0, 255}, RingRgb{0, 255, 255}, RingRgb{255, 255, 0}};
  ASSERT_TRUE(RingWriteHeadColours(folder, heads));
}

RingPageValues Shown(const std::filesystem::path& folder, const std::string& model, const std::string& text) {
  RingPageValues v;
  RingShowValues(model, text, RingPageHeads(folder, model, text), v);
  return v;
}

TEST(RingParamsForm, ShowAndComposeAsPlainFunctions) {
  testsupport::TempFolder folder;
  // the model name stays outside the text
  RingPageValues v = Shown(folder.path(), "4012PM", "tm nr");
  EXPECT_TRUE(v.checked[kTopMargin] && v.checked[kNoReset]);
  EXPECT_EQ(RingComposeValues(v), "tm nr -b");
  // every word the page writes comes back in the page's order
  const std::string all =
      "nv hdn12 hup25 mm j v300 dm-1 dp2 bw nrle nhpc nodel tm nsw nr b103 nbs ncc of smf s nk -a -n ir";
  v = Shown(folder.path(), "4012PM", all);
  EXPECT_EQ(v.headDownText, "12");
  EXPECT_EQ(v.codePage, 1);
  EXPECT_EQ(v.eprom, 2);
  EXPECT_EQ(v.drawMode, 1);
  EXPECT_EQ(v.bitmapDrawMode, 4);
  EXPECT_EQ(RingComposeValues(v), all);
  // the list entries by their thresholds and modes; head up 150 when not given
  const struct {
    const char* text;
    int codePage, eprom, drawMode;
    const char* composed;
  } cases[] = {
      {"pc v239 dm0", 2, 0, 2, "pc dm0 -b"},
      {"v240 dm3", 0, 1, 5, "v240 dm3 -b"},
      {"V299 DP-1", 0, 1, 0, "v240 dp-1 -b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    v = Shown(folder.path(), "4012PM", c.text);
    EXPECT_EQ(v.codePage, c.codePage);
    EXPECT_EQ(v.eprom, c.eprom);
    EXPECT_EQ(v.drawMode, c.drawMode);
    EXPECT_EQ(v.headUpText, "150");
    EXPECT_EQ(RingComposeValues(v), c.composed);
  }
}

TEST(RingParamsForm, ColourBitmapsAreAChoiceOnlyWithFourColouredHeads) {
  testsupport::TempFolder folder;
  // without the colours: "not supported" checked, both disabled, neither written
  RingPageValues v = Shown(folder.path(), "4412PH", "hu4");
  EXPECT_TRUE(v.checked[kNoColour]);
  EXPECT_FALSE(v.checked[kColour] || v.noColourEnabled || v.colourEnabled);
  EXPECT_EQ(RingComposeValues(v), "-b hu4");
  FourColourHeads(folder.path());
  v = Shown(folder.path(), "4412PH", "hu4");
  EXPECT_TRUE(v.colourEnabled && v.noColourEnabled && v.checked[kColour]);
  EXPECT_EQ(RingComposeValues(v), "co -b hu4");
  // monochrome checks "not supported" and clears "supported"; after the rebuild both are off
  v.checked[kMonochrome] = true;
  RingPageTicked(v, kMonochrome);
  const std::string text = RingComposeValues(v);
  EXPECT_EQ(text, "bw nc -b hu4");
  v = Shown(folder.path(), "4412PH", text);
  EXPECT_FALSE(v.colourEnabled || v.noColourEnabled);
  // three heads in use: no choice either
  v = Shown(folder.path(), "4412PH", "hu3");
  EXPECT_FALSE(v.colourEnabled);
}

// The QApplication before the host's widgets.
struct RingTestApp {
  RingTestApp() { EnsureDialogTestApp(); }
};

struct RingHost : RingTestApp {
  explicit RingHost(const char* model, const char* text) {
    record.size = kDriverParamsSize;
    std::strcpy(record.model, model);
    record.parent = ToPrnWord(&window);
    record.parameterText = DriverWindowWord<IDriverHostText>(&parameterText);
    parameters.setText(QString::fromLatin1(text));
  }
  std::string Text() const { return parameters.text().toStdString(); }
  QWidget window;
  QLineEdit parameters;
  QtHostText parameterText{&parameters};
  PRNIO_DRIVERPARAMS record{};
};

TEST(RingParamsPage, ControlsFollowAndComposeTheText) {
  testsupport::TempFolder folder;
  RingHost host("4012PM", "tm nr");
  RingParamsPage page(host.record, 0, "", folder.path());
  ASSERT_TRUE(page.Start());
  page.show();
  EXPECT_EQ(host.Text(), "tm nr -b");
  EXPECT_TRUE(page.Control<QCheckBox>(kTopMargin)->isChecked());
  EXPECT_TRUE(page.Control<QCheckBox>(kNoReset)->isChecked());
  EXPECT_EQ(page.Control<QComboBox>(kDrawMode)->itemText(0).toStdString(), "Default (COPY)");
  EXPECT_EQ(page.Control<QComboBox>(kBitmapDrawMode)->itemText(0).toStdString(), "Default (OR)");
  EXPECT_TRUE(page.Control<QLineEdit>(kHeadDownValue)->isHidden());

  QTest::mouseClick(page.Control<QCheckBox>(kTopMargin), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "nr -b");
  QTest::mouseClick(page.Control<QCheckBox>(kHeadDown), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "hdn0 nr -b");
  auto* down = page.Control<QLineEdit>(kHeadDownValue);
  EXPECT_FALSE(down->isHidden());
  EXPECT_FALSE(page.HeadDownUnit()->isHidden());
  down->setFocus();
  down->selectAll();
  QTest::keyClicks(down, "12");
  EXPECT_EQ(host.Text(), "hdn12 nr -b");
  EXPECT_EQ(down->text().toStdString(), "12");
  page.Control<QComboBox>(kEprom)->setCurrentIndex(2);
  EXPECT_EQ(host.Text(), "hdn12 v300 nr -b");
  QTest::mouseClick(page.Control<QCheckBox>(kBinary), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "hdn12 v300 nr -a");
  // the host changed its text: a refresh sets the controls again
  host.parameters.setText("mm");
  page.Update(host.record);
  EXPECT_TRUE(page.Control<QCheckBox>(kMillimetres)->isChecked());
  EXPECT_FALSE(page.Control<QCheckBox>(kNoReset)->isChecked());
  EXPECT_TRUE(page.Control<QLineEdit>(kHeadDownValue)->isHidden());
}

// The Japanese and traditional Chinese variants caption every check box and button of
// their own; the Chinese variant keeps the English captions.
TEST(RingParamsPage, EveryCaptionInTheVariants) {
  testsupport::TempFolder folder;
  RingHost host("4012PM", "");
  RingParamsPage english(host.record, 0, "", folder.path());
  const auto captions = [](const QWidget& page) {
    std::map<QString, QString> byId;
    for (const QAbstractButton* b : page.findChildren<QAbstractButton*>()) byId[b->objectName()] = b->text();
    return byId;
  };
  const std::map<QString, QString> base = captions(english);
  ASSERT_EQ(base.size(), 25u);  // 23 check boxes, 2 buttons
  for (const auto& [prefix, offset, own] :
       {std::tuple{"JAP", 1000, true}, std::tuple{"TWA", 3000, true}, std::tuple{"CHI", 2000, false}}) {
    SCOPED_TRACE(prefix);
    RingParamsPage variant(host.record, offset, prefix, folder.path());
    for (const auto& [id, text] : captions(variant))
      EXPECT_EQ(text != base.at(id), own) << id.toStdString() << " " << text.toStdString();
  }
}

TEST(RingParamsPage, TheHeadColourEditorSetsTheHeadsInUse) {
  testsupport::TempFolder folder;
  FourColourHeads(folder.path());
  RingHost host("4412PH", "hu1");
  RingParamsPage page(host.record, 0, "", folder.path());
  int asked = 0;
  page.editHeadColours = [&] { return ++asked == 1 ? 0 : 4; };  // cancelled, then four heads
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "-b hu1");
  QTest::mouseClick(page.Control<QPushButton>(kHeadColours), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "-b hu1");
  QTest::mouseClick(page.Control<QPushButton>(kHeadColours), Qt::LeftButton);
  // rebuilt from the controls as they were, then shown: colour bitmaps (on by default) now a choice
  EXPECT_EQ(host.Text(), "-b hu4");
  EXPECT_TRUE(page.Control<QCheckBox>(kColour)->isEnabled());
  EXPECT_TRUE(page.Control<QCheckBox>(kColour)->isChecked());
  QTest::mouseClick(page.Control<QCheckBox>(kMonochrome), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "bw nc -b hu4");
  EXPECT_FALSE(page.Control<QCheckBox>(kColour)->isEnabled());
}

// Sub-code 162 of the loaded module: a record of another size is refused; the page is made
// under the language's prefix inside the host's window, refreshed, and closed.
TEST(RingParamsPage, TheModulesPageBySubCode162) {
  testsupport::TestPrinterLabel label;
  label.formatValues[0] = std::uint16_t('t');
  label.formatValues[1] = std::uint16_t('w');
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1);
  {
    RingHost host("4012PM", "tm nr");
    const auto request = [&] {
      return label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0);
    };
    host.record.size = kDriverParamsSize - 1;
    EXPECT_EQ(request(), 0u);
    EXPECT_EQ(host.window.findChild<QWidget*>(QStringLiteral("TWADRIVERPARAMS")), nullptr);
    host.record.size = kDriverParamsSize;
    EXPECT_EQ(request(), 1u);
    auto* page = host.window.findChild<QWidget*>(QStringLiteral("TWADRIVERPARAMS"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(host.Text(), "tm nr -b");
    // the list texts of the language: English but for texts 1000 to 1007
    EXPECT_EQ(page->findChild<QComboBox*>(QString::number(kCodePage))->itemText(0).toStdString(),
              "Windows Ansi (Default)");
    host.parameters.setText("mm");
    EXPECT_EQ(request(), 1u);
    EXPECT_TRUE(page->findChild<QCheckBox*>(QString::number(kMillimetres))->isChecked());
    // the two buttons open their editors modally under the language's prefix
    // the captions of the traditional Chinese variant
    EXPECT_EQ(page->findChild<QCheckBox*>(QString::number(kTopMargin))->text().toStdString(), "使用上邊界");
    for (const auto& [button, name, title] :
         {std::tuple{kHeadColours, "TWAHEADCOLORS", "編輯印表機列印頭顏色設定"},
          std::tuple{kDownloadedFonts, "TWATTFONTSETUP", "TrueType 字型設定"}}) {
      QString seen, seenTitle;
      QTimer::singleShot(50, [&seen, &seenTitle] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        seen = w->objectName();
        seenTitle = w->windowTitle();
        if (auto* cancel = w->findChild<QPushButton*>(QStringLiteral("2"))) cancel->click();
      });
      page->findChild<QPushButton*>(QString::number(button))->click();
      EXPECT_EQ(seen.toStdString(), name);
      EXPECT_EQ(seenTitle.toStdString(), title);
    }
    EXPECT_EQ(host.Text(), "mm");  // cancelled: the text as it was
    host.record.close = 1;
    EXPECT_EQ(request(), 1u);
    EXPECT_EQ(host.window.findChild<QWidget*>(QStringLiteral("TWADRIVERPARAMS")), nullptr);
  }
  label.printer.FreeLabelDriver(nullptr);
}

// HEADCOLORS through the module's page: after OK the session takes the new head colours
// (its palette answer), while the downloaded-font edits of the session
// stay as they were left.
TEST(RingParamsPage, TheSessionTakesTheEditedHeadColours) {
  EnsureDialogTestApp();
  testsupport::TempFolder modules, settings;
  std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvAutonics.d32",
                             modules.path() / "DrvAutonics.d32");
  std::ofstream(modules.path() / "OvMaster.ini") << "[Orvane]\nSetupFiles=" << settings.path().string() << "\n";
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(modules.path());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1) << label.printer.LastError();
  const auto function = [&](int subCode, PrnWord parameter = 0) {
    return label.printer.IO_GetPrinterName(parameter, subCode, 0);
  };
  static const char16_t kOptions[] = u"4412PH hu4";
  function(subcode::DriverParameters, reinterpret_cast<PrnWord>(kOptions));
  const auto headColour = [&](int head) {
    PrnWord colours = 0;
    EXPECT_EQ(function(subcode::Palette, reinterpret_cast<PrnWord>(&colours)), 4u);
    return colours ? reinterpret_cast<const std::uint32_t*>(colours)[head] : 0xDEADu;
  };
  EXPECT_EQ(headColour(1), 0u);  // no colours kept yet: all black
  {
    RingHost host("4412PH", "hu4");
    ASSERT_EQ(function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
    auto* page = host.window.findChild<QWidget*>(QStringLiteral("DRIVERPARAMS"));
    ASSERT_NE(page, nullptr);
    // Runs `act` on the editor the button opens.
    const auto edit = [&](int button, std::function<void(QWidget*)> act) {
      bool opened = false;
      QTimer::singleShot(50, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
          opened = true;
          act(w);
        }
      });
      page->findChild<QPushButton*>(QString::number(button))->click();
      EXPECT_TRUE(opened) << button;
    };
    const auto child = [](QWidget* w, int id) { return w->findChild<QWidget*>(QString::number(id)); };
    std::string face;
    // a font marked downloaded, then Cancel: the session keeps the edit
    edit(kDownloadedFonts, [&](QWidget* w) {
      QTest::mouseClick(static_cast<QCheckBox*>(child(w, 2142)), Qt::LeftButton);
      auto* names = static_cast<QComboBox*>(child(w, 2149));
      names->setCurrentIndex(0);
      face = names->currentText().toStdString();
      static_cast<QPushButton*>(child(w, 2))->click();
    });
    // the heads black, magenta, cyan and yellow, then OK
    edit(kHeadColours, [&](QWidget* w) {
      const int rows[4][3] = {{0, 0, 0}, {255, 0, 255}, {0, 255, 255}, {255, 255, 0}};
      for (int head = 0; head < 4; ++head)
        for (int c = 0; c < 3; ++c)
          static_cast<QLineEdit*>(child(w, RingHeadColoursDialog::RowIds(head)[std::size_t(c) + 1]))
              ->setText(QString::number(rows[head][c]));
      static_cast<QPushButton*>(child(w, 1))->click();
    });
    EXPECT_EQ(headColour(1), 0xFF00FFu);
    EXPECT_EQ(headColour(3), 0x00FFFFu);  // yellow as 0x00BBGGRR
    EXPECT_EQ(host.Text(), "-b hu4");
    std::string line;
    edit(kDownloadedFonts, [&](QWidget* w) {
      line = static_cast<QComboBox*>(child(w, 2141))->itemText(0).toStdString();
      static_cast<QPushButton*>(child(w, 2))->click();
    });
    EXPECT_EQ(line, "100 - " + face);
    host.record.close = 1;
    function(subcode::ParameterDialog, ToPrnWord(&host.record));
  }
  label.printer.FreeLabelDriver(nullptr);
}

}  // namespace
