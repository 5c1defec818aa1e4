// The service credential as the administrator sets it with OvnServiceCredential (run as a
// child process) and as the service panels check it; the lock-out is seen from a second
// process of this test program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/secret/Credential.h"
#include "platform/trace/Clock.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace servicecredtest {

namespace fs = std::filesystem;
using plat::GateAnswer;
using plat::ServiceGate;

constexpr char kGateVariable[] = "OVN_TEST_SERVICE_GATE";

// Runs the command with `input` on its standard input; its exit status.
int SetWithCommand(const std::string& args, const std::string& input, const std::string& env = "") {
  int status = -1;
  testsupport::RunCommand("printf '%s\\n' " + testsupport::ShellQuote(input) + " | " + env + " " +
                              testsupport::ShellQuote((fs::path(testsupport::BinDir()) / plat::kServiceCredentialCommand).string()) +
                              " " + args + " 2>/dev/null",
                          &status);
  return status;
}

// The answer a fresh process of this program gets for `typed`.
GateAnswer AnswerInAnotherProcess(const fs::path& file, const std::string& typed) {
  ::setenv(kGateVariable, file.c_str(), 1);
  testsupport::ChildProcess child({fs::read_symlink("/proc/self/exe").string(),
                                   "--gtest_filter=ServiceCredential.OtherProcess_ChildSide"});
  ::unsetenv(kGateVariable);
  EXPECT_TRUE(child.Started());
  child.WriteLine(typed);
  child.CloseInput();
  auto line = child.ReadUntil("ANSWER ");
  child.Wait();
  if (!line) {
    ADD_FAILURE() << "the other process gave no answer";
    return GateAnswer::kRefused;
  }
  return static_cast<GateAnswer>(std::atoi(line->c_str() + 7));
}

TEST(ServiceCredential, OtherProcess_ChildSide) {
  const char* file = std::getenv(kGateVariable);
  if (!file) return;  // only as the child of the lock-out test
  std::string typed;
  std::getline(std::cin, typed);
  std::printf("ANSWER %d\n", static_cast<int>(ServiceGate(file).Check(typed)));
  std::fflush(stdout);
}

TEST(ServiceCredential, HashesAreSaltedAndHoldNoClearText) {
  const std::string a = plat::HashCredential("TOPSECRET9"), b = plat::HashCredential("TOPSECRET9");
  ASSERT_TRUE(plat::IsCredentialHash(a)) << a;
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find("TOPSECRET9"), std::string::npos);
  EXPECT_TRUE(plat::VerifyCredential(a, "TOPSECRET9"));
  EXPECT_TRUE(plat::VerifyCredential(b, "TOPSECRET9"));
  EXPECT_FALSE(plat::VerifyCredential(a, "TOPSECRET"));
  EXPECT_FALSE(plat::VerifyCredential(a, ""));
  EXPECT_FALSE(plat::VerifyCredential("", "TOPSECRET9"));
  EXPECT_EQ(plat::HashCredential(""), "");
}

TEST(ServiceCredential, TheCommandSetsACredentialCheckedUpperCasedAndTrimmed) {
  testsupport::TempFolder dir;
  const fs::path file = dir / "service-credential";
  ASSERT_EQ(SetWithCommand("--file " + file.string(), "Wartung 42"), 0);
  const std::string stored = testsupport::ReadAll(file);
  for (const char* clear : {"Wartung 42", "WARTUNG 42", "Wartung", "WARTUNG"})
    EXPECT_EQ(stored.find(clear), std::string::npos) << clear << " in " << stored;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ServiceGate gate(file);
  EXPECT_TRUE(gate.IsSet());
  struct Case {
    const char* typed;
    GateAnswer answer;
  } cases[] = {
      {"WARTUNG 42", GateAnswer::kAccepted}, {"wartung 42   ", GateAnswer::kAccepted},
      {"Wartung 42\t", GateAnswer::kAccepted}, {" WARTUNG 42", GateAnswer::kRefused},
      {"WARTUNG 4", GateAnswer::kRefused},     {"WARTUNG42", GateAnswer::kRefused},
      {"", GateAnswer::kRefused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gate.Check(c.typed), c.answer) << '"' << c.typed << '"';
    gate.Check("WARTUNG 42");  // right answers clear the count between the cases
  }

  // set again: the old credential opens nothing
  ASSERT_EQ(SetWithCommand("--file " + file.string(), "neu"), 0);
  EXPECT_EQ(gate.Check("WARTUNG 42"), GateAnswer::kRefused);
  EXPECT_EQ(gate.Check("NEU"), GateAnswer::kAccepted);
}

TEST(ServiceCredential, WithoutACredentialTheGateSaysSoAndTheCommandSetsNoEmptyOne) {
  testsupport::TempFolder dir;
  const fs::path file = dir / "none";
  EXPECT_FALSE(ServiceGate(file).IsSet());
  EXPECT_EQ(ServiceGate(file).Check("ANYTHING"), GateAnswer::kNotSet);
  EXPECT_NE(SetWithCommand("--file " + file.string(), "   "), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_NE(SetWithCommand("--file", "X"), 0);
  // a file that is no gate's is not taken for one
  testsupport::TempFolder other;
  const fs::path junk = other.Write("junk", "hash plain-text\n");
  EXPECT_EQ(ServiceGate(junk).Check("PLAIN-TEXT"), GateAnswer::kNotSet);
}

TEST(ServiceCredential, TheCommandUsesThePrivateSecretFolderByDefault) {
  testsupport::TempFolder home;
  ASSERT_EQ(SetWithCommand("", "Standard", "XDG_CONFIG_HOME=" + testsupport::ShellQuote(home.path().string())), 0);
  const fs::path file = home / "orvane/secrets/service-credential";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(ServiceGate(file).Check("standard"), GateAnswer::kAccepted);
}

TEST(ServiceCredential, FiveWrongTriesShutTheGateForEveryProcessUntilTheLockOutEnds) {
  testsupport::TempFolder dir;
  const fs::path file = dir / "service-credential";
  ASSERT_EQ(SetWithCommand("--file " + file.string(), "RIGHT"), 0);
  const auto start = plat::Now();
  auto now = start;
  plat::ScopedClock clock([&] { return now; });
  ServiceGate gate(file);

  // wrong tries counted across processes: four here, the fifth in another process
  for (int i = 0; i < plat::kServiceTries - 1; ++i) EXPECT_EQ(gate.Check("WRONG"), GateAnswer::kRefused) << i;
  EXPECT_EQ(AnswerInAnotherProcess(file, "WRONG"), GateAnswer::kLockedOut);
  // shut here and in a fresh process, also for the right credential
  EXPECT_EQ(gate.Check("RIGHT"), GateAnswer::kLockedOut);
  EXPECT_EQ(ServiceGate(file).Check("RIGHT"), GateAnswer::kLockedOut);
  EXPECT_EQ(AnswerInAnotherProcess(file, "RIGHT"), GateAnswer::kLockedOut);
  // the other process shut it by its own clock, at most the time it took after `start`
  const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() - start);
  const std::chrono::seconds shut = gate.ShutFor();
  EXPECT_GE(shut, plat::kServiceLockOut - std::chrono::seconds(1));
  EXPECT_LE(shut, plat::kServiceLockOut + took + std::chrono::seconds(1));

  now = start + shut - std::chrono::seconds(1);
  EXPECT_EQ(gate.Check("RIGHT"), GateAnswer::kLockedOut);
  now = start + shut + std::chrono::seconds(1);
  EXPECT_EQ(gate.ShutFor().count(), 0);
  EXPECT_EQ(gate.Check("RIGHT"), GateAnswer::kAccepted);
}

TEST(ServiceCredential, ARightCredentialClearsTheCountOfWrongTries) {
  testsupport::TempFolder dir;
  const fs::path file = dir / "service-credential";
  ASSERT_EQ(SetWithCommand("--file " + file.string(), "RIGHT"), 0);
  ServiceGate gate(file);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < plat::kServiceTries - 1; ++i) EXPECT_EQ(gate.Check("WRONG"), GateAnswer::kRefused);
    EXPECT_EQ(gate.Check("RIGHT"), GateAnswer::kAccepted) << round;
  }
  // setting the credential again opens a shut gate
  for (int i = 0; i < plat::kServiceTries; ++i) gate.Check("WRONG");
  ASSERT_EQ(gate.Check("RIGHT"), GateAnswer::kLockedOut);
  ASSERT_EQ(SetWithCommand("--file " + file.string(), "RIGHT"), 0);
  EXPECT_EQ(gate.Check("RIGHT"), GateAnswer::kAccepted);
}

}  // namespace servicecredtest
