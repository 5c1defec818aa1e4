// The interface as the link of the labels it drives: labels it makes reach it, the notice to
// the driving program goes to the conversation its reply names give (the label's own names
// are put back), a refused conversation drops the notice silently, and the conversations
// end with the command pipe. Against the Python database server of the pipe transport.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/hostif/HostBlock.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/NewDb.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/tests/DbServerProcess.h"
#include "engine/remote/tests/RemoteFixture.h"
#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/label/TestRemoteLink.h"

namespace {

using remotetest::RemoteFixture;

std::u16string NameOf(const char16_t* text) { return std::u16string(text); }

}  // namespace

TEST(ExternProgLink, LabelsTheInterfaceMakesAreLinkedToIt) {
  RemoteFixture f(false);
  auto* made = new CLabel(nullptr, &f.app, &f.workspace, &f.setup);
  f.ep.AdoptLabel(made);
  EXPECT_EQ(made->GetRemoteLink(), static_cast<ILabelRemoteLink*>(&f.ep));
  EXPECT_EQ(made->DbValues().Source(), static_cast<IDatabaseValues*>(&f.ep));
  f.ep.CloseMyLabel(1);
  // a label that has a link of its own keeps it
  testsupport::TestRemoteLink own;
  auto* linked = new CLabel(nullptr, &f.app, &f.workspace, &f.setup);
  linked->SetRemoteLink(&own);
  f.ep.AdoptLabel(linked);
  EXPECT_EQ(linked->GetRemoteLink(), &own);
  EXPECT_EQ(linked->DbValues().Source(), static_cast<IDatabaseValues*>(&f.ep));
  f.ep.CloseMyLabel(1);
}

TEST(ExternProgLink, TheNoticeGoesToTheReplyNamesAndTheLabelKeepsItsOwn) {
  RemoteFixture f(false);
  testsupport::RuntimeFolder runtime;
  plat::RuntimeDir();
  f.ep.Conversations().connectWait = std::chrono::milliseconds(200);
  ovn::CopyStringW(f.label->Extra().dbServer[kLabelServerPair], u"Stock", kServerNameChars);
  ovn::CopyStringW(f.label->Extra().dbTopic[kLabelServerPair], u"Items", kServerNameChars);
  ILabelRemoteLink& link = f.ep;
  // nobody listens: dropped without a message, the names as they were
  f.appHost.Clear();
  EXPECT_EQ(link.SendCommandToClient(*f.label, "PRINTFINISHED", u"Client", u"Topic"), 0);
  EXPECT_EQ(f.AppCount(appif::kShowDatabaseErrorText), 0);
  EXPECT_EQ(f.ep.Conversations().OpenConversations(), 0);
  {
    remotetest::DbServerProcess client(runtime, "Client_Topic", "[]");
    ASSERT_TRUE(client.ready);
    EXPECT_EQ(link.SendCommandToClient(*f.label, "PRINTFINISHED", u"Client", u"Topic"), 1);
    EXPECT_EQ(NameOf(f.label->Extra().dbServer[kLabelServerPair]), u"Stock");
    EXPECT_EQ(NameOf(f.label->Extra().dbTopic[kLabelServerPair]), u"Items");
    // the conversation stays open for the next notice
    EXPECT_EQ(link.SendCommandToClient(*f.label, "PRINTFINISHED ABORTED", u"Client", u"Topic"), 1);
    const auto lines = client.Lines(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"REQ __IsUnicodeData", "CMD PRINTFINISHED", "CMD PRINTFINISHED ABORTED"}));
    EXPECT_EQ(f.ep.Conversations().OpenConversations(), 1);
    // the command pipe's end ends the conversations opened for its clients
    ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
    f.ep.CloseNamedPipe();
    EXPECT_EQ(f.ep.Conversations().OpenConversations(), 0);
    EXPECT_EQ(link.IsOpenDBconnection(1), 0);
  }
  EXPECT_EQ(NameOf(f.label->Extra().dbServer[kLabelServerPair]), u"Stock");
}

namespace {
// A SQLite file of three rows behind the connection "Rows" of a connection folder.
std::filesystem::path RowsConnectionFolder(const testsupport::TempFolder& folder) {
  testsupport::db::UseTestOdbcConfig();
  std::string error;
  const auto conns = testsupport::db::WriteSqliteConnection(
      folder.path(), "Rows", "rows", "CREATE TABLE rows(id INTEGER); INSERT INTO rows VALUES(1),(2),(3);",
      {{"id", "", "", ""}}, &error);
  EXPECT_FALSE(conns.empty()) << error;
  return conns;
}

std::unique_ptr<CLabel> LabelOnRows(RemoteFixture& f, const std::filesystem::path& conns) {
  auto label = std::make_unique<CLabel>(nullptr, &f.app, &f.workspace, &f.setup);
  const std::u16string folder = plat::WideFromPath(conns);
  EXPECT_EQ(label->NewDb().Init(folder.c_str(), folder.c_str()), 1);
  label->PutOdbcConnectionNameIntoLabel(u"Rows", nullptr);
  return label;
}
}  // namespace

TEST(ExternProgLink, TheOwnConnectionIsTheActiveLabels) {
  enum Found { kHostCurrent, kBound, kHostNamed, kNone };
  for (Found found : {kHostCurrent, kBound, kHostNamed, kNone}) {
    testsupport::TempFolder tmp;
    const auto conns = RowsConnectionFolder(tmp);
    RemoteFixture f;
    auto asking = LabelOnRows(f, conns);
    auto active = LabelOnRows(f, conns);
    asking->SetRemoteLink(&f.ep);
    f.ep.SetLabelContext(found == kBound ? active.get() : nullptr);
    if (found == kHostCurrent) f.appHost.Answer(appif::kGetActiveLabel, ToWord<ILabel>(active.get()));
    if (found == kHostNamed) f.appHost.Answer(appif::kCommandLabel, ToWord<ILabel>(active.get()));
    CLabel* target = found == kNone ? asking.get() : active.get();
    CLabel* bystander = found == kNone ? active.get() : asking.get();
    // the host refuses first: nothing opens
    f.appHost.Answer(appif::kMayOpenDatabaseConnection, 0);
    EXPECT_EQ(asking->OpenOdbcConnection(), 0) << found;
    EXPECT_EQ(target->Db_OkConnected(), 0) << found;
    f.appHost.Answer(appif::kMayOpenDatabaseConnection, 1);
    EXPECT_EQ(asking->OpenOdbcConnection(), 1) << found;
    EXPECT_EQ(asking->IsDatabaseOpen(), 1) << found;
    EXPECT_EQ(f.ep.IsOpenDBconnection(2), 1) << found;
    EXPECT_EQ(target->Db_OkConnected(), 1) << found;
    EXPECT_EQ(target->Db_GetNoRecords(), 3) << found;
    EXPECT_EQ(bystander->Db_OkConnected(), 0) << found;
    asking->CloseOdbcConnection();
    EXPECT_EQ(asking->IsDatabaseOpen(), 0) << found;
    EXPECT_EQ(f.ep.IsOpenDBconnection(2), 0) << found;
    EXPECT_EQ(target->Db_OkConnected(), 0) << found;
    f.ep.SetLabelContext(nullptr);
  }
}
