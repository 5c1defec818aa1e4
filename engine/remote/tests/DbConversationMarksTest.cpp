// What the conversations leave for others: the side of each field that the driver is told
// before its conversation opens, and the workspace's name of the last field a server did
// not know. Against the Python database server of the pipe transport.
#include <gtest/gtest.h>

#include "engine/label/model/LabelRecords.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/tests/DbServerProcess.h"
#include "engine/remote/tests/RemoteFixture.h"
#include "platform/runtime/RuntimeDir.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/RuntimeFolder.h"

namespace {

using remotetest::RemoteFixture;

// A text field whose values come from database server conversation 1.
class ServerField : public testsupport::TestTextField {
 public:
  using TestTextField::TestTextField;
  BYTE GetDatabaseNumber() override { return 1; }
};

struct MarkServer : remotetest::DbServerProcess {
  explicit MarkServer(const testsupport::RuntimeFolder& runtime)
      : DbServerProcess(runtime, "LabelServer_LabelData", R"([{"Name": "Anna"}])") {}
};

std::vector<std::intptr_t> SidesTold(const testsupport::TestDriver& driver) {
  std::vector<std::intptr_t> sides;
  for (const auto& [subCode, parameter] : driver.calls)
    if (subCode == subcode::PageSide) sides.push_back(parameter);
  return sides;
}

}  // namespace

TEST(DbConversationMarks, DriverHearsTheSideOfEachFieldBeforeItsServerOpens) {
  RemoteFixture f(false);
  testsupport::RuntimeFolder runtime;
  MarkServer server(runtime);
  ASSERT_TRUE(server.ready);
  auto* front = new ServerField(f.label.get(), u"FRONT");
  auto* back = new ServerField(f.label.get(), u"BACK");
  back->MoveFieldToSide(1);
  f.label->AddFieldEx(front, 0, 0);
  f.label->AddFieldEx(back, 0, 0);
  // the fixture's own field comes first; one-sided: every field is on the front
  f.driver.calls.clear();
  ASSERT_EQ(f.ep.Conversations().OpenDataBaseServers(*f.label), 1);
  EXPECT_EQ(SidesTold(f.driver), (std::vector<std::intptr_t>{0, 0, 0, 0, 0, 0}));
  // two-sided: the back field's side in both passes
  f.label->Record().flags |= kLabelDoubleSided;
  f.driver.calls.clear();
  ASSERT_EQ(f.ep.Conversations().OpenDataBaseServers(*f.label), 1);
  EXPECT_EQ(SidesTold(f.driver), (std::vector<std::intptr_t>{0, 0, 1, 0, 0, 1}));
  f.ep.Conversations().TerminateServerConversations();
}

TEST(DbConversationMarks, WorkspaceKeepsTheNameOfTheMissingField) {
  RemoteFixture f(false);
  testsupport::RuntimeFolder runtime;
  MarkServer server(runtime);
  ASSERT_TRUE(server.ready);
  CDbConversations& db = f.ep.Conversations();
  std::u16string value;
  EXPECT_EQ(db.getDataBaseDataField(1, u"Name", value, 100), 1);
  EXPECT_EQ(f.workspace.MissingFieldName(), u"");
  EXPECT_EQ(db.getDataBaseDataField(1, u"Nobody", value, 100), 0);
  EXPECT_EQ(f.workspace.MissingFieldName(), u"Nobody");
  // a failed field value of a print job: only the unknown field is kept
  db.DisplayDatabaseError(nullptr, 1, CDbConversations::kNoSuchField, u"Gone");
  EXPECT_EQ(f.workspace.MissingFieldName(), u"Gone");
  db.DisplayDatabaseError(nullptr, 1, CDbConversations::kNoData, u"Other");
  EXPECT_EQ(f.workspace.MissingFieldName(), u"Gone");
  db.TerminateServerConversations();
}

// The host hears the text of each code of a failed command; 0 and -3 are not reported.
TEST(DbConversationMarks, CommandErrorsReachTheHostWithTheirTexts) {
  RemoteFixture f(true);
  CDbConversations& db = f.ep.Conversations();
  struct Case {
    int code, text;
  };
  for (const Case& c : {Case{0, 0}, Case{-3, 0}, Case{-6, 329}, Case{-5, 327}, Case{-2, 236}, Case{-1, 328},
                        Case{-9, 328}}) {
    f.appHost.Clear();
    db.DisplayDBerr(3, c.code);
    const auto calls = f.appHost.Calls();
    if (!c.text) {
      EXPECT_TRUE(calls.empty()) << c.code;
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << c.code;
    EXPECT_EQ(calls[0].code, appif::kDisplayDatabaseError);
    EXPECT_EQ(calls[0].words[0], 3);
    EXPECT_EQ(calls[0].words[1], c.text) << c.code;
  }
}

// The test value answers the column "__DBFAKE__" without any conversation, brought to the
// pattern's length; it is not remembered as the last requested field.
TEST(DbConversationMarks, TheTestValueNeedsNoServer) {
  RemoteFixture f(false);
  CDbConversations& db = f.ep.Conversations();
  f.label->DbValues().SetPatchText(u"shown");
  db.lastRequestedField = u"before";
  std::u16string value;
  int error = 0;
  EXPECT_EQ(db.myRequestDataFromDBserver(1, u"__DBFAKE__", value, 0x7FFF, u"#######", 0, &error), 7);
  EXPECT_EQ(value, u"shown  ");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(db.lastRequestedField, u"before");
  EXPECT_EQ(db.OpenConversations(), 0);
  // the label's own values take it the same way
  char16_t out[20] = {};
  EXPECT_EQ(f.label->DbValues().myRequestDataFromDBserver(1, u"__DBFAKE__", out, 20, nullptr, 0, &error), 5);
  EXPECT_EQ(std::u16string(out), u"shown");
}
