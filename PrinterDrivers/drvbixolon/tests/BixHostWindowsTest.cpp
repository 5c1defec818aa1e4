// What the driver does to the host's windows, menus and lists it is handed, and the
// language its dialogs take from the engine.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PrinterDrivers/drvbixolon/BixLanguage.h"
#include "PrinterDrivers/drvbixolon/tests/BixDriverFixture.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ModalDialogReader.h"

namespace bixhostwindowstest {

// The barcode page's ratio control and menu item: both greyed, the rest left.
TEST_F(BixDriverTest, TheRatioControlAndItemAreGreyed) {
  DriverControlValues page;
  page.controls[1603] = {true, true};
  page.controls[1601] = {true, true};
  EXPECT_EQ(Function(subcode::RatioMenu, DriverWindowWord(static_cast<IDriverControls*>(&page))), 0);
  EXPECT_FALSE(page.controls[1603].enabled);
  EXPECT_TRUE(page.controls[1601].enabled);
  DriverMenuValues menu;
  for (int id : {119, 120, 121}) menu.Append(id, u"item");
  EXPECT_EQ(Function(subcode::RatioMenu, DriverWindowWord(static_cast<IDriverMenu*>(&menu))), 0);
  std::vector<int> greyed;
  for (const auto& item : menu.items)
    if (!item.enabled) greyed.push_back(item.id);
  EXPECT_EQ(greyed, std::vector<int>{120});
  EXPECT_EQ(Function(subcode::RatioMenu, 0), 0);  // no window: nothing to do
}

TEST_F(BixDriverTest, OnlyTheThirdEntryOfAListAnswersYes) {
  DriverListValues list;
  for (const char16_t* text : {u"one", u"two", u"three", u"four"}) list.Add(text, 0);
  for (const int selected : {-1, 0, 1, 2, 3}) {
    SCOPED_TRACE(selected);
    list.Select(selected);
    EXPECT_EQ(Function(subcode::Query208, DriverWindowWord(static_cast<IDriverList*>(&list))), selected == 2 ? 1 : 0);
  }
  EXPECT_EQ(Function(subcode::Query208, 0), 0);
}

// The set-up page's media lists in the file's English whatever the dialogs' language; the
// media types only for a thermal-transfer model.
TEST_F(BixDriverTest, TheMediaListsInTheBaseLanguage) {
  auto texts = [](const DriverListValues& list) {
    std::vector<std::u16string> out;
    for (const auto& e : list.entries) out.push_back(e.text);
    return out;
  };
  label.formatValues[0] = std::uint16_t('D' | 'E' << 8);
  Function(subcode::AddMenu);
  Params(u"SLP-T400");
  DriverListValues types, sensing;
  EXPECT_EQ(Function(subcode::MediaTypeList, DriverWindowWord(static_cast<IDriverList*>(&types))), 1);
  EXPECT_EQ(texts(types), (std::vector<std::u16string>{u" ", u"Thermal Transfer", u"Direct Thermal"}));
  EXPECT_EQ(Function(subcode::SensorList, DriverWindowWord(static_cast<IDriverList*>(&sensing))), 1);
  EXPECT_EQ(texts(sensing), (std::vector<std::u16string>{u" ", u"Gap", u"Black Mark"}));
  Params(u"SLP-D420");
  EXPECT_EQ(Function(subcode::MediaTypeList, DriverWindowWord(static_cast<IDriverList*>(&types))), 1);
  EXPECT_TRUE(types.entries.empty());
}

// The RFID page's read-test button: this printer has no read test, so it goes; its page
// stays usable. Nothing happens without RFID.
TEST_F(BixDriverTest, TheReadTestButtonIsHiddenWithRfid) {
  EnsureDialogTestApp();
  for (const bool rfid : {true, false}) {
    SCOPED_TRACE(rfid);
    Params(rfid ? u"SLP-TX400 RF" : u"SLP-TX400");
    QWidget page;
    auto* button = new QPushButton(&page);
    page.show();
    page.setEnabled(false);
    EXPECT_EQ(Function(subcode::RfidWindow, reinterpret_cast<PrnWord>(button)), 0);
    EXPECT_EQ(button->isVisible(), !rfid);
    EXPECT_EQ(page.isEnabled(), rfid);
  }
}

// The engine's two letters, either case, as the dialogs' language and its block; the last
// four have none, so the dialogs keep their own words.
TEST(BixLanguage, TheEnginesLettersPickTheBlock) {
  struct Case {
    char first, second;
    int type;
    const char* section;
  } cases[] = {{'F', 'R', 1, "fra"}, {'d', 'e', 2, "deu"},  {'S', 'P', 3, "esp"},  {'I', 'T', 4, "ita"},
               {'K', 'O', 5, "kor"}, {'J', 'A', 6, "jpn"},  {'D', 'K', 7, "dan"},  {'D', 'U', 8, "nld"},
               {'F', 'I', 9, "fin"}, {'N', 'O', 10, "nor"}, {'p', 'o', 11, "pol"}, {'S', 'W', 13, "eng"},
               {'E', 'N', 0, "eng"}, {'X', 'Y', 0, "eng"},  {0, 0, 0, "eng"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << c.second);
    const int type = BixLanguageType(std::uint32_t(std::uint8_t(c.first)) | std::uint32_t(std::uint8_t(c.second)) << 8);
    EXPECT_EQ(type, c.type);
    EXPECT_STREQ(BixLanguageSection(type), c.section);
  }
  EXPECT_STREQ(BixLanguageSection(12), "por");
  EXPECT_STREQ(BixLanguageSection(99), "eng");
}

// Opening a dialog or the menus asks the engine's language again each time.
TEST_F(BixDriverTest, DialogsAskTheEnginesLanguage) {
  label.formatValues[0] = 'd';
  label.formatValues[1] = 'e';
  for (const int subCode : {subcode::AddMenu, subcode::AddServiceMenu, subcode::ServiceDialog}) {
    SCOPED_TRACE(subCode);
    const int asked = label.formatValueAsks;
    EXPECT_EQ(Function(subCode), 0);
    EXPECT_GT(label.formatValueAsks, asked);
  }
}

// The information dialog of a driver whose text file holds a German block with two of its
// words: the engine's "DE" shows those two and English for the rest; a language without a
// block ("SW") and an answer without letters show English.
TEST(BixLanguageBlocks, TheInformationDialogInTheEnginesLanguage) {
  EnsureDialogTestApp();
  testsupport::TempFolder driver;
  const std::filesystem::path bin = testsupport::BinDir();
  for (const char* file : {"DrvBixolon.d32", "BixDialogs.so"})
    std::filesystem::copy_file(bin / file, driver.path() / file);
  std::ifstream in(bin / "DrvBixolon.atx", std::ios::binary);
  std::stringstream shipped;
  shipped << in.rdbuf();
  std::string atx = shipped.str();
  const std::string english = "eng = English";
  ASSERT_NE(atx.find(english), std::string::npos);
  atx.replace(atx.find(english), english.size(), english + "\ndeu = Deutsch");
  atx += "\n[Deutsch]\nIDS_BIX_DRIVER_INFO = \"Treiberinformationen\"\nIDS_BIX_CODE_PAGES = \"Codeseiten\"\n";
  driver.Write("DrvBixolon.atx", atx);

  struct Case {
    std::uint16_t letters;
    const char *caption, *codePages, *countries;
  } cases[] = {
      {std::uint16_t('d' | 'e' << 8), "Treiberinformationen", "Codeseiten", "Country codes"},
      {std::uint16_t('S' | 'W' << 8), "Driver information", "Code pages", "Country codes"},
      {0, "Driver information", "Code pages", "Country codes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    testsupport::TestPrinterLabel label;
    label.formatValues[0] = c.letters;
    label.printer.SetDriverFolder(driver.path());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvBixolon", nullptr), 1);
    QStringList shown;
    ReadModalDialog(
        QStringLiteral("DRIVERINFO"),
        [&](QDialog* d) {
          shown << d->windowTitle();
          for (auto* l : d->findChildren<QLabel*>()) shown << l->text();
        },
        [&] { EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::InfoDialog, 0), 1); });
    EXPECT_EQ(shown, QStringList({c.caption, c.codePages, c.countries}));
    label.printer.FreeLabelDriver(nullptr);
  }
}

// The module's export shows the same dialog for hosts that call it by name: the default
// settings' 22 code pages and 16 country codes.
TEST(BixLanguageBlocks, TheInformationDialogByTheModulesExport) {
  EnsureDialogTestApp();
  const std::filesystem::path built = std::filesystem::path(testsupport::BinDir()) / "DrvBixolon.d32";
  void* module = dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(module) << dlerror();
  using Info = PrnWord (*)(void*);
  const auto info = reinterpret_cast<Info>(dlsym(module, "fnDriverInfo"));
  ASSERT_TRUE(info);
  std::string caption;
  int pages = -1, countries = -1;
  ReadModalDialog(
      QStringLiteral("DRIVERINFO"),
      [&](QDialog* d) {
        caption = d->windowTitle().toStdString();
        if (auto* list = d->findChild<QListWidget*>(QStringLiteral("1529"))) pages = list->count();
        if (auto* list = d->findChild<QListWidget*>(QStringLiteral("1528"))) countries = list->count();
      },
      [&] { EXPECT_EQ(info(nullptr), 1); });
  EXPECT_EQ(caption, "Driver information");
  EXPECT_EQ(pages, 22);
  EXPECT_EQ(countries, 16);
  dlclose(module);
}

}  // namespace bixhostwindowstest
