// The setup file, read back by Python's configparser, and the link timings of [CONFIG].
#include <gtest/gtest.h>

#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "tools/etipackutil/core/SetupFile.h"

namespace {

using etipack::PrinterRecord;

// Python's reading of an ini file: "section key=value" per line, in file order.
std::string ReadBack(const std::filesystem::path& file) {
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1])\n"
      "for s in c.sections():\n"
      "  for k,v in c.items(s): print(s+' '+k+'='+v)\n";
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "python3 -c " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(file.string()), &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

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

  const std::string all = ReadBack(dir / "ETIPANEL.INI");
  std::map<std::string, std::vector<std::string>> keys;
  std::map<std::string, std::string> values;
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t blank = line.find(' '), equals = line.find('=');
    const std::string section = line.substr(0, blank), key = line.substr(blank + 1, equals - blank - 1);
    keys[section].push_back(key);
    values[section + " " + key] = line.substr(equals + 1);
  }
  ASSERT_EQ(keys.size(), 13u);
  EXPECT_EQ(keys["CONFIG"], std::vector<std::string>{"PASSWORD"});
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(keys["PRINTER" + std::to_string(i)], etipack::PrinterSectionKeys());
  EXPECT_EQ(etipack::PrinterSectionKeys().size(), 55u);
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
  for (const auto& [key, value] : expected) EXPECT_EQ(values[key], value) << key;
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
