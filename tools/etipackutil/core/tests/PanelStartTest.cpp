// What the panel finds at start: its folders and language, the labellers of a fixture
// configuration database made by the sqlite3 tool, and the password gate.
#include <gtest/gtest.h>

#include "modules/drivertools/prncatalog/PrnCatalog.h"
#include "platform/secret/Credential.h"
#include "testsupport/TempFolder.h"
#include "tools/etipackutil/core/PanelFolders.h"
#include "tools/etipackutil/core/PasswordGate.h"
#include "tools/etipackutil/core/PrinterList.h"

namespace {

namespace fs = std::filesystem;

TEST(EtipackFolders, TheSetupFolderAndTheLanguage) {
  struct Case {
    const char* name;
    const char* master;   // OVMaster.ini's SetupFiles, null: no file
    const char* root;     // OvnRoot.ini's SetupFiles, null: no file
    const char* country;  // CountryDLL in the setup folder's file
    bool shared;
    int base;
  };
  const Case cases[] = {
      {"neither file: the program folder and its label.ini", nullptr, nullptr, "ita.lng", false, 1000},
      {"no label.ini entry: English", nullptr, nullptr, nullptr, false, 0},
      {"a master folder is not shared", "setup", nullptr, "dem.lng", false, 3000},
      {"shared: the prefix is skipped", nullptr, "setup", "ovndem.lng", true, 3000},
      {"shared, upper case", nullptr, "setup", "OVNDEM.LNG", true, 3000},
      {"shared: DEU is English", nullptr, "setup", "ovnDEU.lng", true, 0},
      {"shared: GER is English", nullptr, "setup", "ovnger.lng", true, 0},
      {"shared: Spanish", nullptr, "setup", "xxxspa", true, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder program;
    if (c.master) program.Write("OVMaster.ini", std::string("[Orvane]\nSetupFiles=") + c.master + "\n");
    if (c.root) program.Write("OvnRoot.ini", std::string("[Orvane]\nSetupFiles=") + c.root + "\n");
    const char* folder = c.master ? c.master : c.root ? c.root : "";
    if (c.country)
      program.Write((fs::path(folder) / (c.shared ? "ovn.ini" : "label.ini")).string(),
                    std::string("[Language]\nCountryDLL=") + c.country + "\n");
    const etipack::PanelFolders f = etipack::FindFolders(program.path());
    EXPECT_EQ(f.sharedSetup, c.shared);
    EXPECT_EQ(f.setupFolder, *folder ? program / folder : program.path());
    EXPECT_EQ(etipack::LanguageBase(f), c.base);
  }
}

std::string Sql(const fs::path& db, const std::string& sql) {
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "sqlite3 " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

std::string Slot(int slot, const char* driver, const char* port, const char* params, const char* description) {
  auto row = [&](const char* key, const char* value) {
    return "INSERT INTO Printers VALUES ('Config', '" + std::to_string(slot) + "', '" + key + "', '" + value + "');";
  };
  return row("DriverName", driver) + row("Port", port) + row("DriverParam", params) +
         row("PrinterDescription", description);
}

TEST(EtipackPrinterList, TheLabellersOfTheConfigurationDatabase) {
  testsupport::TempFolder in;
  in.Write("module/OvnRoot.ini", "[Orvane]\nSetupFiles=" + (in / "setup").string() + "\n");
  in.Write("setup/Ovn.ini", "[DIRECTORIES]\nConfigFileDirectory=\n");
  Sql(in / "setup" / "Ovn.dbc", "CREATE TABLE \"Printers\" (AppName, Number, KeyName, KeyValue);" +
                                    Slot(0, "DRVRS485.d32", "COM2:", "9600,E,7,1 B", "Line 1") +
                                    Slot(1, "DrvZpl.d32", "LPT1:", "ZT410", "Shipping") +
                                    Slot(2, "DrvRs485.d32", "COM1:", "9600,E,7", "Line 2") +
                                    Slot(4, "DRVRS485.d32", "COM3:", "", "after the gap"));
  void* session = OpenCatalogSessionIn(in / "module");
  ASSERT_NE(session, nullptr);
  std::vector<etipack::PrinterRecord> records(3);
  records[2].inUse = true;  // left over from before: no longer listed
  etipack::LoadPrinterList(session, records);
  PrnCatalog_CloseSession(session);

  ASSERT_EQ(records.size(), std::size_t(etipack::kMaxPrinters));
  EXPECT_TRUE(records[0].inUse);
  EXPECT_TRUE(records[1].inUse);
  EXPECT_FALSE(records[2].inUse);
  EXPECT_EQ(records[0].name, "Line 1");
  EXPECT_EQ(records[0].portText, "COM2:");
  EXPECT_EQ(records[0].driverParameters, "9600,E,7,1 B");
  EXPECT_EQ(records[0].serialPortIndex, 1);
  EXPECT_EQ(etipack::FormatLineParameters(records[0].lineParameters), "9600,E,7,1");
  // three items only: not parsed, the defaults stay
  EXPECT_EQ(records[1].name, "Line 2");
  EXPECT_EQ(records[1].serialPortIndex, 0);
  EXPECT_EQ(etipack::FormatLineParameters(records[1].lineParameters), "38400,N,8,2");
}

TEST(EtipackPrinterList, TheFirstParameterWord) {
  EXPECT_EQ(etipack::FirstParameterWord("9600,E,7,1 B"), "9600,E,7,1");
  EXPECT_EQ(etipack::FirstParameterWord("9600,N,8,1=x"), "9600,N,8,1");
  EXPECT_EQ(etipack::FirstParameterWord("\"9600, N, 8, 1\" B"), "9600, N, 8, 1");
  EXPECT_EQ(etipack::FirstParameterWord("\"a\\\"b\""), "a\"b");
}

TEST(EtipackPasswords, TheUserPasswordAndTheServicePassword) {
  struct Case {
    const char* set;
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {"fifteen-chars15", "fifteen-chars15", true},
      {"fifteen-chars15", "fifteen-chars1", false},
      {"blanks  ", "blanks", true},
      {"blanks  ", "blanks  ", false},
      {"", "", false},
      {"", " ", false},
      {"secret", "Secret", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + "|" + c.typed);
    etipack::PasswordGate gate({}, {});
    gate.SetUserPassword(c.set);
    // the setup file holds a salted hash, never the password
    if (*c.set) {
      EXPECT_TRUE(gate.UserHash().starts_with("$argon2id$"));
      EXPECT_EQ(gate.UserHash().find(c.set), std::string::npos);
    }
    EXPECT_EQ(gate.Check(c.typed) == etipack::PasswordAnswer::kAccepted, c.accepted);
    EXPECT_EQ(gate.Accepted(), c.accepted);
  }
  // the same password twice gives two different hashes (salted)
  EXPECT_NE(etipack::HashPassword("secret"), etipack::HashPassword("secret"));

  // the service credential as the administrator sets it, in the gate's file
  testsupport::TempFolder secrets;
  const fs::path serviceFile = secrets / "service-credential";
  ASSERT_TRUE(plat::ServiceGate(serviceFile).Set("service"));
  etipack::PasswordGate gate(serviceFile, etipack::HashPassword("user"));
  EXPECT_EQ(gate.Check("user"), etipack::PasswordAnswer::kAccepted);
  gate.ForgetUser();
  EXPECT_FALSE(gate.Accepted());
  EXPECT_EQ(gate.Check("service"), etipack::PasswordAnswer::kAccepted);
  gate.ForgetUser();
  EXPECT_TRUE(gate.Accepted());
}

}  // namespace

namespace {

// The service gate shuts after its wrong tries for every later try, the right one too; the
// user password still opens, and its entries never count against the service gate.
TEST(EtipackPasswords, TheServiceGateShutsAfterItsWrongTries) {
  testsupport::TempFolder secrets;
  const fs::path serviceFile = secrets / "service-credential";
  ASSERT_TRUE(plat::ServiceGate(serviceFile).Set("service"));
  etipack::PasswordGate gate(serviceFile, etipack::HashPassword("user"));
  for (int i = 0; i < plat::kServiceTries + 2; ++i) {
    EXPECT_EQ(gate.Check("user"), etipack::PasswordAnswer::kAccepted);
    gate.ForgetUser();
  }
  EXPECT_EQ(gate.Check("service"), etipack::PasswordAnswer::kAccepted);
  etipack::PasswordGate later(serviceFile, etipack::HashPassword("user"));
  for (int i = 0; i < plat::kServiceTries - 1; ++i) EXPECT_EQ(later.Check("wrong"), etipack::PasswordAnswer::kRefused);
  EXPECT_NE(later.Check("wrong"), etipack::PasswordAnswer::kAccepted);
  EXPECT_EQ(later.Check("service"), etipack::PasswordAnswer::kServiceShut);
  EXPECT_FALSE(later.Accepted());
  EXPECT_EQ(later.Check("user"), etipack::PasswordAnswer::kAccepted);
  // without a credential file only the user password opens
  etipack::PasswordGate none(std::nullopt, etipack::HashPassword("user"));
  EXPECT_EQ(none.Check("service"), etipack::PasswordAnswer::kRefused);
}

}  // namespace
