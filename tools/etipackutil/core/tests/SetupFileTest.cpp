// The setup file, read back by Python's configparser, and the link timings of [CONFIG].
#include <gtest/gtest.h>

#include "designer/datadialogs/tests/IniReadBack.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "tools/etipackutil/core/SetupFile.h"

namespace {

using etipack::PrinterRecord;

TEST(EtipackSetupFile, SavingWritesTwelvePrinterSectionsOfTheirKeys) {
  testsupport::TempFolder dir;
  std::vector<PrinterRecord> records(100);
  records[0].inUse = true;
  records[0].printerNumber = 7;
  records[0].name = "Line 1 labeller";
  records[0].operationMode = 7;
  records[0].consent = 6;
  records[0].timer[3] = 12345;
  records[0].alarmEnable[11] = 1;
  records[0].lineParameters = *etipack::ParseLineParameters("9600,E,7,1");
  records[0].serialPortIndex = 1;
  records[13].name = "not kept";
  ASSERT_TRUE(etipack::SaveSetupFile(dir / "ETIPANEL.INI", records, "$argon2id$hash"));

  const dialogtest::IniSections ini = dialogtest::ReadIni(dir / "ETIPANEL.INI");
  ASSERT_EQ(ini.size(), 13u);
  ASSERT_EQ(ini.count("CONFIG"), 1u);
  EXPECT_EQ(ini.at("CONFIG").size(), 1u);
  const std::vector<std::string>& names = etipack::PrinterSectionKeys();
  EXPECT_EQ(names.size(), 55u);
  for (int i = 1; i <= 12; ++i) {
    const std::string section = "PRINTER" + std::to_string(i);
    ASSERT_EQ(ini.count(section), 1u) << section;
    EXPECT_EQ(ini.at(section).size(), names.size()) << section;
    for (const std::string& key : names) EXPECT_EQ(ini.at(section).count(key), 1u) << section << " " << key;
  }
  // the keys stand in the file in their order
  const std::string text = testsupport::RunCommand("cat " + testsupport::ShellQuote((dir / "ETIPANEL.INI").string()));
  std::size_t at = text.find("[PRINTER1]");
  for (const std::string& key : names) {
    const std::size_t next = text.find("\n" + key + "=", at);
    ASSERT_NE(next, std::string::npos) << key;
    at = next + 1;
  }
  const std::pair<const char*, const char*> expected[] = {
      {"CONFIG PASSWORD", "$argon2id$hash"},
      {"PRINTER1 PRINTERNUMBER", "7"},
      {"PRINTER1 PRINTERNAME", "Line 1 labeller"},
      {"PRINTER1 SERIALPORT", "COM2"},
      {"PRINTER1 TRANSPAR", "9600,E,7,1"},
      {"PRINTER1 OPERATIONMODE", "PRINTGROUP"},
      {"PRINTER1 CONSENT", "CONSENTADVANCED"},
      {"PRINTER1 TIMER3VALUE", "12345"},
      {"PRINTER1 AL_OVERHEAT", "ENABLED"},
      {"PRINTER1 AL_GUILLOTINEERROR", "DISABLED"},
      {"PRINTER2 PRINTERNAME", ""},
      {"PRINTER2 TRANSPAR", "38400,N,8,2"},
      {"PRINTER12 GUILLOTINE", "NOGUILL"},
  };
  for (const auto& [key, value] : expected) {
    const std::string k = key;
    const std::string section = k.substr(0, k.find(' ')), name = k.substr(k.find(' ') + 1);
    EXPECT_EQ(ini.at(section).at(name), value) << key;
  }
}

TEST(EtipackSetupFile, LoadingStopsAtANumberThatIsNotAllDigits) {
  testsupport::TempFolder dir;
  const auto file = dir.Write("ETIPANEL.INI",
                              "[PRINTER1]\nPRINTERNUMBER=4\nPRINTERNAME=First\n"
                              "[PRINTER2]\nPRINTERNUMBER=12a\nPRINTERNAME=Second\n");
  PrinterRecord first, second;
  EXPECT_TRUE(etipack::LoadSetupRecord(file, 0, first));
  EXPECT_EQ(first.printerNumber, 4);
  EXPECT_EQ(first.name, "First");
  EXPECT_FALSE(etipack::LoadSetupRecord(file, 1, second));
  EXPECT_EQ(second.printerNumber, 0);
}

TEST(EtipackSetupFile, LinkTimingsTakeDigitsOnly) {
  struct Case {
    const char* config;
    etipack::LinkTimings expected;
    const char* runConfig;
  };
  const Case cases[] = {
      {"", {0, 6000, 500, 3000, 3}, "*"},
      {"Retry=0\nResponseTimeout=\nRunConfig=\n", {0, 0, 500, 3000, 0}, ""},
      {"DelayBetweenCommands=x\nResponseTimeout=12a\nDataTimeout=-5\nRetry=two\n", {0, 6000, 0, 3000, 0}, "*"},
      {"DelayBetweenCommands=20\nDataTimeout=800\nStatusDataTimeout=100\nRetry=5\n", {20, 6000, 800, 100, 5}, "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    testsupport::TempFolder dir;
    const auto config = etipack::ReadPanelConfig(dir.Write("ETIPANEL.INI", std::string("[CONFIG]\n") + c.config));
    const etipack::LinkTimings& t = config.timings;
    EXPECT_EQ(t.delayBetweenCommands, c.expected.delayBetweenCommands);
    EXPECT_EQ(t.responseTimeout, c.expected.responseTimeout);
    EXPECT_EQ(t.dataTimeout, c.expected.dataTimeout);
    EXPECT_EQ(t.statusDataTimeout, c.expected.statusDataTimeout);
    EXPECT_EQ(t.retry, c.expected.retry);
    EXPECT_EQ(config.runConfig, c.runConfig);
  }
}

}  // namespace
