// The printer catalogue on fixture databases made by the sqlite3 and sqlcipher tools.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modules/drivertools/prncatalog/CatalogApp.h"
#include "modules/drivertools/prncatalog/PrnCatalog.h"
#include "platform/module/Module.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunCommand;
using testsupport::ShellQuote;

// Error output is merged into the result, so a failing statement shows its message in the test
// log. The failure is non-fatal: the caller still gets the text and goes on.
std::string Tool(const char* tool, const fs::path& db, const std::string& sql) {
  int status = 0;
  std::string out =
      RunCommand(std::string(tool) + " " + ShellQuote(db.string()) + " " + ShellQuote(sql) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

// The columns have no declared type, so SQLite keeps each value as it is inserted. ConfigRow
// stores slot numbers as text, which is why later statements compare Number with '0' and not with
// 0.
constexpr const char* kTable = "CREATE TABLE \"Printers\" (AppName, Number, KeyName, KeyValue);";

// The value is spliced in as an SQL expression and is not quoted here: callers bring their own
// quotes for a text, and LongValuesArriveWholeAndTextsAreCut passes a whole concatenation.
std::string ConfigRow(int slot, const std::string& key, const std::string& value) {
  return "INSERT INTO Printers VALUES ('Config', '" + std::to_string(slot) + "', '" + key + "', " + value + ");";
}

// Three definitions in slots 0 to 2, one in slot 5, and a password row of older files.
std::string Definitions() {
  // Ten rows for slot 0, five for slot 1, one each for slots 2 and 5 and the password row make 18.
  // ReadsWithoutWriting counts on that number, so a row added here changes its total.
  return std::string(kTable) + ConfigRow(0, "DriverName", "'DRVRS485.d32'") + ConfigRow(0, "ProducerId", "'7'") +
         ConfigRow(0, "ProducerIdLetter", "'b'") + ConfigRow(0, "ProducerName", "'Etipack'") +
         ConfigRow(0, "ModelNickName", "'Labeller'") + ConfigRow(0, "PrinterDescription", "'Line 1 labeller'") +
         ConfigRow(0, "Port", "'/dev/ttyS0'") + ConfigRow(0, "PortType", "'3'") + ConfigRow(0, "CharTable", "'2'") +
         ConfigRow(0, "DriverParam", "'RS 9600'") + ConfigRow(1, "DriverName", "'DrvZpl.d32'") +
         ConfigRow(1, "DriverParam", "'ZT410 dpi=300'") + ConfigRow(1, "ProducerId", "'12'") +
         ConfigRow(1, "ProducerIdLetter", "'Z'") + ConfigRow(1, "PrinterDescription", "'Zebra'") +
         ConfigRow(2, "DriverName", "'C:\\Drivers\\DrvEpl.d32'") + ConfigRow(5, "DriverName", "'DrvDpl.d32'") +
         "INSERT INTO Printers VALUES ('Password', '0', 'Change', 'x');";
}

struct Slot {
  int answer = 0;
  std::u16string id, producer, nick, driver, model, params, description, port;
  std::uint8_t portType = 0xEE, charTable = 0xEE;
};

// Each buffer is one unit longer than the size passed to the call, and that extra unit holds a
// terminator. Even a call that fills the whole stated size leaves a string that can be read.
Slot Ask(void* session, int index, int size = 260) {
  // Filled with "#" (ended) to show what is left unwritten.
  std::vector<std::vector<char16_t>> b(8, std::vector<char16_t>(std::size_t(std::max(size, 1)) + 1, u'#'));
  for (auto& buffer : b) buffer.back() = 0;
  Slot s;
  s.answer = PrnCatalog_GetSinglePrinterConfig(session, index, 0, b[0].data(), size, b[1].data(), size, b[2].data(),
                                               size, b[3].data(), size, &s.portType, b[4].data(), size, b[5].data(),
                                               size, b[6].data(), size, b[7].data(), size, &s.charTable);
  // The order here is the order of the buffers in the call above: b[3] is the driver and b[4] the
  // model. Both lists have to change together.
  std::u16string* out[] = {&s.id, &s.producer, &s.nick, &s.driver, &s.model, &s.params, &s.description, &s.port};
  for (int i = 0; i < 8; ++i) *out[i] = b[std::size_t(i)].data();
  return s;
}

// tmp is declared first because the initialisers of module and setup use it, and members are
// initialised in declaration order.
struct Install {
  Install() {
    fs::create_directories(module);
    fs::create_directories(setup);
  }
  // OvnRoot.ini names the setup folder; Ovn.ini there names the configuration folder.
  void Settings(const std::string& setupFiles, const std::string& configDirectory) {
    tmp.Write("module/OvnRoot.ini", "[Orvane]\nSetupFiles=" + setupFiles + "\n");
    tmp.Write("setup/Ovn.ini", "[DIRECTORIES]\nConfigFileDirectory=" + configDirectory + "\n");
  }
  testsupport::TempFolder tmp;
  fs::path module = tmp / "module";
  fs::path setup = tmp / "setup";
};

TEST(PrnCatalog, WalksTheSlotsFromZero) {
  Install in;
  in.Settings(in.setup.string(), "");
  Tool("sqlite3", in.setup / "Ovn.dbc", Definitions());
  void* session = OpenCatalogSessionIn(in.module);
  ASSERT_NE(session, nullptr);
  const Slot s0 = Ask(session, 0);
  EXPECT_EQ(s0.answer, 1);
  EXPECT_EQ(s0.driver, u"drvrs485");
  EXPECT_EQ(s0.id, u"07A");  // a letter outside A-Z is given as A
  EXPECT_EQ(s0.producer, u"Etipack");
  EXPECT_EQ(s0.nick, u"Labeller");
  EXPECT_EQ(s0.model, u"");  // the labeller driver has no models
  EXPECT_EQ(s0.params, u"RS 9600");
  EXPECT_EQ(s0.description, u"Line 1 labeller");
  EXPECT_EQ(s0.port, u"/dev/ttyS0");
  // The stored key "PortType" carries the character table and "CharTable" the port type.
  EXPECT_EQ(s0.charTable, 3);
  EXPECT_EQ(s0.portType, 2);
  const Slot s1 = Ask(session, 1);
  EXPECT_EQ(s1.answer, 1);
  EXPECT_EQ(s1.driver, u"drvzpl");
  EXPECT_EQ(s1.id, u"12Z");
  // The expected model is the first word of the driver parameters "ZT410 dpi=300"; the parameters
  // themselves still come back whole.
  EXPECT_EQ(s1.model, u"ZT410");
  EXPECT_EQ(s1.params, u"ZT410 dpi=300");
  const Slot s2 = Ask(session, 2);
  EXPECT_EQ(s2.answer, 1);
  EXPECT_EQ(s2.driver, u"drvepl");  // without its folder
  // Empty slots and indexes outside 0-99 answer 0 and write nothing.
  for (int index : {3, 99, 100, -1}) {
    SCOPED_TRACE(index);
    const Slot s = Ask(session, index);
    EXPECT_EQ(s.answer, 0);
    EXPECT_EQ(s.driver.substr(0, 1), u"#");
    EXPECT_EQ(s.portType, 0xEE);
  }
  EXPECT_EQ(Ask(session, 5).driver, u"drvdpl");
  EXPECT_EQ(PrnCatalog_CloseSession(session), 1);
}

TEST(PrnCatalog, NothingBeforeSlotZeroIsAsked) {
  Install in;
  in.Settings(in.setup.string(), "");
  Tool("sqlite3", in.setup / "Ovn.dbc", Definitions());
  void* session = OpenCatalogSessionIn(in.module);
  ASSERT_NE(session, nullptr);
  // Slot 5 has a row in the database but answers 0 until slot 0 has been asked once, as that query
  // is what loads the rows.
  EXPECT_EQ(Ask(session, 5).answer, 0);
  EXPECT_EQ(Ask(session, 0).answer, 1);
  EXPECT_EQ(Ask(session, 5).answer, 1);
  // Slot 0 reads the database again; other slots keep what was read.
  Tool("sqlite3", in.setup / "Ovn.dbc", "UPDATE Printers SET KeyValue = 'Line 2' WHERE Number = '0' AND "
                                        "KeyName = 'PrinterDescription'; DELETE FROM Printers WHERE Number = '5';");
  // The row of slot 5 is already gone from the file; the answer is still 1 because it comes from
  // the earlier read. Asking slot 0 next replaces that copy, and slot 5 turns to 0.
  EXPECT_EQ(Ask(session, 5).answer, 1);
  EXPECT_EQ(Ask(session, 0).description, u"Line 2");
  EXPECT_EQ(Ask(session, 5).answer, 0);
  PrnCatalog_CloseSession(session);
}

TEST(PrnCatalog, WhereTheDatabaseIsFound) {
  struct Case {
    int line;
    bool setupFilesSet;      // else the module folder is the setup folder
    bool configDirectorySet; // else the database is in the setup folder
  };
  const Case cases[] = {{__LINE__, true, false}, {__LINE__, true, true}, {__LINE__, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Install in;
    const fs::path setup = c.setupFilesSet ? in.setup : in.module;
    const fs::path config = in.tmp / "config";
    fs::create_directories(config);
    in.tmp.Write("module/OvnRoot.ini", "[Orvane]\nSetupFiles=" + (c.setupFilesSet ? in.setup.string() : "") + "\n");
    in.tmp.Write(fs::relative(setup / "Ovn.ini", in.tmp.path()).string(),
                 "[DIRECTORIES]\nConfigFileDirectory=" + (c.configDirectorySet ? config.string() : "") + "\n");
    const fs::path db = (c.configDirectorySet ? config : setup) / "Ovn.dbc";
    Tool("sqlite3", db, Definitions());
    void* session = OpenCatalogSessionIn(in.module);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(Ask(session, 0).driver, u"drvrs485");
    PrnCatalog_CloseSession(session);
  }
}

TEST(PrnCatalog, DatabasesThatDoNotOpen) {
  Install in;
  in.Settings(in.setup.string(), "");
  const fs::path db = in.setup / "Ovn.dbc";
  // Missing: refused, and not created.
  EXPECT_EQ(OpenCatalogSessionIn(in.module), nullptr);
  // SQLite's default open mode creates a missing file, so this catches an open that does not rule
  // that out.
  EXPECT_FALSE(fs::exists(db));
  // Without the table "Printers": refused, and the table is not made.
  Tool("sqlite3", db, "CREATE TABLE Other (a);");
  EXPECT_EQ(OpenCatalogSessionIn(in.module), nullptr);
  EXPECT_EQ(Tool("sqlite3", db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Printers';"), "0\n");
  // Encrypted: this module opens without a key.
  fs::remove(db);
  Tool("sqlcipher", db, "PRAGMA key = 'secret';" + Definitions());
  EXPECT_EQ(OpenCatalogSessionIn(in.module), nullptr);
  // Not a database at all.
  fs::remove(db);
  // SQLite does not look at a file's content when opening it, only at the first read, so a refusal
  // at this point needs a query during the open.
  in.tmp.Write("setup/Ovn.dbc", "no database here");
  EXPECT_EQ(OpenCatalogSessionIn(in.module), nullptr);
}

TEST(PrnCatalog, ReadsWithoutWriting) {
  Install in;
  in.Settings(in.setup.string(), "");
  const fs::path db = in.setup / "Ovn.dbc";
  Tool("sqlite3", db, Definitions());
  const std::string before = testsupport::ReadAll(db);
  struct stat st {};
  ASSERT_EQ(::stat(db.c_str(), &st), 0);
  void* session = OpenCatalogSessionIn(in.module);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(Ask(session, 0).answer, 1);
  // Another program writes meanwhile: a read-only reader never blocks it.
  Tool("sqlite3", db, ConfigRow(7, "DriverName", "'DrvEpl.d32'"));
  EXPECT_EQ(Ask(session, 0).answer, 1);
  EXPECT_EQ(Ask(session, 7).driver, u"drvepl");
  PrnCatalog_CloseSession(session);
  const std::string after = testsupport::ReadAll(db);
  EXPECT_NE(after, before);  // the other program's row
  EXPECT_EQ(Tool("sqlite3", db, "SELECT COUNT(*) FROM Printers;"), "19\n");
}

TEST(PrnCatalog, LongValuesArriveWholeAndTextsAreCut) {
  Install in;
  in.Settings(in.setup.string(), "");
  // SQLite builds the long value itself, so the command line carries only its length: the hex text
  // of n zero bytes is 2n zeros, and each pair "00" becomes one "x". With the six characters of
  // "ZT410 " in front, 1048600 gives 1048606 characters.
  constexpr int kLong = 1048576 + 24;
  Tool("sqlite3", in.setup / "Ovn.dbc",
       std::string(kTable) + ConfigRow(0, "DriverName", "'DrvZpl.d32'") +
           ConfigRow(0, "DriverParam", "'ZT410 ' || replace(hex(zeroblob(" + std::to_string(kLong) + ")), '00', 'x')") +
           ConfigRow(0, "PrinterDescription", "'Line 1 labeller'"));
  void* session = OpenCatalogSessionIn(in.module);
  ASSERT_NE(session, nullptr);
  const Slot whole = Ask(session, 0, kLong + 100);
  EXPECT_EQ(whole.params.size(), std::size_t(kLong + 6));
  EXPECT_EQ(whole.params.substr(0, 7), u"ZT410 x");
  EXPECT_EQ(whole.params.find_first_not_of(u'x', 6), std::u16string::npos);
  const Slot cut = Ask(session, 0, 5);
  EXPECT_EQ(cut.description, u"Line");
  EXPECT_EQ(cut.id, u"00A");
  // One unit has room for the terminator only: the text is empty, but it is written.
  EXPECT_EQ(Ask(session, 0, 1).description, u"");
  PrnCatalog_CloseSession(session);
}

TEST(PrnCatalog, ForgedAndClosedHandlesAreRefused) {
  Install in;
  in.Settings(in.setup.string(), "");
  Tool("sqlite3", in.setup / "Ovn.dbc", Definitions());
  void* closed = OpenCatalogSessionIn(in.module);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(PrnCatalog_CloseSession(closed), 1);
  struct {
    std::uint32_t check;
    void* memory;
    void* app;
  } forged{0x5A5A5A5A, nullptr, nullptr};
  // Three handles without an open session: one already closed, one pointing at a struct the module
  // did not make, and null. The database is in place and its slot 0 is filled, so an answer of 0
  // comes from the handle.
  for (void* h : {closed, static_cast<void*>(&forged), static_cast<void*>(nullptr)}) {
    EXPECT_EQ(PrnCatalog_CloseSession(h), 0);
    EXPECT_EQ(Ask(h, 0).answer, 0);
  }
}

TEST(PrnCatalog, TheEntryPointsFindTheirOwnFolder) {
  // Linked into this program, the module's folder is the tests' folder: no settings and no
  // database there, so no session, and nothing is created.
  EXPECT_EQ(PrnCatalog_OpenSession(), nullptr);
  EXPECT_FALSE(fs::exists(fs::path(testsupport::ProgramDir()) / "Ovn.dbc"));
  // The built module binds its three entry points by name.
  auto bound = plat::OpenWithSymbols(testsupport::BinDir() + "/PrnCatalog.so",
                                     {"PrnCatalog_OpenSession", "PrnCatalog_CloseSession",
                                      "PrnCatalog_GetSinglePrinterConfig"});
  ASSERT_TRUE(bound);
  // symbols follows the order of the names given above, so index 1 is PrnCatalog_CloseSession;
  // reordering the names would call another function through this type.
  EXPECT_EQ(reinterpret_cast<decltype(&PrnCatalog_CloseSession)>(bound->symbols[1])(nullptr), 0);
}

}  // namespace
