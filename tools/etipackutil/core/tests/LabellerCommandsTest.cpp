// Reading a record from the labeller model and sending it back, through the real driver.
#include <gtest/gtest.h>

#include "tools/etipackutil/core/LabellerCommands.h"
#include "tools/etipackutil/core/tests/LabellerOnLine.h"

namespace {

using etipack::LabellerCommands;
using etipack::LabellerLink;
using etipack::LinkTimings;
using etipack::PrinterRecord;
using etipack::SendResult;

TEST(EtipackCommandText, ValuesFitTheirSixPlacesOrAreRefused) {
  struct Case {
    char letter;
    const char* sub;
    int value;
    const char* command;  // null: refused
  };
  const Case cases[] = {
      {'t', "000", 250, ">t000250"}, {'t', "003", 5, ">t003005"},  {'t', "000", 1250, nullptr},
      {'s', "00", 120, ">s000120"},  {'A', "", 7, ">A000007"},     {'X', "0", 9999, ">X009999"},
      {'F', "00", 10000, nullptr},   {'P', "00", -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + c.sub + std::to_string(c.value));
    const auto command = etipack::ValueCommand(c.letter, c.sub, c.value);
    ASSERT_EQ(command.has_value(), c.command != nullptr);
    if (command) EXPECT_EQ(*command, c.command);
  }
  EXPECT_EQ(etipack::TimerCommand(3, 12345), ">T0312345");
  EXPECT_EQ(etipack::TimerCommand(0, 25), ">T000025");
  EXPECT_FALSE(etipack::TimerCommand(0, 4294967295LL));
  EXPECT_FALSE(etipack::TimerCommand(0, -1));
  EXPECT_EQ(etipack::AlarmResetCommand(2, 3), ">a021000");
  EXPECT_EQ(etipack::AlarmResetCommand(0, 0), ">a000001");
}

class EtipackCommands : public LabellerOnLine {
 protected:
  void SetUp() override {
    LabellerOnLine::SetUp();
    peer.Change([](testsupport::LabellerModel& m) {
      testsupport::LabellerSettings& k = m.settings;
      k.registers = "12130216";
      for (int i = 0; i < 8; ++i) k.timers[i] = 100 * (i + 1);
      k.inputs[0] = '1';
      k.inputs[4] = '3';
      k.labelsBetweenCut = 12;
      k.monitor = true;
      k.energy[0] = 95;
      k.energy[3] = 7;
      k.values['s'] = 150;
      k.values['A'] = 42;
      k.alarmEnables[2] = "0101";
      k.toPrint = 25;
      k.printed = 3;
    });
    linkHolder = std::make_unique<LabellerLink>(*port, LinkTimings{});
  }
  std::unique_ptr<LabellerLink> linkHolder;
  LabellerLink& link() { return *linkHolder; }
  LabellerCommands Commands() { return LabellerCommands(link()); }
};

TEST_F(EtipackCommands, ReadingTheSettingsAsksInOrderAndFillsTheRecord) {
  PrinterRecord r;
  ASSERT_TRUE(Commands().ReadPrinterSettings(r));
  const std::vector<std::string> asked = {"?E",   "?E06", "?E07", "?T00", "?T01", "?T02", "?T03", "?T04",
                                          "?T05", "?T06", "?T07", "?I00", "?I01", "?I02", "?I03", "?I04",
                                          "?M",   "?e00"};
  EXPECT_EQ(Lines(), asked);
  EXPECT_EQ(r.operationMode, 1);
  EXPECT_EQ(r.foilSaver, 2);
  EXPECT_EQ(r.stopMode, 1);
  EXPECT_EQ(r.consent, 3);
  EXPECT_EQ(r.guillotine, 2);
  EXPECT_EQ(r.batchMode, 1);
  EXPECT_EQ(r.applicatorMode, 6);
  EXPECT_EQ(r.timer[7], 800);
  EXPECT_EQ(r.triggerMode[0], 1);
  EXPECT_EQ(r.triggerMode[4], 3);
  EXPECT_EQ(r.labelsBetweenCut, 12u);
  EXPECT_TRUE(r.continuousMonitor);

  ASSERT_TRUE(Commands().ReadWorkingParameters(r));
  EXPECT_EQ(r.energy[0], 95);
  EXPECT_EQ(r.energy[1], 40);
  EXPECT_EQ(r.energy[3], 7);
  EXPECT_EQ(r.speed, 150);
  EXPECT_EQ(r.gap, 42);
  EXPECT_EQ(r.paperLength, 520);

  ASSERT_TRUE(Commands().ReadCountersAndAlarmMasks(r, true));
  EXPECT_EQ(r.firmware, "ETI-4.21-B2-0815");
  EXPECT_EQ(r.toPrint, 25);
  EXPECT_EQ(r.printed, 3u);
  // "?b02" answered 020101: applicator time-out (bit 0) and guillotine error (bit 2) only
  EXPECT_EQ(r.alarmEnable[8], 1);
  EXPECT_EQ(r.alarmEnable[9], 0);
  EXPECT_EQ(r.alarmEnable[10], 1);
  EXPECT_EQ(r.alarmEnable[11], 0);
  EXPECT_EQ(r.alarmEnable[0], 1);
}

TEST_F(EtipackCommands, OneFirmwareLineIsTheFirmwareWithoutADash) {
  peer.Change([](testsupport::LabellerModel& m) { m.settings.firmware = {"ETI-5.00"}; });
  PrinterRecord r;
  ASSERT_TRUE(Commands().ReadCountersAndAlarmMasks(r, true));
  EXPECT_EQ(r.firmware, "ETI-5.00");
}

TEST_F(EtipackCommands, AMissingAnswerEndsTheReadAndKeepsTheRest) {
  peer.Change([](testsupport::LabellerModel& m) { m.cannedAnswers["?T03"] = ""; });
  LinkTimings t;
  t.dataTimeout = 200;
  LabellerLink quick(*port, t);
  PrinterRecord r;
  r.timer[4] = 77;
  EXPECT_FALSE(LabellerCommands(quick).ReadPrinterSettings(r));
  EXPECT_EQ(r.timer[2], 300);
  EXPECT_EQ(r.timer[4], 77);
  EXPECT_EQ(Lines().back(), "?T03");
}

TEST_F(EtipackCommands, SendingTheRecordSetsTheLabeller) {
  PrinterRecord r;
  r.operationMode = 7;
  r.foilSaver = 1;
  r.stopMode = 2;
  r.consent = 5;
  r.guillotine = 4;
  r.batchMode = 2;
  r.applicatorMode = 3;
  r.timer = {0, 0, 25, 12345, 0, 0, 0, 9};
  r.triggerMode = {3, 2, 1, 0, 2};
  r.labelsBetweenCut = 321;
  r.sendClockCommands = true;
  r.clockEnabled = true;
  r.continuousMonitor = false;
  r.energy = {250, 1, 2, 100};
  r.speed = 80;
  r.gap = 25;
  r.toPrint = 10;
  r.printed = 4;
  r.alarmEnable.fill(0);
  r.alarmEnable[11] = 1;
  ASSERT_EQ(Commands().SendConfiguration(r, true), SendResult::kSent);
  ASSERT_EQ(Commands().SendWorkingParameters(r, false), SendResult::kSent);
  ASSERT_EQ(Commands().SendCountersAndAlarmMasks(r), SendResult::kSent);
  // the set commands are not answered: the labeller has them once it answers the next query
  ASSERT_TRUE(link().ExchangeCommand("?n", 6, 3000));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(m.refusals, std::vector<std::string>());
  EXPECT_EQ(m.settings.registers, "71250423");
  EXPECT_EQ(m.settings.timers[3], 12345);
  EXPECT_EQ(m.settings.timers[2], 25);
  EXPECT_EQ(std::string(m.settings.inputs, 5), "32102");
  EXPECT_EQ(m.settings.labelsBetweenCut, 321);
  EXPECT_TRUE(m.settings.clock);
  EXPECT_FALSE(m.settings.monitor);
  EXPECT_EQ(m.settings.energy[0], 250);
  EXPECT_EQ(m.settings.energy[3], 100);
  EXPECT_EQ(m.settings.values.at('s'), 80);
  EXPECT_EQ(m.settings.values.at('A'), 25);
  EXPECT_EQ(m.settings.toPrint, 10);
  EXPECT_EQ(m.settings.printed, 4);
  EXPECT_EQ(m.settings.alarmEnables[2], "1000");
  EXPECT_EQ(m.settings.alarmEnables[0], "0000");
  EXPECT_NE(std::find(m.lines.begin(), m.lines.end(), ">T0312345"), m.lines.end());
}

TEST_F(EtipackCommands, AnOutsideConfigurationProgramSendsOnlyModeFoilSaverAndCut) {
  PrinterRecord r;
  r.operationMode = 1;
  r.labelsBetweenCut = 5;
  ASSERT_EQ(Commands().SendConfiguration(r, false), SendResult::kSent);
  ASSERT_TRUE(link().ExchangeCommand("?n", 6, 3000));
  EXPECT_EQ(Lines(), (std::vector<std::string>{">E000001", ">E001000", ">M000005", "?n"}));
}

TEST_F(EtipackCommands, AValueOutOfRangeIsRefusedBeforeAnythingGoesOut) {
  PrinterRecord r;
  r.energy[0] = 1250;
  EXPECT_EQ(Commands().SendWorkingParameters(r, true), SendResult::kOutOfRange);
  r.energy[0] = 0;
  r.timer[1] = -5;
  EXPECT_EQ(Commands().SendConfiguration(r, true), SendResult::kOutOfRange);
  ASSERT_TRUE(link().ExchangeCommand("?n", 6, 3000));
  EXPECT_EQ(Lines(), std::vector<std::string>{"?n"});
  EXPECT_EQ(peer.Model().settings.energy[0], 95);
}

}  // namespace
