// What the conversations leave for others: the side of each field that the driver is told
// before its conversation opens, and the workspace's name of the last field a server did
// not know. Against the Python database server of the pipe transport.
#include <gtest/gtest.h>

#include "engine/label/LabelRecords.h"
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
    if (subCode == 172) sides.push_back(parameter);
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
