// The steps around the windows: the private heap's message, the splash, the menus' texts,
// the hand-over locks, and the end of the start-up once the window exists (password
// question, the command line's label file, the hidden window of a remote start).
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "designer/shell/DesignerTextIds.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/core/util/WideText.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/runtime/NamedLock.h"
#include "testsupport/RuntimeFolder.h"

namespace {

using designer::StepId;
using designertest::Installation;
namespace fs = std::filesystem;

std::vector<designer::StartupStep> StepsWith(StepId id, bool (*run)(designer::DesignerStartup&)) {
  std::vector<designer::StartupStep> steps(designer::DesignerStartupSteps().begin(),
                                           designer::DesignerStartupSteps().end());
  for (auto& step : steps)
    if (step.id == id) step.run = run;
  return steps;
}

TEST(StartupSteps, NoPrivateHeapIsSaidAndTheStartGoesOn) {
  Installation inst;
  // the state undoes the steps at its end: they outlive it
  const auto steps = StepsWith(StepId::Heap, [](designer::DesignerStartup&) { return false; });
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s, steps));
  ASSERT_EQ(s->shown.size(), 1u);
  EXPECT_EQ(s->shown[0].text, u"Serious Error: Computer is out of memory");
  EXPECT_EQ(s->heap, nullptr);
}

TEST(StartupSteps, TheHeapLivesFromTheStartToTheShutDown) {
  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_NE(s->heap, nullptr);
  designer::RunShutdown(*s);
  EXPECT_EQ(s->heap, nullptr);
}

struct SplashRecord {
  std::vector<std::string> calls;
  designer::SplashHooks Hooks() {
    return {[this](const std::u16string& title, const std::u16string& loading) {
              calls.push_back("show " + std::string(title.begin(), title.end()) + " / " +
                              std::string(loading.begin(), loading.end()));
            },
            [this] { calls.push_back("close"); },
            [this] { ++yields; }};
  }
  int yields = 0;
};

// Which start shows the splash, and that it has closed when the start-up ends.
struct SplashCase {
  const char* name;
  std::u16string line;
  bool shown;
  bool started;
};
// printed by name: GoogleTest would otherwise print the struct's bytes, padding and all
void PrintTo(const SplashCase& c, std::ostream* os) { *os << c.name; }
const SplashCase kSplashCases[] = {
    {"Normal", u"", true, true},
    {"RemoteStart", u"-Z", false, false},
    {"RemoteStartAmpersand", u"-&", false, false},
    {"W64StillShowsIt", u"-w64", true, true},
    {"PrinterConfigurationOnlyWaitsWithoutAWindow", u"-spc", false, true},
};
class Splash : public testing::TestWithParam<SplashCase> {};

TEST_P(Splash, ShowsForTheStartsThatHaveOneAndClosesBeforeTheEnd) {
  Installation inst;
  SplashRecord record;
  auto s = inst.State(GetParam().line);
  s->splash = record.Hooks();
  ASSERT_TRUE(designer::RunStartup(*s));
  EXPECT_EQ(s->splashStarted, GetParam().started);
  EXPECT_FALSE(s->splashRunning);
  if (GetParam().shown) {
    ASSERT_EQ(record.calls.size(), 2u);
    EXPECT_EQ(record.calls[0], "show Orvane Designer / Loading");
    EXPECT_EQ(record.calls[1], "close");
    EXPECT_GT(record.yields, 0);  // the start-up let it animate between its steps
  } else if (GetParam().started) {
    EXPECT_EQ(record.calls, std::vector<std::string>{"close"});
  } else {
    EXPECT_TRUE(record.calls.empty());
  }
}
INSTANTIATE_TEST_SUITE_P(Starts, Splash, testing::ValuesIn(kSplashCases),
                         [](const testing::TestParamInfo<SplashCase>& i) { return std::string(i.param.name); });

TEST(StartupSteps, AStartThatEndsWhileTheSplashShowsClosesIt) {
  Installation inst;
  SplashRecord record;
  const auto steps = StepsWith(StepId::Formula, [](designer::DesignerStartup&) { return false; });
  auto s = inst.State();
  s->splash = record.Hooks();
  EXPECT_FALSE(designer::RunStartup(*s, steps));
  ASSERT_EQ(record.calls.size(), 2u);
  EXPECT_EQ(record.calls[1], "close");
  EXPECT_TRUE(s->splashCloseRequested);
  EXPECT_FALSE(s->splashRunning);
}

TEST(StartupSteps, MenusTakeOnlyTheTextsTheLanguageFileHas) {
  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  const designer::StartupMenus& m = s->menus;
  EXPECT_EQ(m.newFieldTitle, s->language->Text(designer::text::IDS_NEW));
  ASSERT_EQ(m.newFieldCommands.size(), 4u);
  EXPECT_EQ(m.newFieldCommands[0].id, 160);
  EXPECT_EQ(m.newFieldCommands[0].text, s->language->MenuText(designer::text::IDSR_TEXT));
  EXPECT_EQ(m.newFieldCommands[3].id, 162);
  ASSERT_EQ(m.fieldPopupItems.size(), 2u);
  EXPECT_EQ(m.fieldPopupItems[0].id, designer::text::IDS_ALIGN);
  EXPECT_EQ(m.fieldPopupItems[1].id, designer::text::IDSR_ALIGN_TOLABEL);
  ASSERT_EQ(m.fieldPopupCommands.size(), 3u);
  EXPECT_EQ(m.fieldPopupCommands[2].id, 123);
  ASSERT_EQ(m.looks.size(), 4u);
  EXPECT_EQ(m.looks[0].id, 215);
  EXPECT_EQ(m.looks[3].text, u"Aqua Style");
  // without a language file no text replaces the menus' own
  s->workspace.Language().UnloadLanguage();
  s->menus = {};
  for (const auto& step : designer::DesignerStartupSteps())
    if (step.id == StepId::Menus) step.run(*s);
  EXPECT_TRUE(s->menus.newFieldCommands.empty());
  EXPECT_TRUE(s->menus.fieldPopupItems.empty());
  EXPECT_TRUE(s->menus.newFieldTitle.empty());
}

TEST(StartupSteps, TheHandOverLocksAreHeldByTheMainThreadUntilTheShutDown) {
  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  ASSERT_NE(s->handOver, nullptr);
  ASSERT_NE(s->handOver->event, nullptr);
  auto other = std::async(std::launch::async, [&] {
    const bool document = s->handOver->document.try_lock();
    const bool request = s->handOver->dataRequest.try_lock();
    return !document && !request;
  });
  EXPECT_TRUE(other.get());
  // the main thread's own work takes them again
  ASSERT_TRUE(s->handOver->document.try_lock());
  s->handOver->document.unlock();
  EXPECT_EQ(s->programTitle, u"Orvane Designer");
  designer::RunShutdown(*s);
  EXPECT_EQ(s->handOver, nullptr);
}

// The end of the start-up: each answer of the password question.
struct PasswordCase {
  const char* name;
  int answer;
  bool editLock, secondRestriction, closed, promptsCleared;
};
const PasswordCase kPasswordCases[] = {
    {"Full", designer::kPasswordFull, false, false, false, false},
    {"PrintOnly", designer::kPasswordPrintOnly, true, true, false, false},
    {"ReadOnly", designer::kPasswordReadOnly, true, false, false, false},
    {"ReadOnlyResettingPrompts", designer::kPasswordReadOnlyResetPrompts, true, false, false, true},
    {"Refused", designer::kPasswordRefused, false, false, true, false},
};
class PasswordAnswer : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordAnswer, SetsTheLocksOrEndsTheProgram) {
  testsupport::RuntimeFolder runtime;
  Installation inst;
  inst.tmp.Write("labels/a.lbld", "x");
  auto s = inst.State(u"\"" + plat::WideFromPath(inst.tmp / "labels" / "a.lbld") + u"\"");
  ASSERT_TRUE(designer::RunStartup(*s));
  clsPasswords* passwords = PasswordsOf(s->workspace);
  passwords->SetEditPassword(u"edit");
  passwords->SetOpenPrompt(1);
  passwords->SetPrintPrompt(1);
  int asked = 0;
  s->askPassword = [&] {
    ++asked;
    return GetParam().answer;
  };
  s->openLabel = [](const std::u16string&, int) { return true; };
  designer::FinishStartup(*s);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s->editLock, GetParam().editLock);
  EXPECT_EQ(s->secondRestriction, GetParam().secondRestriction);
  EXPECT_EQ(s->closedByPassword, GetParam().closed);
  EXPECT_EQ(passwords->GetOpenPrompt() == 0, GetParam().promptsCleared);
  EXPECT_EQ(passwords->GetPrintPrompt() == 0, GetParam().promptsCleared);
  // a refused start opens nothing
  EXPECT_EQ(s->openedLabel.empty(), GetParam().closed);
}
INSTANTIATE_TEST_SUITE_P(Answers, PasswordAnswer, testing::ValuesIn(kPasswordCases),
                         [](const testing::TestParamInfo<PasswordCase>& i) { return std::string(i.param.name); });

TEST(PostStart, NoPasswordAsksNothingAndAPrintPasswordKeepsThePrompts) {
  testsupport::RuntimeFolder runtime;
  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  int asked = 0;
  s->askPassword = [&] { return ++asked, designer::kPasswordReadOnlyResetPrompts; };
  designer::FinishStartup(*s);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(s->editLock);
  EXPECT_TRUE(s->commandPipe);

  auto p = inst.State();
  ASSERT_TRUE(designer::RunStartup(*p));
  clsPasswords* passwords = PasswordsOf(p->workspace);
  passwords->SetEditPassword(u"edit");
  passwords->SetPrintPassword(u"print");
  passwords->SetOpenPrompt(1);
  p->askPassword = [] { return designer::kPasswordReadOnlyResetPrompts; };
  designer::FinishStartup(*p);
  EXPECT_TRUE(p->editLock);
  EXPECT_EQ(passwords->GetOpenPrompt(), 1);
}

// The command line's label file: which names open, and where a bare name is looked for.
struct LabelFileCase {
  const char* name;
  const char* argument;    // relative to the test folder unless bare
  bool bare;
  const char* expectOpen;  // relative to the test folder; empty: nothing opens
  int kind;
};
const LabelFileCase kLabelFiles[] = {
    {"BareNameInTheLabelFolder", "x.lbld", true, "labels/x.lbld", designer::kKindLabel},
    {"PathWithABlankKept", "other/a b/y.lbld", false, "other/a b/y.lbld", designer::kKindLabel},
    {"TemplateOpensAsANewLabel", "other/t.LBTD", false, "other/t.LBTD", designer::kKindNewFromTemplate},
    {"OldLabelWithAnotherName", "other/old.dat", false, "other/old.dat", designer::kKindLabel},
    {"NoLabelAtAll", "other/notes.txt", false, "", 0},
    {"MissingFile", "other/none.lbld", false, "", 0},
    {"BareNameMissingInTheLabelFolder", "y.lbld", true, "", 0},
    {"AFolder", "other/a b", false, "", 0},
};
class CommandLineLabel : public testing::TestWithParam<LabelFileCase> {};

TEST_P(CommandLineLabel, OpensOnlyAnExistingFile) {
  testsupport::RuntimeFolder runtime;
  Installation inst;
  inst.tmp.Write("labels/x.lbld", "x");
  inst.tmp.Write("other/a b/y.lbld", "y");
  inst.tmp.Write("other/t.LBTD", "t");
  inst.tmp.Write("other/old.dat", "LABU and the rest");
  inst.tmp.Write("other/notes.txt", "notes");
  inst.SetSetting("LabelDirectory=\r\n", "LabelDirectory=" + (inst.tmp / "labels").string() + "\r\n");
  const std::u16string arg = GetParam().bare ? plat::Utf8ToUtf16(GetParam().argument)
                                             : plat::WideFromPath(inst.tmp / GetParam().argument);
  auto s = inst.State(u"-M \"" + arg + u"\"");
  ASSERT_TRUE(designer::RunStartup(*s));
  std::vector<std::u16string> opened;
  int kind = 0;
  s->openLabel = [&](const std::u16string& path, int k) {
    opened.push_back(path);
    kind = k;
    return true;
  };
  designer::FinishStartup(*s);
  if (*GetParam().expectOpen) {
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(plat::PathFromWide(opened[0]), inst.tmp / GetParam().expectOpen);
    EXPECT_EQ(s->openedLabel, opened[0]);
    EXPECT_EQ(kind, GetParam().kind);
  } else {
    EXPECT_TRUE(opened.empty());
  }
  EXPECT_TRUE(s->switches.labelFile.empty());
  EXPECT_FALSE(s->hideWindow);
  // the end of the start-up runs once
  designer::FinishStartup(*s);
  EXPECT_LE(opened.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Names, CommandLineLabel, testing::ValuesIn(kLabelFiles),
                         [](const testing::TestParamInfo<LabelFileCase>& i) { return std::string(i.param.name); });

// The kind of a file by its extension in any case, else by its content.
TEST(LabelFileKind, ByExtensionElseByContent) {
  Installation inst;
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s));
  inst.tmp.Write("k/a.txt", "hello");
  inst.tmp.Write("k/b.txt", "LAB0 binary label");
  inst.tmp.Write("k/c.txt", "LABU");
  inst.tmp.Write("k/d.txt", "LAB");
  inst.tmp.Write("k/e.LBL", "anything");
  inst.tmp.Write("k/f.lbtu", "");
  ASSERT_EQ(designertest::Sqlite(inst.tmp / "k" / "g.bin", "CREATE TABLE t(a);"), "");
  const std::pair<const char*, int> cases[] = {
      {"a.txt", designer::kKindRefused}, {"b.txt", designer::kKindLabel},    {"c.txt", designer::kKindLabel},
      {"d.txt", designer::kKindRefused}, {"e.LBL", designer::kKindLabel},    {"f.lbtu", designer::kKindTemplate},
      {"g.bin", designer::kKindLabel},   {"none.txt", designer::kKindRefused}, {"x.lbld", designer::kKindLabel},
  };
  for (const auto& [file, kind] : cases)
    EXPECT_EQ(designer::GetLabelFileKind(plat::WideFromPath(inst.tmp / "k" / file), s->workspace.SqlEngine()), kind)
        << file;
  // the content check left no file behind
  EXPECT_FALSE(fs::exists(inst.tmp / "k" / "none.txt"));
}

// What the settings file held when the command pipe closed.
std::string g_languageAtPipeClose;

TEST(PostStart, TheCommandPipeClosesBeforeTheSettingsAreWrittenBack) {
  Installation inst;
  static fs::path ini;
  ini = inst.setup() / "Ovn.ini";
  std::vector<designer::StartupStep> steps(designer::DesignerStartupSteps().begin(),
                                           designer::DesignerStartupSteps().end());
  steps.push_back({StepId::CommandPipe, "command pipe", [](designer::DesignerStartup&) { return true; },
                   [](designer::DesignerStartup&) {
                     g_languageAtPipeClose = designertest::IniValue(ini, "Language", "CountryDLL");
                   }});
  auto s = inst.State();
  ASSERT_TRUE(designer::RunStartup(*s, steps));
  ovn::CopyStringW(s->setup.Data().CountryDLL, u"OvnZzz.lng", kSetupShortTextChars);
  designer::RunShutdown(*s);
  EXPECT_EQ(g_languageAtPipeClose, "OvnEng.lng");
  EXPECT_EQ(designertest::IniValue(ini, "Language", "CountryDLL"), "OvnZzz.lng");
}

TEST(PostStart, ARemoteStartHidesTheWindow) {
  testsupport::RuntimeFolder runtime;
  Installation inst;
  auto s = inst.State(u"-Z");
  ASSERT_TRUE(designer::RunStartup(*s));
  designer::FinishStartup(*s);
  EXPECT_TRUE(s->hideWindow);
  EXPECT_TRUE(s->started);
}

}  // namespace
