// The start-up and shut-down run over temporary installations without a window: a whole
// start, each row of the failure table, the configuration folder, the passwords of older
// installations, the language choice and the optional modules.
#include <gtest/gtest.h>

#include "designer/shell/DesignerTextIds.h"
#include "designer/shell/DesignerTextKeys.h"
#include "designer/shell/FieldControlModule.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/runtime/NamedLock.h"

namespace {

using designer::StepId;
using designertest::Installation;
using designertest::IniValue;
using designertest::Sqlite;
namespace fs = std::filesystem;

// Narrows unit by unit instead of encoding, so it suits ASCII text only: u"bye" becomes "bye",
// while a unit above 0x7F does not become a UTF-8 sequence. It lets gtest print messages readably
// when a comparison fails.
std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(DesignerStartup, AWholeStartWritesTheProductNameAndLogsStartAndStop) {
  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(s->shown.empty());
  EXPECT_EQ(IniValue(inst.setup() / "Ovn.ini", "ProductInfo", "Name"), "Orvane Designer");
  EXPECT_EQ(s->language->Text(designer::text::IDS_ERROR), u"Error");
  EXPECT_TRUE(plat::NamedLock::IsOpenAnywhere("Orvane_Mutex"));
  designer::RunShutdown(*s);
  const std::string log = designertest::ReadFile(inst.tmp / "print.log");
  // Two newlines mean one line for the start and one for the stop; a further logged message would
  // make it three. The positions compared below then prove their order.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  EXPECT_NE(log.find("Start"), std::string::npos) << log;
  EXPECT_NE(log.find("Stop"), std::string::npos) << log;
  EXPECT_GT(log.find("Stop"), log.find("Start"));
}

// Units the settings never chose follow the locale's measurement system (LC_ALL before
// LC_MEASUREMENT before LANG); a stored choice stays.
TEST(DesignerStartup, UnitsNotChosenFollowTheLocaleAndAStoredChoiceStays) {
  // One row of environment and settings with the unit expected from them. An empty locale string
  // stands for an unset variable. In the fifth row LC_ALL is en_US and LC_MEASUREMENT is de_DE, so
  // LC_ALL decides and metric is 0.
  struct Case {
    const char *all, *measurement, *lang;
    const char* stored;  // the [VIEW] line, empty for none
    int metric;
  } cases[] = {
      {"", "", "de_DE.UTF-8", "", 1},
      {"", "", "en_US.UTF-8", "", 0},
      {"", "", "en_GB.UTF-8", "", 1},
      {"", "de_DE.UTF-8", "en_US.UTF-8", "", 1},
      {"en_US.UTF-8", "de_DE.UTF-8", "", "", 0},
      {"", "", "de_DE.UTF-8", "Metric=0\r\n", 0},
      {"", "", "en_US.UTF-8", "Metric=1\r\n", 1},
      {"", "", "C.UTF-8", "", 0},
      {"", "", "", "", 0},
  };
  const char* names[] = {"LC_ALL", "LC_MEASUREMENT", "LANG"};
  std::vector<std::optional<std::string>> saved;
  // The values are copied because a later setenv may invalidate the pointer getenv returned. An
  // empty optional records "was not set", which differs from being set to an empty string and is
  // restored with unsetenv.
  for (const char* n : names) saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.all) + "|" + c.measurement + "|" + c.lang + "|" + c.stored);
    Installation inst;
    inst.SetSetting("Metric=0\r\n", c.stored);
    const char* values[] = {c.all, c.measurement, c.lang};
    // Testing the first character sends an empty row value to unsetenv, so the variable is really
    // absent during the start and cannot leak in from the machine running the test.
    for (int i = 0; i < 3; ++i) *values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    auto s = inst.State();
    // The result is kept and asserted only after the environment is restored: a failing
    // ASSERT_TRUE returns from the test at once and would leave this row's locale to the tests
    // that follow.
    const bool started = designer::RunStartup(*s);
    for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
    ASSERT_TRUE(started);
    EXPECT_EQ(s->setup.Data().Metric, c.metric);
    designer::RunShutdown(*s);
  }
}

// Settings that name no label folder keep the labels in the user's data folder, where the
// file dialogs open, made at the start; a folder the settings name stays.
TEST(DesignerStartup, WithoutALabelFolderTheLabelsGoToTheUsersDataFolder) {
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named);
    Installation inst;
    const fs::path data = inst.tmp / "data", own = inst.tmp / "labels";
    // The named folder replaces the empty setting; otherwise the setting stays empty and the start
    // has to fall back on XDG_DATA_HOME, which points into the temporary folder so the real user
    // data is untouched.
    if (named) inst.SetSetting("LabelDirectory=\r\n", "LabelDirectory=" + own.string() + "\r\n");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    auto s = inst.State();
    const bool started = designer::RunStartup(*s);
    saved ? setenv("XDG_DATA_HOME", saved->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(started);
    EXPECT_EQ(fs::path(Utf8(s->setup.Data().LabelDirectory)), named ? own : data / "orvane");
    // The default folder exists only when it was needed: with a named folder the start must not
    // create data/orvane as a side effect.
    EXPECT_EQ(fs::is_directory(data / "orvane"), !named);
    designer::RunShutdown(*s);
  }
}

// One way to break a healthy installation. The test calls spoil before the start, then compares
// the step that ended it and the message shown. The expected text is a function because it may
// depend on the finished run, such as its program folder, or on the language file. Captureless
// lambdas convert to these plain pointers, so the rows can sit in a constant table.
struct FailureCase {
  const char* name;
  void (*spoil)(Installation&);
  StepId step;
  std::u16string (*expected)(const designer::DesignerStartup&);
};

// The English text of a number as the shipped language file holds it, read apart from the
// start-up's own language.
std::u16string T(const designer::DesignerStartup&, int n) {
  const std::u16string path = plat::WideFromPath(fs::path(testsupport::BinDir()) / "OvnEng.lng");
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(path.c_str(), designer::DesignerTextTable());
  // A missing file or text yields a readable placeholder, so the row fails in its comparison
  // instead of crashing on a null table.
  if (!table) return u"(no language file)";
  // One unit more than the length passed to the load call, which leaves room for a terminator.
  char16_t buffer[designer::kTextChars + 1];
  const int size = LangStringsU_LoadString(table, n, buffer, designer::kTextChars);
  // The text already sits in the local buffer, so the table can be released before the string is
  // built from it.
  LangStringsU_UnloadLanguageFile(table);
  return size > 0 ? std::u16string(buffer, static_cast<std::size_t>(size)) : u"(no text)";
}

const FailureCase kFailures[] = {
    {"NoConfigDatabase", [](Installation& i) { fs::remove(i.setup() / "Ovn.dbc"); }, StepId::ConfigDatabase,
     [](const designer::DesignerStartup& s) {
       return u"Cannot open printer config database file:\"Ovn.dbc\"\n\n" +
              T(s, designer::text::IDS_PROGRAMWILLTERMINATE);
     }},
    {"NoPasswordsAndNoLegacyRows", [](Installation& i) { fs::remove(i.setup() / "Ovn.psw"); }, StepId::Passwords,
     [](const designer::DesignerStartup&) { return std::u16string(u"Installation corrupt. Program will terminate"); }},
    {"NoCatalogue", [](Installation& i) { fs::remove(i.setup() / "OvnPrinters.dta"); }, StepId::Catalogue,
     [](const designer::DesignerStartup& s) {
       return T(s, designer::text::IDS_CANNOTOPENPRINTERDATABASE) + u"\n\n" +
              T(s, designer::text::IDS_PROGRAMWILLTERMINATE);
     }},
    {"UnreadablePrinterConfigurations",
     [](Installation& i) {
       // The replacement is a valid database whose Printers table lacks the expected columns. It
       // therefore opens, passing the ConfigDatabase step, and the start fails only when the rows
       // are read.
       fs::remove(i.setup() / "Ovn.dbc");
       Sqlite(i.setup() / "Ovn.dbc", "CREATE TABLE Printers(Other);");
     },
     StepId::Printers,
     [](const designer::DesignerStartup&) {
       return std::u16string(u"Cannot read Orvane Configuration file. Program will terminate");
     }},
    {"NoSqliteLibrary",
     [](Installation& i) {
       // SetupFiles still names the good folder, so the setup folder step succeeds and the library
       // path, in a folder that does not exist, is the only thing wrong.
       i.WriteRoot("[Orvane]\r\nSetupFiles=" + i.setup().string() + "\r\nSqliteLibrary=" +
                   (i.tmp / "none" / "libsqlite3.so").string() + "\r\n");
     },
     StepId::Sqlite,
     [](const designer::DesignerStartup& s) {
       return T(s, designer::text::IDS_CANNOTOPENDBENGINE) + u"\n\n" + T(s, designer::text::IDS_PROGRAMWILLTERMINATE);
     }},
    {"NoRootFile", [](Installation& i) { fs::remove(i.program() / "OvnRoot.ini"); }, StepId::SetupFolder,
     [](const designer::DesignerStartup& s) {
       return u"Not able to read OvnRoot.ini\r\nIn path:" + plat::WideFromPath(s.programFolder / "OvnRoot.ini");
     }},
};

// Carries only the table row; each test builds its own Installation, so one row's damage cannot
// reach another.
class FailureRow : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureRow, ShowsItsMessageAndEnds) {
  Installation inst;
  GetParam().spoil(inst);
  auto s = inst.State();
  const fs::path before = fs::current_path();
  // The start runs with the temporary folder as current folder, so a store opened by a bare file
  // name would leave its file there, where the last checks look. The old folder is restored before
  // any assertion can return.
  fs::current_path(inst.tmp.path());
  const bool started = designer::RunStartup(*s);
  fs::current_path(before);
  EXPECT_FALSE(started);
  ASSERT_TRUE(s->failedStep.has_value());
  EXPECT_EQ(*s->failedStep, GetParam().step);
  // Exactly one message: a failing step must not be followed by a second complaint. It is an
  // ASSERT because shown[0] is read next.
  ASSERT_EQ(s->shown.size(), 1u);
  // as the user read it, while the start-up ran
  EXPECT_EQ(Utf8(s->shown[0].text), Utf8(GetParam().expected(*s)));
  EXPECT_EQ(s->shown[0].icon, designer::kIconError);
  // nothing was made in the current folder
  EXPECT_FALSE(fs::exists(inst.tmp / "Ovn.dbc"));
  EXPECT_FALSE(fs::exists(inst.tmp / "Ovn.ini"));
}

// The row's name becomes the test's suffix, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, FailureRow, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST(DesignerStartup, MessagesAfterTheSettingsCarryTheErrorCaption) {
  Installation inst;
  fs::remove(inst.setup() / "OvnPrinters.dta");
  auto s = inst.State();
  EXPECT_FALSE(designer::RunStartup(*s));
  ASSERT_EQ(s->shown.size(), 1u);
  EXPECT_EQ(Utf8(s->shown[0].caption), "Error");
  EXPECT_FALSE(s->shown[0].text.starts_with(u"\n"));
}

TEST(DesignerStartup, TheSetupOptionReplacesTheRootFile) {
  Installation inst;
  // Without this file a plain start ends at the SetupFolder step, as the NoRootFile row shows, so
  // success here proves that -W supplied the folder.
  fs::remove(inst.program() / "OvnRoot.ini");
  auto s = inst.State(u"-W" + plat::WideFromPath(inst.setup()));
  EXPECT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(s->shown.empty());
}

TEST(DesignerStartup, TheConfigurationFolderTakesOnlyTheTwoStores) {
  Installation inst;
  const fs::path conf = inst.tmp / "conf";
  fs::create_directories(conf);
  // The stores are moved, not copied. If the start looked for them in the setup folder it would
  // fail, or create new ones that the checks below would find.
  fs::rename(inst.setup() / "Ovn.dbc", conf / "Ovn.dbc");
  fs::rename(inst.setup() / "Ovn.psw", conf / "Ovn.psw");
  inst.SetSetting("ConfigFileDirectory=\r\n", "ConfigFileDirectory=" + conf.string() + "\r\n");
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_FALSE(fs::exists(inst.setup() / "Ovn.dbc"));
  EXPECT_FALSE(fs::exists(inst.setup() / "Ovn.psw"));
  EXPECT_FALSE(fs::exists(conf / "OvnPrinters.dta"));
  EXPECT_EQ(IniValue(inst.setup() / "Ovn.ini", "ProductInfo", "Name"), "Orvane Designer");
}

TEST(DesignerStartup, LegacyPasswordsMoveOnceIntoThePasswordFileAsHashes) {
  Installation inst;
  fs::remove(inst.setup() / "Ovn.psw");
  // A fresh workspace supplies the coding key, so the rows planted here are coded as the start
  // will decode them.
  const std::u16string key = CWorkspace().passwordCodingKey;
  const std::string change = Utf8(clsPasswords::ToHex(u"secret", key));
  const std::string exit = Utf8(clsPasswords::ToHex(u"bye", key));
  ASSERT_EQ(Sqlite(inst.setup() / "Ovn.dbc",
                   "INSERT INTO Printers(AppName, Number, KeyName, KeyValue) VALUES('Password', '', 'ChangePSW', '" +
                       change + "'), ('Password', '', 'ExitPSW', '" + exit + "');"),
            "");
  {
    // The block ends the first start's state before the databases are inspected and a second start
    // opens them.
    auto s = inst.State();
    ASSERT_TRUE(designer::RunStartup(*s));
    EXPECT_TRUE(PasswordsOf(s->workspace)->CheckPassword(u"secret"));
    EXPECT_TRUE(PasswordsOf(s->workspace)->CheckExitPassword(u"bye"));
  }
  EXPECT_EQ(Sqlite(inst.setup() / "Ovn.dbc", "SELECT COUNT(*) FROM Printers WHERE AppName = 'Password';"), "0\n");
  const std::string stored = Sqlite(inst.setup() / "Ovn.psw", "SELECT KeyValue FROM Passwords;");
  // Neither the old coded form nor the plain word may be in the new store; a mere copy of the
  // legacy row would be caught by the first check.
  EXPECT_EQ(stored.find(change), std::string::npos);
  EXPECT_EQ(stored.find("secret"), std::string::npos);
  // the next start reads the password file itself
  auto again = inst.State();
  ASSERT_TRUE(designer::RunStartup(*again));
  EXPECT_TRUE(PasswordsOf(again->workspace)->CheckPassword(u"secret"));
}

TEST(DesignerStartup, AnEmptyLanguageSettingAsksOnceAndKeepsTheChoice) {
  Installation inst;
  inst.SetSetting("CountryDLL=OvnEng.lng", "CountryDLL=");
  int asked = 0;
  auto s = inst.State();
  s->chooseLanguage = [&](const std::u16string&) -> std::optional<std::u16string> {
    ++asked;
    return u"OvnEng.lng";
  };
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_EQ(asked, 1);
  designer::RunShutdown(*s);
  EXPECT_EQ(IniValue(inst.setup() / "Ovn.ini", "Language", "CountryDLL"), "OvnEng.lng");
  auto again = inst.State();
  // This answer would end the start, as the next test shows, so an unwanted second question would
  // fail both the start and the count, which both callbacks share.
  again->chooseLanguage = [&](const std::u16string&) -> std::optional<std::u16string> {
    ++asked;
    return std::nullopt;
  };
  ASSERT_TRUE(designer::RunStartup(*again));
  EXPECT_EQ(asked, 1);
}

TEST(DesignerStartup, NoLanguageAtAllEndsTheStart) {
  Installation inst;
  inst.SetSetting("CountryDLL=OvnEng.lng", "CountryDLL=");
  auto s = inst.State();
  s->chooseLanguage = [](const std::u16string&) -> std::optional<std::u16string> { return std::nullopt; };
  EXPECT_FALSE(designer::RunStartup(*s));
  ASSERT_EQ(s->shown.size(), 1u);
  EXPECT_EQ(Utf8(s->shown[0].text), "Cannot load selected language");
}

TEST(DesignerStartup, AModuleWithoutOneEntryPointIsNotUsedAndTheStartIsSilent) {
  Installation inst;
  fs::copy_file(fs::path(testsupport::ProgramDir()) / "dmenc-noecc" / "DmEnc.so", inst.program() / "DmEnc.so");
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(s->shown.empty());
  EXPECT_FALSE(symbols::Encoders().dataMatrix.OkLoaded());
  designer::RunShutdown(*s);
}

TEST(DesignerStartup, TheInstancePrefixNamesTheLockAndARefusedOneIsSaid) {
  Installation inst;
  auto s = inst.State(u"-#AB");
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(plat::NamedLock::IsOpenAnywhere("ABOrvane_Mutex"));
  const std::string mark = plat::NamedLock::OpenMarkFile("ABOrvane_Mutex");
  ASSERT_FALSE(mark.empty());
  // util-linux flock(1) sees the shared hold: an exclusive lock cannot be taken
  int status = -1;
  // With -n flock gives up at once instead of waiting, and it runs "true" only if it got the lock.
  // A nonzero status thus means the lock is held, and zero after the shut-down means it was
  // released.
  testsupport::RunCommand("flock -n -x " + testsupport::ShellQuote(mark) + " true", &status);
  EXPECT_NE(status, 0);
  designer::RunShutdown(*s);
  testsupport::RunCommand("flock -n -x " + testsupport::ShellQuote(mark) + " true", &status);
  EXPECT_EQ(status, 0);

  // A refused prefix is reported but does not end the start, which goes on with an empty prefix.
  auto refused = inst.State(u"-#a/b");
  ASSERT_TRUE(designer::RunStartup(*refused));
  ASSERT_EQ(refused->shown.size(), 1u);
  // said before any language is loaded, in the shipped English file's words
  EXPECT_EQ(Utf8(refused->shown[0].text),
            "The instance prefix \"a/b\" is not used: it may hold no \"/\" and at most 99 characters.");
  EXPECT_TRUE(refused->workspace.instancePrefix.empty());
}

TEST(DesignerStartup, TheShutDownUndoesInReverseOrder) {
  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  designer::FinishStartup(*s);
  ASSERT_FALSE(s->undoList.empty());
  // Steps are appended as they succeed, so the back is the latest and the first to be undone,
  // while the heap at the front goes last.
  EXPECT_EQ(s->undoList.back()->id, StepId::CommandPipe);
  EXPECT_EQ(s->undoList.front()->id, StepId::Heap);
  designer::RunShutdown(*s);
  EXPECT_TRUE(s->undoList.empty());
  EXPECT_FALSE(s->workspace.SqlEngine().IsBound());
}

TEST(DesignerStartup, W64AloneMakesARemoteStartAfterTheModulesAndKeepsTheSetupFolder) {
  Installation inst;
  // Lower-case -w64 is a switch of its own, not the -W option with a folder named "64"; the setup
  // folder must still be the one from the root file.
  auto s = inst.State(u"-w64");
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_TRUE(s->switches.w64);
  EXPECT_TRUE(s->switches.remoteStart);
  EXPECT_EQ(plat::PathFromWide(s->setupFolder), inst.setup());
}

TEST(FieldControl, RegisteredWhenThereAndSilentlyAbsentOtherwise) {
  testsupport::TempFolder tmp;
  // An empty folder gives a null result rather than an error, since the module is optional.
  EXPECT_EQ(designer::LoadFieldControl(tmp.path(), nullptr), nullptr);
  fs::copy_file(fs::path(testsupport::ProgramDir()) / "fieldctl" / "FieldCtl.so", tmp / "FieldCtl.so");
  auto module = designer::LoadFieldControl(tmp.path(), nullptr);
  ASSERT_NE(module, nullptr);
  auto registered = module->Get<int (*)()>("FieldCtlTest_Registered");
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered(), 1);
}

TEST(DesignerStartup, TheTagEncoderIsBoundWithASessionAndAskedTextsAtTheirOffset) {
  Installation inst;
  fs::create_symlink(fs::path(testsupport::BinDir()) / "TagEncoder.so", inst.program() / "TagEncoder.so");
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_NE(s->tagEncoder.session, nullptr);
  char16_t buffer[400];
  // The language object travels as an integer argument and must outlive the call. Text 0 of the
  // encoder corresponds to text 20000 of the language file.
  const int n = designer::EpcCallback(0, buffer, 400, reinterpret_cast<std::intptr_t>(s->language.get()));
  EXPECT_EQ(std::u16string(buffer, static_cast<std::size_t>(n)), s->language->Text(20000));
  EXPECT_GT(n, 0);
  // The size counts the whole buffer: with 3 units only 2 are reported as text, so a short buffer
  // cuts the text instead of overrunning.
  EXPECT_EQ(designer::EpcCallback(0, buffer, 3, reinterpret_cast<std::intptr_t>(s->language.get())), 2);
  designer::RunShutdown(*s);
  EXPECT_EQ(s->tagEncoder.session, nullptr);
  EXPECT_EQ(s->tagEncoder.module, nullptr);
}

}  // namespace
