// The line protocol against the tests' labeller on a pseudo-terminal: the ready handshake
// on ENQ for each answer the labeller may give, the alarm registers and the model query.
#include <gtest/gtest.h>

#include <thread>

#include "PrinterDrivers/drvrs485/Rs485Line.h"
#include "PrinterDrivers/drvrs485/Rs485Models.h"
#include "platform/serial/SerialPort.h"
#include "testsupport/TempFolder.h"
#include "testsupport/etipack/LabellerLinePeer.h"

namespace {

using rs485::HandshakeMode;
using rs485::Ready;

constexpr unsigned k9600n81 = 7 * 32 + 3;

class Rs485Line : public testing::Test {
 protected:
  void SetUp() override {
    com = ComPortCreate(512, 1024);
    ASSERT_NE(com, nullptr);
    ASSERT_EQ(OpenComPort(com, peer.TerminalPath().c_str(), k9600n81, 0), 0);
    link.write = [this](std::string_view b) { return ComPortWrite(com, b.data(), int(b.size())) == int(b.size()); };
    link.read = [this](char* buffer, int size) { return std::max(0, ComPortRead(com, buffer, size)); };
    link.wait = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    link.abort = &abort;
    link.ownSerial = true;
  }
  void TearDown() override { ComPortClose(com); }

  testsupport::LabellerLinePeer peer;
  ComPort* com = nullptr;
  volatile int abort = 0;
  rs485::LineLink link;
};

TEST_F(Rs485Line, TheHandshakeReadsEachAnswer) {
  struct Case {
    std::string answers;
    Ready ready;
    int enqs, fsEchoes;
  } cases[] = {
      {"\x06", Ready::kReady, 1, 0},  {"\x02", Ready::kPrinting, 1, 0},      {"\x15", Ready::kPrinting, 1, 0},
      {"\x1d", Ready::kPaused, 1, 0}, {"\x16", Ready::kWaitingSignal, 1, 0}, {"\x19", Ready::kAlarmEm, 1, 0},
      {"W", Ready::kAlarmW, 1, 0},    {"\x1c\x06", Ready::kReady, 2, 1},     {"\x1a\x1a\x06", Ready::kReady, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    peer.Change([&](testsupport::LabellerModel& m) {
      m = testsupport::LabellerModel();
      m.enqAnswers.assign(c.answers.begin(), c.answers.end());
    });
    rs485::HandshakeState state;
    state.firstOfJob = true;
    EXPECT_EQ(rs485::Handshake(link, HandshakeMode::kShort, state), c.ready);
    // ">R4" opens the job's first check, then ENQ until an answer ends it
    const testsupport::LabellerModel m = peer.Model();
    ASSERT_FALSE(m.lines.empty());
    EXPECT_EQ(m.lines.front(), ">R4");
    EXPECT_EQ(m.enqs, c.enqs);
    EXPECT_EQ(m.fsEchoes, c.fsEchoes);
    EXPECT_FALSE(state.linkDead);
  }
}

TEST_F(Rs485Line, SilenceMarksTheLinkDeadAndEndlessSubEndsAtTheDeadline) {
  peer.Change([](testsupport::LabellerModel& m) { m.answers = false; });
  rs485::HandshakeState state;
  EXPECT_EQ(rs485::Handshake(link, HandshakeMode::kShort, state), Ready::kNoAnswer);
  EXPECT_TRUE(state.linkDead);
  // later checks of the job answer at once, without asking the line
  const int enqs = peer.Model().enqs;
  EXPECT_EQ(rs485::Handshake(link, HandshakeMode::kShort, state), Ready::kNoAnswer);
  EXPECT_EQ(peer.Model().enqs, enqs);

  peer.Change([](testsupport::LabellerModel& m) {
    m = testsupport::LabellerModel();
    m.subForever = true;
  });
  rs485::HandshakeState again;
  EXPECT_EQ(rs485::Handshake(link, HandshakeMode::kShort, again), Ready::kNoAnswer);
  EXPECT_FALSE(again.linkDead);
  EXPECT_GT(peer.Model().enqs, 1);
}

TEST_F(Rs485Line, TheUsersCancelEndsTheHandshake) {
  peer.Change([](testsupport::LabellerModel& m) { m.subForever = true; });
  rs485::HandshakeState state;
  int calls = 0;
  link.wait = [&](unsigned ms) {
    if (++calls == 3) abort = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  EXPECT_EQ(rs485::Handshake(link, HandshakeMode::kJob, state), Ready::kNoAnswer);
  EXPECT_FALSE(state.linkDead);
}

TEST_F(Rs485Line, AlarmsShowTheirTextNumberAndAreReset) {
  struct Case {
    int reg;
    const char* flags;
    int text;
    std::string reset;
  } cases[] = {{2, "1000", 533, ">a021000"},
               {3, "1000", 543, ">a031000"},
               {0, "0001", 510, ">a000001"},
               {1, "0110", 521, ">a010010"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    peer.Change([&](testsupport::LabellerModel& m) {
      m = testsupport::LabellerModel();
      m.alarms[c.reg] = c.flags;
    });
    std::vector<int> shown;
    EXPECT_TRUE(rs485::AlarmCheck(link, [&](int number) {
      shown.push_back(number);
      return true;
    }));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), c.text);
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_NE(std::find(m.lines.begin(), m.lines.end(), c.reset), m.lines.end());
    for (const std::string& r : m.alarms) EXPECT_EQ(r, "0000");
  }
  // No ends the check
  peer.Change([](testsupport::LabellerModel& m) { m.alarms[2] = "1000"; });
  EXPECT_FALSE(rs485::AlarmCheck(link, [](int) { return false; }));
}

TEST_F(Rs485Line, TheModelQueryFindsItsRow) {
  Rs485ResetModels();
  const std::optional<rs485::ModelAnswer> f = rs485::QueryModel(link);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->width, 832);
  EXPECT_EQ(f->dotsPer10mm, 80);
  EXPECT_EQ(Rs485FindModel(f->width, f->dotsPer10mm), 'F');

  peer.Change([](testsupport::LabellerModel& m) { m.pitchMicrometres = 118; });
  const std::optional<rs485::ModelAnswer> other = rs485::QueryModel(link);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->dotsPer10mm, 85);
  EXPECT_EQ(Rs485FindModel(other->width, other->dotsPer10mm), 0);

  // a model the set-up folder adds is found as the table's own
  testsupport::TempFolder folder;
  folder.Write("DRVRS485.INI", "[EXTRAHEAD-K]\nxMax=640\nMaxLength=300\nnoDotsPr10MM=118\n");
  Rs485ReadModelIni(folder.path());
  peer.Change([](testsupport::LabellerModel& m) {
    m.headDots = 640;
    m.pitchMicrometres = 85;
  });
  const std::optional<rs485::ModelAnswer> k = rs485::QueryModel(link);
  ASSERT_TRUE(k);
  EXPECT_EQ(Rs485FindModel(k->width, k->dotsPer10mm), 'K');
  Rs485ResetModels();
}

TEST(Rs485LineSimulated, CannedRepliesMakeModelF) {
  rs485::LineLink link;
  std::string sent;
  link.write = [&](std::string_view b) {
    sent += b;
    return true;
  };
  link.read = [](char*, int) { return 0; };
  link.wait = [](unsigned) {};
  link.simulate = true;
  rs485::HandshakeState state;
  state.firstOfJob = true;
  EXPECT_EQ(rs485::Handshake(link, HandshakeMode::kJob, state), Ready::kReady);
  const std::optional<rs485::ModelAnswer> m = rs485::QueryModel(link);
  ASSERT_TRUE(m);
  EXPECT_EQ(Rs485FindModel(m->width, m->dotsPer10mm), 'F');
  EXPECT_EQ(m->lengthMm, 359);
}

}  // namespace
