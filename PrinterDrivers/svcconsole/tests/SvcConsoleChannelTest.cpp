// The panel's reply reader, reply parser, identification and status query against the
// ZE4000 printer model.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelModels.h"
#include "PrinterDrivers/svcconsole/PanelReply.h"
#include "PrinterDrivers/svcconsole/PanelStatus.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"

namespace {

using svctest::ModelLink;

TEST(SvcConsoleReply, ValuesCountsAndQuotes) {
  struct Case {
    const char* reply;
    int expected;
    int result, count;
    std::vector<std::string> values;
  } cases[] = {
      {"ab{2,12,\"x,y\"}", 0, 2, 2, {"12", "x,y"}},
      {"{PSI,3,1}", 0, 0, 0, {}},
      {"no bracket", 0, 0, 0, {}},
      {"<3,16,65,X1 Y2>", 0, 3, 3, {"16", "65", "X1 Y2"}},
      {"{\x82,12,40}", 3, 3, 3, {"\x82", "12", "40"}},
      {"{1,\"a\\\"b\\\\c\\n\\x41\\xZZ\"}", 0, 1, 1, {"a\"b\\c\nAZZ"}},
      {"{3,1}", 0, 1, 3, {"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    svc::ReplyFields f;
    EXPECT_EQ(svc::ParseReply(&f, c.reply, c.expected, ','), c.result);
    EXPECT_EQ(f.count, c.count);
    EXPECT_EQ(f.values, c.values);
  }
  svc::ReplyFields f;
  EXPECT_EQ(svc::ParseReply(&f, "{1," + std::string(5000, 'x') + "}", 0, ','), 0) << "an over-long reply is refused";
}

TEST(SvcConsoleReply, Numbers) {
  EXPECT_EQ(svc::ParseNumber(" -30 "), -30);
  EXPECT_EQ(svc::ParseNumber("12"), 12);
  EXPECT_FALSE(svc::ParseNumber(""));
  EXPECT_FALSE(svc::ParseNumber("1a"));
  EXPECT_FALSE(svc::ParseNumber("-"));
}

// A reply that comes one byte every 250 ms is read to its bracket with a 300 ms time-out:
// the time-out measures silence. A reply that stops short ends after the silence and has
// the port reopened; one longer than the bound is refused.
TEST(SvcConsoleChannel, SilenceNotDurationEndsARead) {
  svctest::SteppingTicks ticks;
  ModelLink link;
  link.model.identification = {"5", "1", "V 1.0"};
  link.pace = 250;
  svc::PanelChannel c = link.Channel();
  c.replyTimeoutMs = 300;
  c.Send("C10");
  EXPECT_EQ(c.ReadReply(), "{3,5,1,V 1.0}");
  EXPECT_EQ(link.reopens, 0);
  link.pace = 0;
  link.pending = "{3,5";
  EXPECT_EQ(c.ReadReply(), "{3,5");
  EXPECT_EQ(link.reopens, 1);
  link.pending = "{1," + std::string(100, 'x') + "}";
  c.maxReply = 50;
  EXPECT_EQ(c.ReadReply(), "");
  EXPECT_TRUE(c.lastReplyTooLong);
  EXPECT_TRUE(link.pending.empty()) << "the rest of an over-long reply is drained";
}

TEST(SvcConsoleIdentify, ModelsLanguagesAndFailures) {
  const std::vector<std::string> zeros(14, "0");
  std::vector<std::string> lastOne = zeros;
  lastOne.back() = "1";
  struct Case {
    const char* name;
    std::vector<std::string> setup;  // ZE4000 setup group, empty for none
    std::vector<std::string> identification;
    bool angle;
    int model;
    std::string modelName, language, detail;
    bool isAngle, sentC10;
    int failure;
  } cases[] = {
      {"ze4000", zeros, {}, false, 7, "ZE4000 (52 mm)", "", "Multi Head", false, false, 0},
      {"not quite", lastOne, {}, false, -1, "", "", "", false, true, IDS_PANEL_NOANSWER},
      {"kor", {}, {":", "1", "V 2.10"}, false, 9, "ZE4000 KOR (52 mm)", "French", "2.10", false, true, 0},
      {"xl", {}, {"16", "65", "X1 Y2"}, true, 16, "53XL80U", "Chinese", "X1", true, true, 0},
      {"two values", {}, {"5", "1"}, false, -1, "", "", "", false, true, IDS_PANEL_UNREADABLE},
      {"silent", {}, {}, false, -1, "", "", "", false, true, IDS_PANEL_NOANSWER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    svctest::SteppingTicks ticks;
    ModelLink link;
    link.model.ze4000Setup = !c.setup.empty();
    if (!c.setup.empty()) link.model.groups["PS"] = c.setup;
    link.model.identification = c.identification;
    link.model.angleIdentification = c.angle;
    svc::PanelChannel channel = link.Channel();
    const svc::Identification id = svc::IdentifyPrinter(channel);
    EXPECT_EQ(id.failureText, c.failure);
    if (!c.failure) {
      EXPECT_EQ(id.model, c.model);
      EXPECT_EQ(id.modelName, c.modelName);
      EXPECT_EQ(id.language, c.language);
      EXPECT_EQ(id.detail, c.detail);
      EXPECT_EQ(id.angle, c.isAngle);
    }
    EXPECT_EQ(link.sent.find("C10") != std::string::npos, c.sentC10) << link.sent;
    EXPECT_EQ(channel.replyTimeoutMs, svc::kReplyTimeoutMs) << "the probes' time-out is restored";
  }
}

TEST(SvcConsoleStatus, EachFamilysStatusReply) {
  struct Case {
    const char* name;
    int model;
    bool angle;
    std::vector<std::string> status;  // C11
    std::string raw;                  // 0x05
    int statusText, errorText;
    bool error, noAnswer, byCycle;
    int value;
    std::optional<int> printed, toPrint;
    const char* sent;
  } cases[] = {
      {"brace bit 7 clear", 0, false, {"A", "0", "0"}, "", IDS_PANEL_STATUSUNREADABLE, 0, true, true, false, -1, {}, {}, "C11"},
      {"brace print mode", 0, false, {"\x82", "0", "0"}, "", IDS_PANEL_PRINTMODE, IDS_PANEL_NOERROR, false, false, false, 4, {}, {}, "C11"},
      {"brace waiting", 0, false, {"\x8A", "0", "0"}, "", IDS_PANEL_PRINTMODEWAIT, IDS_PANEL_NOERROR, false, false, false, 0, {}, {}, "C11"},
      {"xl 99", 14, true, {"99", "0", "0"}, "", IDS_PANEL_XLSTATUS99, IDS_PANEL_NOERROR, false, false, false, 99, {}, {}, "C11"},
      {"xl cycle", 14, true, {"5", "G", "x", "1"}, "", IDS_PANEL_XLSTATUS5, IDS_PANEL_ERRORG, true, false, true, 5, {}, {}, "C11"},
      {"ze4000 counts", 7, false, {}, "\x80,12,40", IDS_PANEL_STATUSOTHER, IDS_PANEL_NOERROR, false, false, false, -1, 12, 40, "\x05"},
      {"ze4000 error", 7, false, {}, "\x88,0,0", IDS_PANEL_STATUSOTHER, IDS_PANEL_ERROR1, true, false, false, -1, 0, 0, "\x05"},
      {"silent", 0, false, {}, "", IDS_PANEL_STATUSNOANSWER, 0, true, true, false, -1, {}, {}, "C11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    svctest::SteppingTicks ticks;
    ModelLink link;
    link.model.status = c.status;
    link.model.angleIdentification = c.angle;
    link.model.rawStatus = c.raw;
    svc::PanelChannel channel = link.Channel();
    const svc::PrinterStatus s = svc::QueryPrinterStatus(channel, c.model, c.angle, false);
    EXPECT_EQ(link.sent, c.sent);
    EXPECT_EQ(s.statusText, c.statusText);
    EXPECT_EQ(s.errorText, c.errorText);
    EXPECT_EQ(s.error, c.error);
    EXPECT_EQ(s.noAnswer, c.noAnswer);
    EXPECT_EQ(s.printByCycle, c.byCycle);
    EXPECT_EQ(s.value, c.value);
    EXPECT_EQ(s.printed, c.printed);
    EXPECT_EQ(s.toPrint, c.toPrint);
    EXPECT_EQ(link.reopens, 0) << "a polling query does not reopen the port";
  }
}

}  // namespace
