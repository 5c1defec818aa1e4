// Every word of the vocabulary sent to the print server program in the orders a client may
// choose: twice in a row on one connection, after QUIT, with the connection dropped before
// the answer, and on two connections interleaved. The server (built with the sanitizers)
// must answer each, serve a fresh client afterwards and stop with status 0: no crash, no
// memory fault, no leak.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "engine/remote/CommandTable.h"
#include "printserver/tests/FramedClient.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;

// Arguments that reach the word's work rather than its first refusal; the others get
// arguments made from their grammar.
std::string Arguments(const CommandEntry& e, const std::filesystem::path& tmp) {
  static const std::map<std::string, std::string> kChosen{
      {"CREATELABEL", "order.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"},
      {"MAKEFULLLABEL", "full.lblu \"\" 0 PRINTERNUMBER=0"},
      {"STRINGSETLABELPROPS", "order.lblu "},
      {"LABEL", "order.lblu"},
      {"LABELF", "order.lblu"},
      {"SAVELABELWAIT", "0 order.lblu"},
      {"SAVE", "0 order.lblu"},
      {"DELETELABEL", "gone.lblu"},
      {"RENAMELABEL", "order.lblu renamed.lblu"},
      {"ADDNEWFIELD", "1 10 20 300 80 U 1 Hello"},
      {"PRINT", "2"},
      {"POKE", "T World"},
      {"EXSCREEN2DIB", "120 80 0"},
      {"GETLABELOBJECT", "T 120 80 0"},
      {"SETLANGUAGE", "Eng"},
  };
  const std::string word = e.word;
  if (word == "PRN_OPENOUTPUTDEVICE") return (tmp / "device.out").string();
  if (auto it = kChosen.find(word); it != kChosen.end()) return it->second;
  std::string args;
  std::string grammar = e.grammar ? e.grammar : "";
  std::size_t at = 0;
  while (at < grammar.size()) {
    std::size_t end = grammar.find(' ', at);
    if (end == std::string::npos) end = grammar.size();
    std::string token = grammar.substr(at, end - at);
    at = end + 1;
    if (token.empty() || token == "..." || token == "|") continue;
    const bool name = token.find("name") != std::string::npos || token.find("field") != std::string::npos;
    args += (args.empty() ? "" : " ") + std::string(name ? "T" : "1");
  }
  return args;
}

// Sends one word: true when it was answered (or, with `drop`, when it went out).
bool SendWord(FramedClient& c, const CommandEntry& e, const std::filesystem::path& tmp, bool drop = false) {
  const std::string args = Arguments(e, tmp);
  const std::string text = std::string(e.word) + (args.empty() ? "" : " " + args);
  const char channel = e.kind == CommandKind::kRequest ? '1' : '0';
  if (!c.Send(channel, text)) return false;
  return drop || c.Answer().has_value();
}

// A connection with a label of one field, as most words expect.
void PrepareLabel(FramedClient& c) {
  ASSERT_TRUE(c.Connected());
  ASSERT_EQ(c.Request("CREATELABEL order.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
  ASSERT_NE(c.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Hello"), "-1");
  ASSERT_EQ(c.Request("GETNOFIELDS"), "1");
}

struct OrderServer {
  OrderServer() {
    process = inst.PrintServer();
    while (auto line = process->ReadLine(std::chrono::seconds(60)))
      if (line->rfind("OvnPrintServer: running", 0) == 0) return;
    ADD_FAILURE() << "the print server did not start";
  }
  // A fresh client is served, then the server stops cleanly.
  void ServesAndStops() {
    {
      FramedClient fresh(inst.port);
      EXPECT_EQ(fresh.Request("GETLABELDIR"), (inst.DataHome() / "orvane").string());
      EXPECT_EQ(fresh.Execute("NOSAME 2"), "1");
    }
    ASSERT_TRUE(process->Signal(SIGTERM));
    EXPECT_EQ(process->Wait(std::chrono::seconds(60)), 0);
  }
  Installation inst;
  std::unique_ptr<testsupport::ChildProcess> process;
};

}  // namespace

TEST(RequestOrder, EveryWordTwiceAfterQuitAndDropped) {
  OrderServer s;
  const std::filesystem::path tmp = s.inst.tmp.path();
  for (const CommandEntry& e : CommandVocabulary()) {
    SCOPED_TRACE(e.word);
    FramedClient c(s.inst.port);
    PrepareLabel(c);
    EXPECT_TRUE(SendWord(c, e, tmp));
    EXPECT_TRUE(SendWord(c, e, tmp));
    EXPECT_EQ(c.Execute("QUIT"), "1");
    EXPECT_TRUE(SendWord(c, e, tmp));
    EXPECT_TRUE(SendWord(c, e, tmp, true));
    c.Close();
  }
  s.ServesAndStops();
}

TEST(RequestOrder, TwoConnectionsInterleaved) {
  OrderServer s;
  const std::filesystem::path tmp = s.inst.tmp.path();
  for (const CommandEntry& e : CommandVocabulary()) {
    SCOPED_TRACE(e.word);
    FramedClient a(s.inst.port), b(s.inst.port);
    PrepareLabel(a);
    PrepareLabel(b);
    EXPECT_TRUE(SendWord(a, e, tmp));
    EXPECT_TRUE(SendWord(b, e, tmp));
    EXPECT_TRUE(SendWord(a, e, tmp));
    EXPECT_EQ(a.Execute("QUIT"), "1");
    EXPECT_TRUE(SendWord(b, e, tmp));
    EXPECT_TRUE(SendWord(a, e, tmp));
    EXPECT_EQ(b.Execute("QUIT"), "1");
    EXPECT_TRUE(SendWord(b, e, tmp, true));
    EXPECT_TRUE(SendWord(a, e, tmp, true));
    a.Close();
    b.Close();
  }
  s.ServesAndStops();
}
