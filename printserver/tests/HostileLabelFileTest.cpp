// Label files a user is sent are outside input: the print server refuses one it cannot
// read whole with a reason, and goes on serving.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;

constexpr char kHostileFileKey[] = "HostileFileKey7";

}  // namespace

// A variable whose settings are a million "[" ended the server with a stack overflow.
TEST(HostileLabelFile, DeeplyNestedVariableSettingsAreRefusedWithAReason) {
  Installation inst("", std::string("SQLiteLabelFiles=1\r\nLabelFileKey=") + kHostileFileKey + "\r\n");
  auto server = inst.PrintServer(true);
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  const std::filesystem::path data = inst.DataHome() / "orvane";
  {
    FramedClient client(inst.port);
    ASSERT_EQ(client.Request("CREATELABEL deep.lbld 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
    ASSERT_NE(client.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Hello"), "-1");
    ASSERT_EQ(client.Request("SAVELABELWAIT 0 deep.lbld"), "1");
    ASSERT_EQ(client.Request("SAVELABELWAIT 0 plain.lbld"), "1");
  }
  int status = -1;
  const std::string out = sqltest::Sqlcipher(
      data / "deep.lbld", kHostileFileKey,
      "INSERT INTO VARIABLES (NAME, TYPE, SETTINGS) VALUES ('Deep', 'FIXEDTEXT', "
      "replace(hex(zeroblob(500000)), '0', '['));",
      &status);
  ASSERT_EQ(status, 0) << out;

  FramedClient client(inst.port);
  EXPECT_EQ(client.Request("LABEL deep.lbld"), "0");
  const auto reason = server->ReadUntil("Label ", std::chrono::seconds(30));
  ASSERT_TRUE(reason);
  EXPECT_NE(reason->find("deep.lbld was not opened: the settings of its variable \"Deep\" are nested deeper than"),
            std::string::npos)
      << *reason;
  // the same connection and a new one are served, and a sound file opens
  EXPECT_EQ(client.Request("LABEL plain.lbld"), "1");
  EXPECT_EQ(client.Request("GETNOFIELDS"), "1");
  FramedClient another(inst.port);
  EXPECT_EQ(another.Request("GETLABELDIR"), data.string());
  client.Close();
  another.Close();
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_TRUE(server->ReadUntil("OvnPrintServer: stopped", std::chrono::seconds(30)));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}

// A view runs its query whenever a reader names it, and one that recurses without end kept
// the session for ever, its rows growing; a trigger does the same to a save: label files
// holding views or triggers are refused with a reason, and the server serves on.
TEST(HostileLabelFile, ViewsAndTriggersAreRefusedWithAReason) {
  Installation inst("", std::string("SQLiteLabelFiles=1\r\nLabelFileKey=") + kHostileFileKey + "\r\n");
  auto server = inst.PrintServer(true);
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  const std::filesystem::path data = inst.DataHome() / "orvane";
  const char* const kViews = " was not opened: it holds views, which no label file has";
  const char* const kTriggers = " was not opened: it holds triggers, which no label file has";
  const struct {
    const char* name;
    const char* statements;
    const char* reason;
  } kCases[] = {
      {"endless.lbld",
       "ALTER TABLE VERSIONS RENAME TO V0; CREATE VIEW VERSIONS AS WITH RECURSIVE c(n) AS "
       "(SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT V0.* FROM V0, c;",
       kViews},
      {"view.lbld", "CREATE VIEW SEEN AS SELECT * FROM FIELDS;", kViews},
      // every field row a save writes would make rows without end
      {"grows.lbld",
       "CREATE TABLE GROWS (N INTEGER); CREATE TRIGGER grow AFTER INSERT ON FIELDS BEGIN INSERT INTO GROWS "
       "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT n FROM c; END;",
       kTriggers},
      // one that fires itself, endless where a connection lets triggers recurse
      {"itself.lbld",
       "CREATE TRIGGER again AFTER INSERT ON VARIOUS BEGIN INSERT INTO VARIOUS VALUES (NEW.PROPERTY || 'x', ''); "
       "END;",
       kTriggers},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      FramedClient client(inst.port);
      ASSERT_EQ(client.Request(std::string("CREATELABEL ") + c.name + " 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
      ASSERT_NE(client.Request("ADDNEWFIELD 1 10 20 300 80 T 1 Hello"), "-1");
      ASSERT_EQ(client.Request(std::string("SAVELABELWAIT 0 ") + c.name), "1");
    }
    int status = -1;
    const std::string out = sqltest::Sqlcipher(data / c.name, kHostileFileKey, c.statements, &status);
    ASSERT_EQ(status, 0) << out;
    FramedClient client(inst.port);
    EXPECT_EQ(client.Request(std::string("LABEL ") + c.name), "0");
    const auto reason = server->ReadUntil("Label ", std::chrono::seconds(30));
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find(std::string(c.name) + c.reason), std::string::npos) << *reason;
    EXPECT_EQ(client.Request("GETLABELDIR"), data.string());
    // nor is such a file saved over: it stays as it is
    ASSERT_EQ(client.Request("CREATELABEL other.lbld 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
    EXPECT_EQ(client.Request(std::string("SAVELABELWAIT 0 ") + c.name), "0");
    EXPECT_EQ(sqltest::Sqlcipher(data / c.name, kHostileFileKey,
                                 "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger');"),
              "1\n");
  }
  FramedClient client(inst.port);
  ASSERT_EQ(client.Request("CREATELABEL plain.lbld 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
  ASSERT_EQ(client.Request("SAVELABELWAIT 0 plain.lbld"), "1");
  // what the server writes holds neither
  EXPECT_EQ(sqltest::Sqlcipher(data / "plain.lbld", kHostileFileKey,
                               "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('view', 'trigger');"),
            "0\n");
  EXPECT_EQ(client.Request("LABEL plain.lbld"), "1");
  client.Close();
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_TRUE(server->ReadUntil("OvnPrintServer: stopped", std::chrono::seconds(30)));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}

// A rich text of a million "{" in a label file: the file opens, the field is drawn from as
// many groups as the reader keeps open, and the server goes on serving.
TEST(HostileLabelFile, RichTextNestedAMillionDeepIsDrawnAndTheServerServesOn) {
  Installation inst("", std::string("SQLiteLabelFiles=1\r\nLabelFileKey=") + kHostileFileKey + "\r\n");
  auto server = inst.PrintServer(true);
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  const std::filesystem::path data = inst.DataHome() / "orvane";
  std::optional<std::string> field;
  {
    FramedClient client(inst.port);
    ASSERT_EQ(client.Request("CREATELABEL rich.lbld 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
    field = client.Request("ADDNEWFIELD 18 10 20 300 80 RT 1 x \"{\\rtf1 RICH}\"");
    ASSERT_TRUE(field && *field != "-1");
    ASSERT_EQ(client.Request("SAVELABELWAIT 0 rich.lbld"), "1");
  }
  int status = -1;
  const std::string out = sqltest::Sqlcipher(data / "rich.lbld", kHostileFileKey,
                                             "UPDATE FIELDSEXTRA SET FIELDVALUE = '\"{\\\\rtf1 ' || "
                                             "replace(hex(zeroblob(500000)), '0', '{') || 'DEEP\"' "
                                             "WHERE FIELDPROPERTY = 'CONTENT';",
                                             &status);
  ASSERT_EQ(status, 0) << out;

  FramedClient client(inst.port);
  ASSERT_EQ(client.Request("LABEL rich.lbld"), "1");
  ASSERT_EQ(client.Request("GETNOFIELDS"), "1");
  // the field holds the text as the file has it
  const auto block = client.Request("STRINGGETLABELFIELD RT");
  ASSERT_TRUE(block.has_value());
  EXPECT_GT(std::count(block->begin(), block->end(), '{'), 1'000'000);
  const auto picture = client.Request("GETLABELOBJECT " + *field + " 300 80 255");
  ASSERT_TRUE(picture.has_value());
  EXPECT_NE(*picture, "0");
  FramedClient another(inst.port);
  EXPECT_EQ(another.Request("GETLABELDIR"), data.string());
  EXPECT_EQ(client.Request("GETNOFIELDS"), "1");
  client.Close();
  another.Close();
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_TRUE(server->ReadUntil("OvnPrintServer: stopped", std::chrono::seconds(30)));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}

// What saves killed in an earlier run left beside the label files is removed at the start;
// files of other names, and those of a writer that still runs, stay.
TEST(HostileLabelFile, TemporaryFilesOfKilledSavesAreRemovedAtTheStart) {
  Installation inst;
  const std::filesystem::path data = inst.DataHome() / "orvane";
  std::filesystem::create_directories(data);
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
  const std::vector<std::string> removed = {".a.lbld.tmp" + dead + "-123", ".a.lbld.tmp" + dead + "-123-journal",
                                            ".b.lblu.tmp" + dead + "-9"};
  const std::vector<std::string> kept = {"a.lbld", ".a.lbld.tmp" + alive + "-5", "c.tmp" + dead + "-1",
                                         ".notes.tmp" + dead + "-draft", ".d.lbld.tmp" + dead};
  for (const auto& name : removed) inst.tmp.Write("data/orvane/" + name, "x");
  for (const auto& name : kept) inst.tmp.Write("data/orvane/" + name, "x");
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  for (const auto& name : removed) EXPECT_FALSE(std::filesystem::exists(data / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(data / name)) << name;
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
}
