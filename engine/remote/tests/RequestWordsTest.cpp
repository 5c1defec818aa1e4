// The request interpreter: the request word, the status words, the reply conventions and
// the view and host requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>

#include "engine/core/workspace/EngineLocks.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExtProgSimulateData.h"
#include "engine/remote/tests/RequestTest.h"

namespace {

using remotetest::RemoteFixture;
using remotetest::Request;

TEST(RequestWords, StatusWordsCountOnlyAsTheWholeRequestInCapitals) {
  RemoteFixture f;
  auto r = Request(f.ep, "PRNSTAT", "before");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "READY");
  EXPECT_EQ(f.workspace.statusPolled.load(), 1);
  f.label->Data().printing = 1;
  EXPECT_EQ(Request(f.ep, "ADBPSTAT").reply, "BUSY");
  for (const char* text : {"prnstat", "PRNSTAT now", " PRNSTAT", "adbpstat"}) {
    r = Request(f.ep, text, "before");
    EXPECT_EQ(r.result, 0) << text;
    EXPECT_EQ(r.reply, "before") << text;
  }
}

// A session whose labels are its own is told its print state while another thread works
// under the engine lock; its other requests wait for the lock as before.
TEST(RequestWords, OwnStatusIsAnsweredWhileAnotherHoldsTheEngineLock) {
  using namespace std::chrono_literals;
  RemoteFixture f;
  f.ep.SetLabelsOwnedAlone(true);
  std::latch held(1);
  std::atomic<bool> letGo{false};
  std::thread holder([&] {
    EngineLockHeld lock;
    held.count_down();
    while (!letGo.load()) std::this_thread::sleep_for(1ms);
  });
  held.wait();
  const struct {
    const char* word;
    const char* reply;
  } cases[] = {{"PRNSTAT", "READY"}, {"ADBPSTAT", "READY"}, {"CHECKIDLE", "1"}, {"ISCANCELLED", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    auto answer = std::async(std::launch::async, [&f, word = c.word] { return Request(f.ep, word); });
    const bool answered = answer.wait_for(60s) == std::future_status::ready;
    if (!answered) letGo = true;  // the request then ends, and the test with it
    EXPECT_TRUE(answered) << "the status waited for the engine lock";
    const auto r = answer.get();
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.reply, c.reply);
  }
  auto count = std::async(std::launch::async, [&f] { return Request(f.ep, "GETPRINTCOUNT"); });
  letGo = true;
  EXPECT_EQ(count.get().reply, "0");
  holder.join();
}

TEST(RequestWords, AnUnknownWordLeavesTheReplyAndAnswersZero) {
  RemoteFixture f;
  for (const std::string& text : std::vector<std::string>{"NOSUCHWORD 1 2", "", "POKE NAME x", std::string(300, 'A')}) {
    auto r = Request(f.ep, text, "kept");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.reply, "kept");
    EXPECT_FALSE(r.hasBlock);
  }
  // the first word is upper-cased; a quoted first word is read as a token
  EXPECT_EQ(Request(f.ep, "checkidle").reply, "1");
  EXPECT_EQ(Request(f.ep, "\"CHECK\\x49DLE\"").reply, "1");
}

TEST(RequestWords, ViewRequestsKeepTheirStateInTheLabelsData) {
  RemoteFixture f;
  EXPECT_EQ(Request(f.ep, "SETDOUBLESIDEDVIEW 2").reply, "1");
  EXPECT_EQ(f.label->Data().remote.doubleSidedView, 2);
  for (const char* bad : {"SETDOUBLESIDEDVIEW 3", "SETDOUBLESIDEDVIEW", "SETDOUBLESIDEDVIEW x"}) {
    EXPECT_EQ(Request(f.ep, bad).reply, "0") << bad;
    EXPECT_EQ(f.label->Data().remote.doubleSidedView, 2) << bad;
  }
  f.label->Extra().viewRotation = 3;
  EXPECT_EQ(Request(f.ep, "GETVIEWROTATION").reply, "270");
  EXPECT_EQ(Request(f.ep, "NODBERRORMSG 5").reply, "1");
  EXPECT_EQ(f.label->Data().remote.noDbErrorMessage, 1);
  f.label->Data().remote.printCancelled = 1;
  EXPECT_EQ(Request(f.ep, "ISCANCELLED").reply, "1");
  f.workspace.printedLabels = 12;
  EXPECT_EQ(Request(f.ep, "GETPRINTCOUNT").reply, "12");
  EXPECT_EQ(Request(f.ep, "RESETERRORS").reply, "0");
  EXPECT_EQ(f.workspace.printedLabels, 0);
  EXPECT_EQ(f.label->Data().remote.printCancelled, 0);
  EXPECT_EQ(Request(f.ep, "ISLABCHANGED").reply, "0");
  f.label->SetLabelModified(1);
  EXPECT_EQ(Request(f.ep, "ISLABCHANGED").reply, "1");
  EXPECT_EQ(Request(f.ep, "GETOVVERSION").reply, "70001151");
  f.setup.Data().AllowPrintToDiffPrinters = 1;
  EXPECT_EQ(Request(f.ep, "GETCHECKTODIFFPRN").reply, "1");
}

TEST(RequestWords, PaintHeldTwiceIsReleasedWithOneRepaint) {
  RemoteFixture f;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Request(f.ep, "ALLOWLABELPAINT 0").reply, "1");
  EXPECT_EQ(f.label->Data().remote.paintLock, 2);
  f.guiHost.Clear();
  Request(f.ep, "ALLOWLABELPAINT 1");
  EXPECT_EQ(f.GuiCount(guiif::kRedrawLabelView), 0);
  Request(f.ep, "ALLOWLABELPAINT 1");
  EXPECT_EQ(f.GuiCount(guiif::kRedrawLabelView), 1);
  Request(f.ep, "ALLOWLABELPAINT 1");  // nothing held: nothing more
  EXPECT_EQ(f.GuiCount(guiif::kRedrawLabelView), 1);
  EXPECT_EQ(f.label->Data().remote.paintLock, 0);
}

TEST(RequestWords, WithoutALabelTheInterfacesOwnDataAnswers) {
  RemoteFixture f;
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "CHECKIDLE").reply, "1");
  EXPECT_EQ(Request(f.ep, "SETDOUBLESIDEDVIEW 1").reply, "1");
  EXPECT_EQ(f.ep.OwnData().remote.doubleSidedView, 1);
  EXPECT_EQ(f.label->Data().remote.doubleSidedView, 0);
  EXPECT_EQ(Request(f.ep, "REFRESH").result, 0);
  EXPECT_EQ(Request(f.ep, "ISLABCHANGED").reply, "0");
  EXPECT_EQ(Request(f.ep, "EXPANDDATE plain <<dYY>>").reply, "plain <<dYY>>");
}

TEST(RequestWords, ShowHideAsksTheHostAndNeedsANumber) {
  RemoteFixture f;
  f.appHost.OnCall([](int code, tagHOSTBLOCK*, HostWord* answer) {
    if (code != appif::kMainWindowState) return false;
    *answer = 1;
    return true;
  });
  auto r = Request(f.ep, "SHOWHIDE 0");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "1");
  EXPECT_EQ(f.AppCount(appif::kShowMainWindow), 2);
  r = Request(f.ep, "SHOWHIDE x");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.reply, "1");
}

TEST(RequestWords, ClientNameComesFromTheReplyBuffer) {
  RemoteFixture f;
  std::string seen = "unset";
  f.appHost.OnCall([&seen](int code, tagHOSTBLOCK* block, HostWord* answer) {
    if (code != appif::kSetClientName) return false;
    seen = reinterpret_cast<const char*>(block->w[0]);
    *answer = 1;
    return true;
  });
  EXPECT_EQ(Request(f.ep, "SETCLIENTNAME", "Packing line 2").reply, "1");
  EXPECT_EQ(seen, "Packing line 2");
}

TEST(RequestWords, SimulatedFieldNamesOnlyWhileTheSimulatorIsOn) {
  RemoteFixture f;
  CExtProgSimulateData list;
  list.Fld_AddNewField(CExtProgSimulateData::Fld_CreateNewVariable(u"Batch", u"A17"));
  list.Fld_AddNewField(CExtProgSimulateData::Fld_CreateNewVariable(u"Best before", u"2027-01-31"));
  EXPECT_EQ(Request(f.ep, "GETDBPREDEFINED", "kept").reply, "");
  f.ep.Conversations().SetSimulatedFields(&list);
  EXPECT_EQ(Request(f.ep, "GETDBPREDEFINED", "kept").reply, "");
  f.setup.Data().EnableExternalProgSimulator = 1;
  auto r = Request(f.ep, "GETDBPREDEFINED");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.reply, "Batch|Best before");
  f.ep.Conversations().SetSimulatedFields(nullptr);
}

}  // namespace

TEST(RequestWords, MenuCommandsReachTheHostOnlyFromItsList) {
  RemoteFixture f;
  std::vector<HostWord> handed;
  f.appHost.OnCall([&handed](int code, tagHOSTBLOCK* block, HostWord* answer) {
    if (code != appif::kMenuCommand) return false;
    handed.push_back(block->w[0]);
    *answer = 1;
    return true;
  });
  struct Case {
    const char* request;
    int result;
  } cases[] = {
      {"MENUCMD 92", 1},    {"MENUCMD 32772", 1}, {"MENUCMD 101", 1},   {"MENUCMD 116", 1},   {"MENUCMD 250", 1},
      {"menucmd 105", 1},   {"MENUCMD 94", 0},    {"MENUCMD 117", 0},   {"MENUCMD 127", 0},   {"MENUCMD 23046", 0},
      {"MENUCMD -92", 0},   {"MENUCMD", 0},       {"MENUCMD 9x", 0},    {"MENUCMD 251", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const auto r = Request(f.ep, c.request, "kept");
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.reply, "kept");
  }
  EXPECT_EQ(handed, (std::vector<HostWord>{92, 32772, 101, 116, 250, 105}));
  // a host that does not take it: refused
  f.appHost.OnCall([](int, tagHOSTBLOCK*, HostWord*) { return false; });
  EXPECT_EQ(Request(f.ep, "MENUCMD 92").result, 0);
}
