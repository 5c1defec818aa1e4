// The coder's replies read off a line where the scripted coder answers each query from its
// state, byte for byte: clock, status, configuration and type, history and password.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderLink.h"
#include "PrinterDrivers/drvcoder/CoderReplies.h"
#include "platform/trace/Trace.h"
#include "testsupport/coder/CoderDevice.h"

namespace {

// A line whose far side is the scripted coder: what the driver writes is scanned for queries
// and the coder's answers wait to be read.
class DeviceLine : public CoderLine {
 public:
  std::size_t Write(const char* bytes, std::size_t count) override {
    for (const auto& q : scanner.Scan(std::string_view(bytes, count)))
      for (char c : testsupport::CoderDeviceAnswer(device, q.query, q.framed)) replies.push_back(c);
    return count;
  }
  int ReadByte(int) override {
    if (replies.empty()) return -1;
    const int b = static_cast<unsigned char>(replies.front());
    replies.pop_front();
    return b;
  }
  bool Bidirectional() const override { return true; }
  bool Open(const std::string&, const std::string&) override { return true; }
  void Close() override {}

  testsupport::CoderDeviceState device;
  testsupport::CoderQueryScanner scanner;
  std::deque<char> replies;
};

class CoderReplies : public testing::Test {
 protected:
  CoderReplies() { link.line = &line; }
  bool Ask(const char* query, int type, bool framed = false) {
    std::string bytes = std::string("\x1B") + query;
    if (framed) bytes = "~0" + std::string(5, '0') + std::to_string(bytes.size()) + bytes;
    line.Write(bytes.data(), bytes.size());
    return ReadCoderReply(link, type, values, [this](std::string_view q) {
      const std::string b = "\x1B" + std::string(q);
      line.Write(b.data(), b.size());
      return true;
    });
  }
  DeviceLine line;
  CoderLink link;
  CoderReplyValues values;
};

TEST_F(CoderReplies, TheClockCarriesItsCentury) {
  struct Case {
    const char* clock;
    CoderClock expected;
  } cases[] = {
      {"14:05:0923/11/49", {2049, 11, 23, 14, 5, 9}},
      {"14:05:0923/11/50", {1950, 11, 23, 14, 5, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    line.device.clock = c.clock;
    ASSERT_TRUE(Ask("ZRT", kCoderReplyClock));
    const CoderClock& k = values.clock;
    EXPECT_EQ((std::vector<int>{k.year, k.month, k.day, k.hour, k.minute, k.second}),
              (std::vector<int>{c.expected.year, c.expected.month, c.expected.day, c.expected.hour, c.expected.minute,
                                c.expected.second}));
  }
}

TEST_F(CoderReplies, StatusOfBothFormsAndTheContinuousTotal) {
  line.device.continuous = true;
  line.device.errorCode = 8;
  ASSERT_TRUE(Ask("ZRS", kCoderReplyStatus));
  EXPECT_EQ(values.printTotal, kCoderContinuousTotal);
  EXPECT_EQ(values.formatName, "BOX       ");
  EXPECT_EQ(values.printNumber, 42);
  EXPECT_EQ(values.ribbonCount, 321);
  EXPECT_EQ(values.errorCode, 8);
  EXPECT_EQ(values.orientation, 2);
  // the long form: four-digit ribbon count, two-digit density, resistance
  line.device.continuous = false;
  line.device.longForm = values.longForm = true;
  ASSERT_TRUE(Ask("ZRS", kCoderReplyStatus, true));
  EXPECT_EQ(values.printTotal, 100);
  EXPECT_EQ(values.resistance, 1234);
  EXPECT_EQ(values.density, 5);
}

TEST_F(CoderReplies, TheStartExchangeLearnsTheFormAndTheType) {
  struct Case {
    const char* name;
    bool longForm, frameReplies, answersType;
    int type;
    bool continuous, extended;
    int userSpeed;
  } cases[] = {
      {"eight bytes: the short form", false, false, true, 1, false, false, 100},
      {"nine bytes: the long form", true, false, true, 1, false, false, 300},
      {"type 5 unframed: continuous motion", false, false, true, 5, true, false, 100},
      {"type 5 framed", false, true, true, 5, true, false, 100},
      {"type 12: extended status", false, false, true, 12, false, true, 100},
      {"no type answered: a plain coder", false, false, false, 0, false, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line.device = {};
    line.device.longForm = c.longForm;
    line.device.frameReplies = c.frameReplies;
    line.device.answersType = c.answersType;
    line.device.printerType = c.type;
    values = {};
    ASSERT_TRUE(Ask("ZRC", kCoderReplyStart));
    EXPECT_EQ(values.longForm, c.longForm);
    EXPECT_EQ(values.printerType, c.type);
    EXPECT_EQ(values.continuousMotion, c.continuous);
    EXPECT_EQ(values.extendedStatus, c.extended);
    EXPECT_EQ(CoderSpeedToUser(values.speed, values.longForm), c.userSpeed);
  }
}

TEST_F(CoderReplies, AModelTypeAsksForTheModelText) {
  line.device.printerType = 21;
  line.device.modelText = "NG8 Plus";
  ASSERT_TRUE(Ask("ZRC", kCoderReplyStart));
  EXPECT_EQ(values.modelText, "NG8 Plus");
  EXPECT_TRUE(values.extendedStatus);
  EXPECT_EQ(line.device.queries, (std::vector<std::string>{"ZRC", "ZRP", "R29"}));
}

TEST_F(CoderReplies, LimitsOfBothFormsAndTheExtendedSwitch) {
  ASSERT_TRUE(Ask("ZRC", kCoderReplyStart));
  ASSERT_TRUE(Ask("ZRE", kCoderReplyLimits));
  EXPECT_EQ(values.densityMax, 16);
  EXPECT_EQ(values.ribbonLength, 600);
  EXPECT_EQ(values.language, 1);
  EXPECT_EQ(values.orientation, 2);
  // an extended coder tells the last value after "R23"
  line.device.longForm = true;
  line.device.printerType = 10;
  line.device.switchValue = 1;
  ASSERT_TRUE(Ask("ZRC", kCoderReplyStart));
  ASSERT_TRUE(Ask("ZRE", kCoderReplyLimits));
  EXPECT_EQ(values.resistanceMax, 1500);
  EXPECT_EQ(values.lowByteValue, 300 & 0xFF);
  EXPECT_EQ(values.orientation, 1);
  EXPECT_EQ(line.device.queries.back(), "R23");
}

TEST_F(CoderReplies, TheHistoryEndsWithTheLastEntry) {
  line.device.history = {{1210, "231149", 7}, {1190, "010150", 12}, {1205, "150349", 3}};
  ASSERT_TRUE(Ask("ZRI", kCoderReplyHistory));
  EXPECT_EQ(values.history,
            "01:  1210   231149    0007\r\n"
            "02:  1190   010150    0012\r\n"
            "03:  1205   150349    0003\r\n");
}

TEST_F(CoderReplies, ThePasswordIsComparedNeverTraced) {
  std::vector<std::string> lines;
  plat::SetTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  line.device.password = "S3CRET";
  const bool read = Ask("ZRB", kCoderReplyPassword);
  plat::SetTraceSink({});
  ASSERT_TRUE(read);
  EXPECT_TRUE(values.PasswordIs("S3CRET"));
  EXPECT_FALSE(values.PasswordIs("S3CRET  "));
  for (const std::string& l : lines) EXPECT_EQ(l.find("S3CRET"), std::string::npos) << l;
  values.ForgetPassword();
  EXPECT_FALSE(values.PasswordIs("S3CRET"));
  EXPECT_EQ(SwapCoderNibbles("\x35\x24\x02\x02"), std::string("SB"));
}

TEST_F(CoderReplies, RepliesThatFail) {
  struct Case {
    const char* name;
    std::string bytes;
    int type;
  } cases[] = {
      {"no ZOK", "\x1BZNO012005", kCoderReplyConfig},
      {"a letter in a number", "\x1BZOK01A005", kCoderReplyConfig},
      {"cut short", "\x1BZOK0120", kCoderReplyConfig},
      {"nothing at all", "", kCoderReplyMaintenance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line.replies.assign(c.bytes.begin(), c.bytes.end());
    EXPECT_FALSE(ReadCoderReply(link, c.type, values, [](std::string_view) { return true; }));
  }
}

TEST(CoderEngineStatus, ErrorStatusesAsTheEngineReadsThem) {
  const int codes[][2] = {{0, 0}, {1, 4}, {2, 8}, {3, 5}, {5, 20}, {8, 21}, {9, 20}, {12, 22}, {18, 20}, {99, 1}};
  for (const auto& c : codes) EXPECT_EQ(CoderEngineStatus(c[0]), c[1]) << c[0];
}

}  // namespace

namespace {

// The engine's answer to request 18: the ports, each ended, an empty one last, and their count.
std::function<int(char*)> EngineAnswering(std::vector<std::string> ports, std::string* asked) {
  return [ports, asked](char* block) {
    for (const char* p = block; *p; p += std::strlen(p) + 1) *asked += std::string(p) + "|";
    std::string out;
    for (const std::string& p : ports) out += p + '\0';
    out += '\0';
    std::memcpy(block, out.data(), out.size());
    return int(ports.size());
  };
}

TEST(CoderConfiguredPorts, EqualPortsCountAsOne) {
  struct Case {
    std::vector<std::string> ports;
    int count;
  } cases[] = {
      {{"COM1", "COM1"}, 1}, {{"COM1", "COM2"}, 2}, {{"COM1"}, 1}, {{}, 0}, {{"COM3", "COM3", "COM3"}, 1},
  };
  for (const Case& c : cases) {
    std::string asked;
    EXPECT_EQ(CountConfiguredCoderPorts({"DrvCoder", "TT64"}, EngineAnswering(c.ports, &asked)), c.count);
    EXPECT_EQ(asked, "DrvCoder|TT64|");
  }
}

}  // namespace
