// Conversations with a database server program: a Python server on the pipe transport,
// written from the status-byte protocol alone, started by each test in a private runtime
// folder. Names, requests, the end marker, padding, the table limit, the simulated fields.
#include <gtest/gtest.h>

#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/util/OvnUtil.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExtProgSimulateData.h"
#include "engine/remote/tests/DbServerProcess.h"
#include "engine/remote/tests/RemoteFixture.h"
#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/text/Codepage.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "engine/label/content/NewDb.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/host/TempWorkspace.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

using remotetest::RemoteFixture;
using testsupport::ChildProcess;

const char kRecords[] =
    R"([{"Name": "Anna", "Num": "12", "Long": "1234567", "Blank": "x  ", "Weight": "W\u00e4ge"},)"
    R"( {"Name": "Bert", "Num": "7", "Long": "7654321", "Blank": "y", "Weight": "Last"}])";

struct DbServer : remotetest::DbServerProcess {
  DbServer(const testsupport::RuntimeFolder& runtime, const std::string& name, const std::string& unicode = "11")
      : DbServerProcess(runtime, name, kRecords, unicode) {}
};

struct Conversations : RemoteFixture {
  explicit Conversations(bool host = false) : RemoteFixture(host), db(ep.Conversations()) { plat::RuntimeDir(); }
  int Ask(int kind, const std::u16string& name, std::u16string& value) {
    return db.RequestDataFromDBserverEx(kind, name, value, 0x7FFF, 1);
  }
  testsupport::RuntimeFolder runtime;
  CDbConversations& db;
};

TEST(DbConversations, DefaultNamesValuesEndMarkerAndPadding) {
  Conversations f;
  DbServer server(f.runtime, "LabelServer_LabelData");
  ASSERT_TRUE(server.ready);
  ASSERT_EQ(f.db.localOpenDBconnection(1), 0);
  EXPECT_EQ(f.db.unicodeData, 1);  // "11": status byte and the number 1
  EXPECT_EQ(f.db.IsOpenDBconnection(1), 1);
  std::u16string value;
  EXPECT_EQ(f.Ask(1, u"Name", value), 4);
  EXPECT_EQ(value, u"Anna");
  EXPECT_EQ(f.Ask(0, u"Weight", value), 4);  // kind 0 goes to the same conversation; UTF-8 text
  EXPECT_EQ(value, u"W\u00e4ge");
  EXPECT_EQ(f.Ask(1, u"Blank", value), 1);  // trailing blanks trimmed
  EXPECT_EQ(f.db.RequestDataFromDBserverEx(1, u"Blank", value, 100, 0), 3);
  EXPECT_EQ(f.Ask(1, u"Nobody", value), CDbConversations::kNoSuchField);
  EXPECT_EQ(value, u"");
  // pattern and zero fill for the active label
  struct Pad {
    std::u16string field, pattern;
    int zeroFill;
    std::u16string expected;
  };
  for (const Pad& p : {Pad{u"Num", u"#####", 1, u"12000"}, Pad{u"Num", u"#####", 0, u"12   "},
                       Pad{u"Long", u"#####", 1, u"12345"}, Pad{u"Num", u"", 1, u"12"}}) {
    int error = 0;
    EXPECT_EQ(f.db.myRequestDataFromDBserver(1, p.field, value, 0x7FFF, p.pattern, p.zeroFill, &error),
              int(p.expected.size()));
    EXPECT_EQ(value, p.expected);
    EXPECT_EQ(error, 0);
  }
  int error = 0;
  EXPECT_EQ(f.db.myRequestDataFromDBserver(1, u"Nobody", value, 0x7FFF, u"###", 1, &error),
            CDbConversations::kNoSuchField);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(f.db.lastRequestedField, u"Nobody");
  // records: next, then past the end, then back to the top
  EXPECT_EQ(f.db.NextDatabaseRecord(), 0);
  EXPECT_EQ(f.Ask(1, u"Name", value), 4);
  EXPECT_EQ(value, u"Bert");
  EXPECT_EQ(f.db.NextDatabaseRecord(), 0);
  EXPECT_EQ(f.Ask(1, u"Name", value), CDbConversations::kNoData);
  EXPECT_EQ(value, u"");
  EXPECT_EQ(f.db.RewindDatabases(), 1);
  EXPECT_EQ(f.Ask(1, u"Name", value), 4);
  EXPECT_EQ(value, u"Anna");
  EXPECT_EQ(f.db.SendCommandToDBserver(1, "PRINTFINISHED"), 0);
  // the server saw the messages in order, each SKIP once although kinds 0 and 1 are both in use
  const auto lines = server.Lines(18);
  EXPECT_EQ(lines.size(), 18u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CMD SKIP"), 2);
  EXPECT_EQ(lines.front(), "REQ __IsUnicodeData");
  EXPECT_EQ(lines.back(), "CMD PRINTFINISHED");
  // kind 1 counts its opens
  ASSERT_EQ(f.db.localOpenDBconnection(1), 0);
  EXPECT_EQ(f.db.CloseNamedPipeConnection(1), 0);
  EXPECT_EQ(f.db.OpenConversations(), 2);
  f.db.CloseDataBaseServers();
  EXPECT_EQ(f.db.OpenConversations(), 1);
  EXPECT_EQ(f.db.IsOpenDBconnection(1), 0);
  f.db.TerminateServerConversations();
  EXPECT_EQ(f.db.OpenConversations(), 0);
  EXPECT_EQ(f.db.SendCommandToDBserver(1, "SKIP"), CDbConversations::kFailed);
}

TEST(DbConversations, AnsiServerAndNinthConversation) {
  Conversations f;
  DbServer server(f.runtime, "LabelServer_LabelData", "10");
  ASSERT_TRUE(server.ready);
  for (int kind = 3; kind < 3 + CDbConversations::kMaxConversations; ++kind)
    ASSERT_EQ(f.db.localOpenDBconnection(kind), 0) << kind;
  EXPECT_EQ(f.db.unicodeData, 0);
  EXPECT_EQ(f.db.OpenConversations(), 8);
  EXPECT_EQ(f.db.localOpenDBconnection(11), CDbConversations::kFailed);
  std::u16string value;
  // ANSI: the UTF-8 bytes the server sends are read as two characters
  EXPECT_EQ(f.Ask(5, u"Weight", value), 5);
  EXPECT_EQ(f.db.CloseNamedPipeConnection(5), 0);
  EXPECT_EQ(f.db.CloseNamedPipeConnection(5), CDbConversations::kFailed);
  EXPECT_EQ(f.db.OpenConversations(), 7);
  f.db.TerminateServerConversations();
}

TEST(DbConversations, PipeNamesFromPrefixLabelAndSettings) {
  Conversations f;
  std::u16string server, topic;
  f.db.ServerAndTopic(1, server, topic);
  EXPECT_EQ(CDbConversations::PipeName(server, topic), "LabelServer_LabelData");
  // the label's own names, then CLIENTNAME's defaults when the label has none
  ovn::CopyStringW(f.label->Extra().dbServer[kLabelServerPair], u"Stock", kServerNameChars);
  ovn::CopyStringW(f.label->Extra().dbTopic[kLabelServerPair], u"Items", kServerNameChars);
  f.db.ServerAndTopic(1, server, topic);
  EXPECT_EQ(CDbConversations::PipeName(server, topic), "Stock_Items");
  f.workspace.instancePrefix = u"X";
  f.db.ServerAndTopic(1, server, topic);
  EXPECT_EQ(CDbConversations::PipeName(server, topic), "XLabelServer_XLabelData");
  {
    DbServer x(f.runtime, "XLabelServer_XLabelData");
    ASSERT_TRUE(x.ready);
    EXPECT_EQ(f.db.localOpenDBconnection(1), 0);
    f.db.TerminateServerConversations();
  }
  f.workspace.instancePrefix.clear();
  // names from label files never leave the runtime folder's own sockets
  for (const char16_t* bad : {u"../x", u"a/b", u"a b", u"srv.1", u""})
    EXPECT_EQ(CDbConversations::PipeName(bad, u"Data"), "") << plat::Utf16ToUtf8(bad);
  ovn::CopyStringW(f.label->Extra().dbServer[kLabelServerPair], u"../up", kServerNameChars);
  EXPECT_EQ(f.db.localOpenDBconnection(1), CDbConversations::kFailed);
}

TEST(DbConversations, RefusedOpeningIsShownToTheHost) {
  RemoteFixture f(true);  // a recording host that refuses database connections
  testsupport::RuntimeFolder runtime;
  CDbConversations& db = f.ep.Conversations();
  db.connectWait = std::chrono::milliseconds(50);
  f.appHost.Clear();
  EXPECT_EQ(db.OpenConnectionToNamedPipeServer(1), 0);
  EXPECT_EQ(f.AppCount(appif::kShowDatabaseErrorText), 1);
  f.appHost.Answer(appif::kMayOpenDatabaseConnection, 1);
  {
    DbServer server(runtime, "LabelServer_LabelData");
    ASSERT_TRUE(server.ready);
    EXPECT_EQ(db.OpenConnectionToNamedPipeServer(1), 1);
    std::u16string name;
    EXPECT_EQ(db.EnumDBfieldNames(1, 3, name), 0);  // the server knows no "__1Name"
    db.TerminateServerConversations();
  }
  EXPECT_EQ(f.AppCount(appif::kShowDatabaseErrorText), 1);
}

// A label's barcode field reads its database column through the interface's conversation,
// record by record; a column the server does not know is reported to the host with the
// text of a missing column, and its name is kept in the workspace.
TEST(DbConversations, LabelFieldsReadTheirColumnsThroughTheConversation) {
  RemoteFixture f(true);
  testsupport::RuntimeFolder runtime;
  f.appHost.Answer(appif::kMayShowDatabaseError, 1);
  IDatabaseValues& values = f.ep;
  f.label->DbValues().SetSource(&values);
  auto* bar = new CFldBarcode(f.label.get());
  bar->SetFieldName(u"Article");
  bar->SetBarType(WORD(bartypes::kCode128));
  bar->Bar().dataSource = '#';
  bar->SetDatabaseNumber(1);
  bar->SetDatabaseFieldName(u"Long");
  f.label->AddFieldEx(bar, 0, 0);

  // no conversation open yet: the server cannot be asked
  std::u16string value = u"old";
  EXPECT_EQ(values.RequestDataFromDBserver(*f.label, 1, u"Long", value), CDbConversations::kFailed);
  EXPECT_EQ(value, u"");
  DbServer server(runtime, "LabelServer_LabelData");
  ASSERT_TRUE(server.ready);
  ASSERT_EQ(f.ep.Conversations().localOpenDBconnection(1), 0);
  EXPECT_EQ(bar->RefreshField(nullptr), 1);
  EXPECT_EQ(std::u16string(bar->GetFieldContent()), u"1234567");
  EXPECT_EQ(f.ep.Conversations().NextDatabaseRecord(), 0);
  EXPECT_EQ(bar->RefreshField(nullptr), 1);
  EXPECT_EQ(std::u16string(bar->GetFieldContent()), u"7654321");
  EXPECT_EQ(f.AppCount(appif::kDisplayDatabaseError), 0);

  bar->SetDatabaseFieldName(u"Nobody");
  EXPECT_EQ(bar->RefreshField(nullptr), 0);
  EXPECT_EQ(std::u16string(bar->GetFieldContent()), u"7654321") << "the content stays";
  std::vector<testsupport::HostCall> shown;
  for (const auto& call : f.appHost.Calls())
    if (call.code == appif::kDisplayDatabaseError) shown.push_back(call);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].words[0], 1);    // the database
  EXPECT_EQ(shown[0].words[1], 329);  // the text of a missing column
  EXPECT_EQ(f.workspace.MissingFieldName(), u"Nobody");
  f.ep.Conversations().TerminateServerConversations();

  // Which codes are reported, and with which text.
  struct Code {
    int code, text;
  };
  for (const Code& c : {Code{-6, 329}, Code{-5, 327}, Code{-2, 236}, Code{-3, 328}, Code{-1, 328}, Code{-9, 328},
                        Code{-4, 0}, Code{0, 0}, Code{5, 0}})
    EXPECT_EQ(CDbConversations::DatabaseErrorText(c.code), c.text) << c.code;
  f.label->DbValues().SetSource(nullptr);
}

TEST(DbConversations, SimulatedFieldsStandInForAnAbsentServer) {
  testsupport::TempWorkspace tw;
  ASSERT_TRUE(tw.bound);
  const auto file = tw.tmp / "Ovn.dbc";
  int status = -1;
  testsupport::RunCommand("/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                          "c.execute('create table EXTPROGFIELDS(NAME text, VALUE text)'); "
                          "c.executemany('insert into EXTPROGFIELDS values (?,?)', [('A','1'),('B','2')]); "
                          "c.commit()\" " +
                              testsupport::ShellQuote(file.string()),
                          &status);
  ASSERT_EQ(status, 0);
  CExtProgSimulateData fields;
  ASSERT_EQ(fields.Fld_ReadFieldsFromFile(tw.ws, file), 1);
  ASSERT_EQ(fields.Fld_GetNoFields(), 2);
  EXPECT_EQ(fields.Fld_GetField(1)->value, u"2");
  EXPECT_EQ(fields.Fld_GetField(2), nullptr);
  EXPECT_EQ(fields.Fld_GetField(-1), nullptr);
  // a path that cannot be opened leaves the list as it was
  EXPECT_EQ(fields.Fld_ReadFieldsFromFile(tw.ws, tw.tmp / "missing.dbc"), 0);
  EXPECT_EQ(fields.Fld_GetNoFields(), 2);

  Conversations f;  // no server runs
  f.db.connectWait = std::chrono::milliseconds(50);
  f.db.SetSimulatedFields(&fields);
  EXPECT_EQ(f.db.localOpenDBconnection(1), CDbConversations::kFailed);  // settings off
  f.setup.Data().Config = CDbConversations::kConfigCode;
  f.setup.Data().AllowExternalProgSimulator = 1;
  f.setup.Data().EnableExternalProgSimulator = 1;
  CExtProgSimulateData empty;
  f.db.SetSimulatedFields(&empty);
  EXPECT_EQ(f.db.localOpenDBconnection(1), CDbConversations::kFailed);  // never with an empty list
  f.db.SetSimulatedFields(&fields);
  ASSERT_EQ(f.db.localOpenDBconnection(1), 0);
  EXPECT_EQ(f.db.simulatedData, 1);
  std::u16string value;
  EXPECT_EQ(f.Ask(1, u"__1Name", value), 1);
  EXPECT_EQ(value, u"A");
  EXPECT_EQ(f.Ask(1, u"__2Name", value), 1);
  EXPECT_EQ(value, u"B");
  EXPECT_EQ(f.Ask(1, u"__2Name", value), CDbConversations::kNoData);
  EXPECT_EQ(f.Ask(1, u"b", value), 1);
  EXPECT_EQ(value, u"2");
  EXPECT_EQ(f.Ask(1, u"C", value), CDbConversations::kNoSuchField);
  EXPECT_EQ(f.db.SendCommandToDBserver(1, "GOTO TOP"), 0);
  std::u16string name;
  EXPECT_EQ(f.db.EnumDBfieldNames(1, 1, name), 1);
  EXPECT_EQ(name, u"A");
  EXPECT_EQ(f.db.EnumDBfieldNames(0, 1, name), 1);
  EXPECT_EQ(name, u"B");
  EXPECT_EQ(f.db.EnumDBfieldNames(0, 1, name), 0);
  // the names as the designer's dialogs list them
  EXPECT_EQ(f.ep.ColumnNames(1), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_TRUE(f.ep.ColumnNames(3).empty());
  EXPECT_EQ(f.db.OpenSingleDbConnection(0), 1);
  EXPECT_EQ(f.db.OpenConnectionToNamedPipeServer(1), 1);  // open already
  // written back and read again
  fields.Fld_AddNewField(CExtProgSimulateData::Fld_CreateNewVariable(u"Caf\u00e9", u"it's"));
  ASSERT_EQ(fields.Fld_WriteFieldsToFile(tw.ws, file), 1);
  CExtProgSimulateData again;
  ASSERT_EQ(again.Fld_ReadFieldsFromFile(tw.ws, file), 1);
  ASSERT_EQ(again.Fld_GetNoFields(), 3);
  EXPECT_EQ(again.Find(u"CAF\u00e9")->value, u"it's");
}

// The label's own records: the SQLite file "<tmp>/items.db" of items (code, name) filled
// by `rows`, reached over ODBC under the label's connection name "Items".
void LabelRecordsFrom(Conversations& f, const std::string& rows) {
  testsupport::db::UseTestOdbcConfig();
  std::string error;
  const auto conns = testsupport::db::WriteSqliteConnection(f.tmp.path(), "Items", "items",
                                                            "CREATE TABLE items(code TEXT, name TEXT);" + rows,
                                                            {{"code", "", "", ""}, {"name", "", "", ""}}, &error);
  ASSERT_FALSE(conns.empty()) << error;
  ASSERT_EQ(f.label->NewDb().Init(plat::Utf8ToUtf16(conns.string()).c_str(),
                                  plat::Utf8ToUtf16(f.tmp.path().string()).c_str()),
            1);
  ovn::CopyStringW(f.label->Extra().connectionName, u"Items", 101);
}

// A label that lets go of its fields or of its link ends the conversations it had through
// the interface: the server sees each of them end. While the label keeps its output open
// they stay, except that a label going away counts its use of the driving program down.
TEST(DbConversations, ALabelLettingGoOfItsFieldsOrItsLinkEndsTheConversations) {
  enum How { kDeleteAllFields, kDestroyed, kUnlinked };
  struct Case {
    How how;
    int keepOutputOpen;
    int left;  // conversations left open
    std::size_t ended;
  };
  for (const Case& c : {Case{kDeleteAllFields, 0, 0, 2}, Case{kDestroyed, 0, 0, 2}, Case{kUnlinked, 0, 0, 2},
                        Case{kDeleteAllFields, 1, 2, 0}, Case{kDestroyed, 1, 1, 1}}) {
    SCOPED_TRACE(::testing::Message() << "how " << c.how << ", output kept open " << c.keepOutputOpen);
    Conversations f;
    DbServer server(f.runtime, "LabelServer_LabelData");
    ASSERT_TRUE(server.ready);
    f.label->SetRemoteLink(&f.ep);
    ASSERT_EQ(f.db.localOpenDBconnection(1), 0);
    ASSERT_EQ(f.db.localOpenDBconnection(3), 0);  // the conversation of "@3" fields
    ASSERT_EQ(f.db.OpenConversations(), 2);
    f.label->Data().remote.keepOutputOpen = c.keepOutputOpen;
    switch (c.how) {
      case kDeleteAllFields:
        f.label->DeleteAllFields();
        EXPECT_EQ(f.label->FieldList().FldGetFirstField(), nullptr);
        break;
      case kDestroyed:
        f.label.reset();
        break;
      case kUnlinked:
        f.label->SetRemoteLink(nullptr);
        break;
    }
    EXPECT_EQ(f.db.OpenConversations(), c.left);
    EXPECT_EQ(f.db.IsOpenDBconnection(1) + f.db.IsOpenDBconnection(3), c.left);
    const auto lines = server.Lines(2 + c.ended);
    EXPECT_EQ(std::size_t(std::count(lines.begin(), lines.end(), "END")), c.ended);
    if (f.label) f.label->SetRemoteLink(nullptr);
    f.db.TerminateServerConversations();
  }
}

}  // namespace

// Kind 2 is the label's own record set: no pipe, but the same calls. A field named "@2"
// and a column opens it; "SKIP" and "GOTO TOP" move it; a column it lacks is reported.
TEST(DbConversations, KindTwoIsTheLabelsOwnRecordSet) {
  testsupport::db::UseTestOdbcConfig();
  Conversations f(true);
  f.appHost.Answer(appif::kMayOpenDatabaseConnection, 1);
  const auto file = f.tmp.path() / "items.db";
  ASSERT_NO_FATAL_FAILURE(LabelRecordsFrom(f, "INSERT INTO items VALUES('A1','Anna'),('B2','Bert');"));
  auto* field = new testsupport::TestTextField(f.label.get(), u"@2name", u"", u"");
  field->dataType = 2;
  f.label->AddFieldEx(field, 0, 0);

  // present when it opens; a connection made for the test alone is closed again
  EXPECT_EQ(f.ep.CheckIfDatabaseServerPresentEx(2, 1), 2);
  EXPECT_EQ(f.label->Db_OkConnected(), 0);
  ASSERT_EQ(f.db.OpenDataBaseServers(*f.label), 1);
  EXPECT_EQ(f.db.IsOpenDBconnection(2), 1);
  EXPECT_EQ(f.db.OpenConversations(), 0) << "no pipe for the record set";
  const auto rows = testsupport::db::SqliteRows(file, "SELECT code, name FROM items");
  ASSERT_EQ(rows.size(), 2u);
  std::u16string value;
  EXPECT_EQ(f.ep.RequestData(2, u"name", value), 4);
  EXPECT_EQ(plat::Utf16ToUtf8(value), rows[0][1]);
  EXPECT_EQ(f.db.NextDatabaseRecord(), 0);
  EXPECT_EQ(f.Ask(2, u"code", value), 2);
  EXPECT_EQ(plat::Utf16ToUtf8(value), rows[1][0]);
  f.appHost.Clear();
  EXPECT_EQ(f.db.NextDatabaseRecord(), CDbConversations::kNoData) << "past the last record";
  // the host hears which kind failed, with the text of the end of data
  std::vector<testsupport::HostCall> moves;
  for (const auto& call : f.appHost.Calls())
    if (call.code == appif::kDisplayDatabaseError) moves.push_back(call);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].words[0], 2);
  EXPECT_EQ(moves[0].words[1], 327);
  EXPECT_EQ(moves[0].words[2], ToWord(static_cast<ICommandInterpreter*>(&f.ep)));
  EXPECT_EQ(f.db.RewindDatabases(), 1);
  EXPECT_EQ(f.Ask(2, u"name", value), 4);
  EXPECT_EQ(plat::Utf16ToUtf8(value), rows[0][1]);
  std::u16string name;
  EXPECT_EQ(f.db.EnumDBfieldNames(1, 2, name), 1);
  EXPECT_EQ(name, u"code");
  EXPECT_EQ(f.db.EnumDBfieldNames(0, 2, name), 1);
  EXPECT_EQ(name, u"name");
  EXPECT_EQ(f.db.EnumDBfieldNames(0, 2, name), 0);
  EXPECT_EQ(f.db.getDataBaseDataField(2, u"code", value, 4000), 1);
  EXPECT_EQ(value, u"A1");
  // the interface's database values of a field: the label answers database 2 itself
  IDatabaseValues& values = f.ep;
  EXPECT_EQ(values.RequestDataFromDBserver(*f.label, 2, u"name", value), 4);
  char16_t out[301] = {};
  int failed = 0;
  EXPECT_EQ(f.label->DbValues().myRequestDataFromDBserver(2, u"code", out, 301, nullptr, 0, &failed), 2);
  EXPECT_EQ(std::u16string(out), u"A1");
  f.appHost.Clear();
  EXPECT_EQ(f.db.getDataBaseDataField(2, u"Nobody", value, 4000), 0);
  EXPECT_EQ(f.workspace.MissingFieldName(), u"Nobody");
  EXPECT_EQ(f.AppCount(appif::kShowDatabaseErrorText), 1);
  EXPECT_EQ(f.db.IsOpenDBconnection(2), 0) << "a failed value closes the connection";
  EXPECT_EQ(f.label->Db_OkConnected(), 0);
  ovn::CopyStringW(f.label->Extra().connectionName, u"Missing", 101);
  EXPECT_EQ(f.ep.CheckIfDatabaseServerPresentEx(2, 1), 0);
}

// Server code 24 of the label's driver, through the label's link to the interface: without
// a database server the label's own records answer over ODBC, a column by name or by
// number; with a server its conversation answers first.
TEST(DbConversations, TheDriverAsksForColumnsOfTheLabelsDatabase) {
  Conversations f(true);
  f.appHost.Answer(appif::kMayOpenDatabaseConnection, 1);
  f.label->SetRemoteLink(&f.ep);
  testsupport::TestPrinterLabel driverHost;
  driverHost.databaseColumn = [&](bool byName, int number, std::u16string& name, std::u16string& value) {
    ILabelRemoteLink* link = f.label->GetRemoteLink();
    return link && link->DatabaseColumnForDriver(*f.label, byName, number, name, value) != 0;
  };
  struct Ask {
    int mode, column;
    std::string name;
  };
  auto ask = [&](const Ask& a, std::string& name, std::string& value) {
    PRNIO_DBFIELDREQUEST request{};
    request.mode = a.mode;
    request.column = a.column;
    std::strncpy(request.name, a.name.c_str(), sizeof request.name - 1);
    const int result = driverHost.printer.PrinterServer(SRV_DbFieldRequest, ToPrnWord(&request));
    name = request.name;
    value = request.value;
    return result;
  };
  std::string name, value;
  EXPECT_EQ(ask({1, 0, "name"}, name, value), 0) << "no connection can be made";

  const auto file = f.tmp.path() / "items.db";
  ASSERT_NO_FATAL_FAILURE(LabelRecordsFrom(f, "INSERT INTO items VALUES('A1','Gr\xC3\xBC\xC3\x9F" "e');"));
  const auto rows = testsupport::db::SqliteRows(file, "SELECT code, name FROM items");
  ASSERT_EQ(rows.size(), 1u);
  const std::string ansiName = plat::Utf16ToAnsi(plat::Utf8ToUtf16(rows[0][1]));
  ASSERT_EQ(ansiName, "Gr\xFC\xDF" "e");
  struct Case {
    Ask ask;
    int result;
    std::string name, value;
  } cases[] = {
      {{1, 0, "name"}, 1, "name", ansiName},
      {{0, 1, ""}, 1, "code", rows[0][0]},
      {{0, 2, ""}, 1, "name", ansiName},
      {{0, 3, ""}, 0, "", ""},
      {{0, 0, ""}, 0, "", ""},
      {{1, 0, "Nobody"}, 0, "Nobody", ""},
      {{1, 0, "code"}, 1, "code", rows[0][0]},  // the connection a missing column closed opens again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ask.name + std::to_string(c.ask.column));
    EXPECT_EQ(ask(c.ask, name, value), c.result);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(f.db.IsOpenDBconnection(2), 1);
  EXPECT_EQ(f.db.OpenConversations(), 0) << "no pipe for the label's own records";

  // a database server present: its conversation answers first
  DbServer server(f.runtime, "LabelServer_LabelData");
  ASSERT_TRUE(server.ready);
  EXPECT_EQ(ask({1, 0, "Name"}, name, value), 1);
  EXPECT_EQ(value, "Anna");
  EXPECT_EQ(f.db.IsOpenDBconnection(1), 1);
  f.label->SetRemoteLink(nullptr);
  EXPECT_EQ(f.db.OpenConversations(), 0);
}
