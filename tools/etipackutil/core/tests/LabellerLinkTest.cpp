// The panel's exchange with the labeller model through the real driver's port functions.
#include <gtest/gtest.h>

#include "tools/etipackutil/core/tests/LabellerOnLine.h"

namespace {

using etipack::LabellerLink;
using etipack::LinkTimings;
using etipack::Readiness;
namespace ctl = etipack::ctl;

// Counts the reads the link makes, to tell a wait that ended at its first empty read.
class CountingPort : public etipack::PanelPort {
 public:
  explicit CountingPort(etipack::PanelPort& inner) : inner_(inner) {}
  int Read(char* buffer, int size) override {
    ++reads;
    return inner_.Read(buffer, size);
  }
  bool Write(std::string_view bytes) override { return inner_.Write(bytes); }
  int reads = 0;

 private:
  etipack::PanelPort& inner_;
};

using EtipackLink = LabellerOnLine;

TEST_F(EtipackLink, TheReadinessCheckAnswersWhatTheLabellerSends) {
  struct Case {
    const char* name;
    std::deque<char> enqAnswers;  // the wake-up ENQ's answer first
    testsupport::LabellerModel::State state;
    Readiness result;
    int fsEchoes;
    bool stxSent;
  };
  using S = testsupport::LabellerModel::State;
  const Case cases[] = {
      {"ready", {}, S::kReady, Readiness::kReady, 0, false},
      {"FS is echoed and ENQ sent again", {ctl::kAck, ctl::kFs}, S::kReady, Readiness::kReady, 1, false},
      {"an unknown byte is answered with ENQ", {ctl::kAck, 'x'}, S::kReady, Readiness::kReady, 0, false},
      {"printing", {}, S::kPrinting, Readiness::kBusy, 0, true},
      {"paused", {}, S::kPaused, Readiness::kBusy, 0, true},
      {"waiting for its signal", {}, S::kWaitingSignal, Readiness::kWaiting, 0, true},
      {"EM", {ctl::kAck, ctl::kEm}, S::kReady, Readiness::kRefused, 0, true},
      {"W", {ctl::kAck, 'W'}, S::kReady, Readiness::kWord, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer.Change([&](testsupport::LabellerModel& m) {
      m = testsupport::LabellerModel();
      m.enqAnswers = c.enqAnswers;
      m.state = c.state;
    });
    (void)peer.Received();
    LabellerLink link(*port, LinkTimings{});
    EXPECT_EQ(link.CheckPrinterReady(), c.result);
    EXPECT_FALSE(link.Silent());
    // once this is answered, the labeller has read all that went before
    ASSERT_TRUE(link.ExchangeCommand("?n", 6, 3000));
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_EQ(m.fsEchoes, c.fsEchoes);
    // the wake-up, the one after >R4, and one more for each FS or unknown byte
    EXPECT_EQ(m.enqs, 2 + (c.name[0] == 'F' || c.name[0] == 'a' ? 1 : 0));
    ASSERT_FALSE(m.lines.empty());
    EXPECT_EQ(m.lines.front(), ">R4");
    // STX ends every check but a ready one; the labeller counts it as a stray byte
    EXPECT_EQ(std::count(m.refusals.begin(), m.refusals.end(), "stray byte 2"), c.stxSent ? 1 : 0);
  }
}

TEST_F(EtipackLink, ALabellerThatNeverAnswersIsSilentAndNotOnline) {
  peer.Change([](testsupport::LabellerModel& m) { m.answers = false; });
  LinkTimings t;
  t.responseTimeout = 300;
  LabellerLink link(*port, t);
  EXPECT_FALSE(link.PreparePrinter());
  EXPECT_TRUE(link.Silent());
}

TEST_F(EtipackLink, ALabellerThatKeepsAnsweringFsEndsAtTheOverallDeadline) {
  peer.Change([](testsupport::LabellerModel& m) {
    m.enqAnswers = {ctl::kAck};
    m.fsForever = true;
  });
  LinkTimings t;
  t.responseTimeout = 300;
  LabellerLink link(*port, t);
  EXPECT_EQ(link.CheckPrinterReady(), Readiness::kOffline);
  EXPECT_GT(peer.Model().fsEchoes, 0);
}

TEST_F(EtipackLink, TheTriesOfAnExchange) {
  struct Case {
    unsigned retry;
    std::size_t sent;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.retry);
    peer.Change([](testsupport::LabellerModel& m) {
      m.lines.clear();
      m.cannedAnswers["?X"] = "12\r";  // never the six characters asked for
    });
    LinkTimings t;
    t.retry = c.retry;
    LabellerLink link(*port, t);
    EXPECT_FALSE(link.ExchangeCommand("?X", 6, 3000));
    EXPECT_EQ(Lines().size(), c.sent);
  }
  peer.Change([](testsupport::LabellerModel& m) { m.cannedAnswers["?X"] = "123456\r"; });
  LabellerLink link(*port, LinkTimings{});
  EXPECT_EQ(link.ExchangeCommand("?X", 6, 3000), "123456");
}

TEST_F(EtipackLink, AZeroTimeOutEndsAtTheFirstEmptyRead) {
  peer.Change([](testsupport::LabellerModel& m) { m.answers = false; });
  CountingPort counting(*port);
  LabellerLink link(counting, LinkTimings{});
  EXPECT_FALSE(link.ReadAnswerLine(0));
  EXPECT_EQ(counting.reads, 1);
}

TEST_F(EtipackLink, CancelInTheWaitWindowClosesItAndFailsTheExchange) {
  peer.Change([](testsupport::LabellerModel& m) { m.answers = false; });
  int opened = 0, closed = 0;
  LabellerLink* self = nullptr;
  LabellerLink link(*port, LinkTimings{}, {[&] {
                                             ++opened;
                                             // the window's Cancel, as soon as it shows
                                             QTimer::singleShot(0, [&] { self->Cancel(); });
                                           },
                                           [&] { ++closed; }});
  self = &link;
  EXPECT_FALSE(link.ExchangeCommand("?M", 6, 60000));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(EtipackLink, AFailedWriteIsALinkError) {
  LabellerLink link(*port, LinkTimings{});
  ASSERT_TRUE(link.SendCommand("?M"));
  EXPECT_FALSE(link.LinkError());
  port->SetCloseWait(0);
  port->Close();
  EXPECT_FALSE(link.SendCommand("?M"));
  EXPECT_TRUE(link.LinkError());
  EXPECT_FALSE(link.ExchangeCommand("?M", 6, 1000));
}

}  // namespace
