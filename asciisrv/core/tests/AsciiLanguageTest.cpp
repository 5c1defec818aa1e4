// The server's language follows the designer's; texts from the shipped language file or the
// language text database; dialog texts, file filters, help topics and the viewer's stored
// window position.
#include <gtest/gtest.h>

#include <map>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/FilePattern.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "engine/core/sql/tests/SqlTestSupport.h"
#include "testsupport/RecordingLauncher.h"

using namespace asciisrv;
using asciitest::U8;
using asciitest::W;

namespace {

std::filesystem::path Shipped() { return std::filesystem::path(testsupport::SourceDir()) / "data/lang/DqzEng.lng"; }

}  // namespace

TEST(AsciiLanguage, TheDesignersLanguageChoosesTheFile) {
  struct Case {
    const char* what;
    const char* ovnIni;       // ovn.ini's [Language] CountryDLL, null: no file
    const char* asciisrvIni;  // asciisrv.ini's, null: no file
    const char* file;
  } cases[] = {
      {"the designer's German file", "OvnDeu.lng", "DqzFra.lng", "DqzDeu.lng"},
      {"without regard to case", "ovnENG.LNG", nullptr, "DqzENG.LNG"},
      {"a designer file not beginning Ovn", "German.lng", "DqzFra.lng", "DqzFra.lng"},
      {"nothing set anywhere", nullptr, nullptr, "DqzEng.lng"},
      {"a name leading out of the folder", "Ovn/../../x.lng", "../../x.lng", "DqzEng.lng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder dir;
    // named as the shipped setup folder names it
    if (c.ovnIni) dir.Write("setup/Ovn.ini", std::string("[Language]\nCountryDLL=") + c.ovnIni + "\n");
    if (c.asciisrvIni) dir.Write("setup/asciisrv.ini", std::string("[Language]\nCountryDLL=") + c.asciisrvIni + "\n");
    const std::u16string file = ChooseLanguageFile({.setupFolder = dir / "setup", .programFolder = dir / "bin"});
    EXPECT_EQ(U8(file), (dir / "bin" / c.file).string());
  }
}

TEST(AsciiLanguage, TheShippedSetupFolderAndProgramFolderGiveTheEnglishTexts) {
  AsciiLanguage lang;
  ASSERT_TRUE(lang.Load({.setupFolder = std::filesystem::path(testsupport::SourceDir()) / "data/setup",
                         .programFolder = testsupport::BinDir()}));
  EXPECT_EQ(std::filesystem::path(U8(lang.CurrentFile())).filename(), "DqzEng.lng");
  EXPECT_EQ(U8(lang.Text(asciitext::IDS_ASCIISERVER)), "ASCII print server");
}

TEST(AsciiLanguage, TheShippedFileGivesTextsAndIsNotLoadedTwice) {
  testsupport::TempFolder dir;
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::copy_file(Shipped(), dir / "bin/DqzEng.lng");
  dir.Write("setup/ovn.ini", "[Language]\nCountryDLL=OvnEng.lng\n");
  const LanguagePlaces places{.setupFolder = dir / "setup", .programFolder = dir / "bin"};
  AsciiLanguage lang;
  bool changed = false;
  ASSERT_TRUE(lang.Load(places, &changed));
  EXPECT_TRUE(changed);
  EXPECT_FALSE(lang.IsDatabaseMode());
  EXPECT_EQ(U8(lang.Text(asciitext::IDS_ERROR)), "Error");
  EXPECT_EQ(U8(lang.LanguageCode()), "Eng");
  EXPECT_EQ(lang.Text(12345), u"");

  // the same file again (any case) is not read again: a change on disk stays unseen
  dir.Write("bin/DqzEng.lng", "[Texts]\nIDS_ERROR = \"Changed\"\n");
  ASSERT_TRUE(lang.Load(places, &changed));
  EXPECT_FALSE(changed);
  ASSERT_TRUE(lang.LoadFile(W(dir / "bin/DQZENG.LNG"), &changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(U8(lang.Text(asciitext::IDS_ERROR)), "Error");

  // a file that cannot be loaded leaves no texts
  ASSERT_FALSE(lang.LoadFile(W(dir / "bin/DqzXyz.lng"), &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(lang.Text(asciitext::IDS_ERROR), u"");
}

TEST(AsciiLanguage, TheTextDatabaseGivesTextsByNameWithEnglishStandingIn) {
  testsupport::TempFolder dir;
  int status = -1;
  const std::string out = sqltest::Sqlite3(dir / "OVN.sql",
                                           "CREATE TABLE Dqz(IDS TEXT, ENG TEXT, DEU TEXT, REMARKS TEXT);"
                                           "INSERT INTO Dqz VALUES('IDS_ERROR', 'Error', 'Fehler', '');"
                                           "INSERT INTO Dqz VALUES('IDS_WARNING', 'Warning', NULL, '');",
                                           &status);
  ASSERT_EQ(status, 0) << out;
  AsciiLanguage lang;
  ASSERT_TRUE(lang.LoadFile(W(dir / "DqzDeu.lng")));
  EXPECT_TRUE(lang.IsDatabaseMode());
  EXPECT_EQ(U8(lang.Text(asciitext::IDS_ERROR)), "Fehler");
  EXPECT_EQ(U8(lang.Text(asciitext::IDS_WARNING)), "Warning");
  EXPECT_EQ(lang.Text(asciitext::IDS_OK), u"");
}

namespace {

class RecordingDialog : public IDialogTextTarget {
 public:
  void SetTitle(const std::u16string& text) override { texts[0] = U8(text); }
  void SetControlText(int control, const std::u16string& text) override { texts[control] = U8(text); }
  std::map<int, std::string> texts;
};

}  // namespace

TEST(DialogServices, ATextTableSetsEveryCaptionAndControlZeroIsTheTitle) {
  AsciiLanguage lang;
  ASSERT_TRUE(lang.LoadFile(W(Shipped())));
  const DialogText table[] = {{0, asciitext::IDS_LABELSETUP},
                              {1, asciitext::IDS_OK},
                              {2, asciitext::IDS_CANCEL},
                              {1070, asciitext::IDS_CHKSHOWERRORWHENNOLABEL},
                              {1071, 31000},
                              {0, 0}};
  RecordingDialog dialog;
  dialog.texts[1071] = "own text";
  SetDialogTexts(dialog, table, [&](int n) { return lang.Text(n); });
  const std::map<int, std::string> expected = {
      {0, "Label and copies"}, {1, "OK"}, {2, "Cancel"}, {1070, "Report a missing label"}, {1071, "own text"}};
  EXPECT_EQ(dialog.texts, expected);
}

TEST(DialogServices, TheOpenFilterHoldsItsTextAndMatchesAnyCase) {
  AsciiLanguage lang;
  ASSERT_TRUE(lang.LoadFile(W(Shipped())));
  const std::u16string filter = BuildFileFilter(OpenSetupFilters(), [&](int n) { return lang.Text(n); });
  EXPECT_EQ(U8(filter), "Set-up files (*.DQZ)|*.dqz|Set-up files of an earlier version (*.INI)|*.ini|");
  EXPECT_EQ(U8(BuildFileFilter(SaveSetupFilters(), [&](int n) { return lang.Text(n); })),
            "Set-up files (*.DQZ)|*.dqz|");
  const auto parts = FilterParts(filter);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(U8(parts[0].second), "*.dqz");
  struct Case {
    const char16_t* name;
    bool matches;
  } cases[] = {{u"job.dqz", true},      {u"JOB.DQZ", true}, {u"Job.Dqz", true},
               {u"job.dqz.bak", false}, {u"jobdqz", false}, {u".dqz", true}};
  for (const Case& c : cases) EXPECT_EQ(MatchesFilePattern(parts[0].second, c.name), c.matches) << U8(c.name);
}

TEST(DialogServices, HelpOpensTheTopicOfTheDialog) {
  testsupport::TempFolder dir;
  for (const char* page : {"10764.html", "10753.html", "index.html"}) dir.Write(std::string("help/ENG/") + page, "<p>");
  testsupport::RecordingLauncher launcher;
  struct Case {
    int dialog;
    const char* page;
  } cases[] = {{327, "10764.html"}, {322, "10764.html"}, {-1, "10753.html"}, {999, "index.html"}};
  for (const Case& c : cases) ASSERT_TRUE(ShowHelp(dir.path(), u"Eng", c.dialog)) << c.dialog;
  const auto calls = launcher.WaitForCalls(std::size(cases));
  ASSERT_EQ(calls.size(), std::size(cases));
  // started detached: the calls may come in any order
  std::multiset<std::string> got, expected;
  for (const auto& call : calls) got.insert(call.empty() ? "" : call[0]);
  for (const Case& c : cases) expected.insert((dir / "help/ENG" / c.page).string());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(HelpTopic(327), HelpTopic(322));
  EXPECT_EQ(HelpTopic(315), 10775);
  EXPECT_EQ(HelpTopic(400), std::nullopt);
}

TEST(DialogServices, AStoredViewerRectangleMustOverlapAScreen) {
  const std::vector<ScreenRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  struct Case {
    const char* what;
    ScreenRect rect;
    bool usable;
  } cases[] = {
      {"on the first screen", {100, 100, 900, 700}, true},
      {"one pixel onto the first screen", {-799, -599, 1, 1}, true},
      {"one pixel onto the second screen", {3199, 1023, 3900, 1600}, true},
      {"touching the edge only", {-800, -600, 0, 0}, false},
      {"entirely off every screen", {4000, 100, 4800, 700}, false},
      {"below the second screen", {2000, 1024, 2600, 1500}, false},
      {"no width", {100, 100, 100, 700}, false},
      {"negative height", {100, 700, 900, 100}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUsableWindowRect(c.rect, screens), c.usable) << c.what;
}
