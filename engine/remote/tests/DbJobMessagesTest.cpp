// A print job of a label whose "@" field names a column the database server does not know:
// the label reaches the server through the interface that drives it, the host hears of the
// failure once per job (unless it answers 0 to event 37 or the label's database messages
// are off), and the job prints no label with a missing value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/tests/DbServerProcess.h"
#include "platform/runtime/RuntimeDir.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/label/TestPrintFields.h"

namespace {

using testsupport::TestPrintField;

struct JobWithServer {
  JobWithServer() {
    plat::RuntimeDir();
    b.Install("PDBJ.d32");
    EXPECT_EQ(b.host.printer.LoadLabelDriver(u"PDBJ", nullptr), 1);
    labeltest::BoundLabel::sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    tagLABEL_NEW& r = b.label->Record();
    r.columns = r.rows = 1;
    r.width = 400;
    r.height = 300;
    field = new TestPrintField(b.label.get(), TestPrintField::kText, u"", RECT{0, 0, 200, 50});
    // conversation 1, a column the server does not know
    ovn::CopyStringW(field->Record().name, u"@1Nobody", 30);
    field->dataType = 2;
    field->serialOk = 0;  // each label drawn by the engine
    b.label->AddField(field, 0, 0);
    b.label->Data().job.lastPrinterOfSet = 1;
    // the label is driven through the interface, as one it made itself would be
    ep.SetAppIf(&app);
    ep.SetLabelContext(b.label.get());
    b.label->SetRemoteLink(&ep);
    b.label->DbValues().SetSource(&ep);
    appHost.Answer(appif::kMayOpenDatabaseConnection, 1);
  }
  ~JobWithServer() {
    ep.Conversations().TerminateServerConversations();
    b.label->SetRemoteLink(nullptr);
    b.label->DbValues().SetSource(nullptr);
  }
  int Job(int quantity) {
    b.label->Data().job.quantity = quantity;
    return b.label->PrintJob().StartPrintDialog(nullptr, 1);
  }
  std::vector<testsupport::HostCall> Calls(int code) const {
    std::vector<testsupport::HostCall> out;
    for (const auto& c : appHost.Calls())
      if (c.code == code) out.push_back(c);
    return out;
  }

  testsupport::RuntimeFolder runtime;
  CSetupData setup;
  CWorkspace ws;
  testsupport::RecordingHost appHost;
  CAppIf app{&ws, &setup, testsupport::RecordingHost::Function(), appHost.UserValue()};
  labeltest::BoundLabel b{&ws, &setup, &app};
  CExternProg ep;
  TestPrintField* field = nullptr;
};

}  // namespace

TEST(DbJobMessages, AMissingColumnIsReportedOncePerJobAndNothingPrints) {
  struct Case {
    HostWord answer37;
    int messagesOff;
    std::size_t asked, shown;  // events 37 and 36 over two jobs
  };
  for (const Case& c : {Case{1, 0, 2, 2}, Case{0, 0, 2, 0}, Case{1, 1, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "answer " << c.answer37 << ", messages off " << c.messagesOff);
    JobWithServer f;
    remotetest::DbServerProcess server(f.runtime, "LabelServer_LabelData", R"([{"Name": "Anna"}, {"Name": "Bert"}])");
    ASSERT_TRUE(server.ready);
    f.appHost.Answer(appif::kMayShowDatabaseError, c.answer37);
    f.b.label->Data().remote.noDbErrorMessage = c.messagesOff;
    f.Job(3);
    f.Job(3);
    EXPECT_EQ(f.Calls(appif::kMayShowDatabaseError).size(), c.asked);
    const auto shown = f.Calls(appif::kDisplayDatabaseError);
    ASSERT_EQ(shown.size(), c.shown);
    for (const auto& call : shown) {
      EXPECT_EQ(call.words[0], 1);    // the conversation
      EXPECT_EQ(call.words[1], 329);  // the text of a missing column
      EXPECT_EQ(call.words[2], ToWord(static_cast<ICommandInterpreter*>(&f.ep)));
    }
    EXPECT_EQ(f.ws.MissingFieldName(), u"Nobody");
    EXPECT_TRUE(f.field->texts.empty()) << "a label without its value was printed";
    EXPECT_EQ(f.b.label->Data().job.cancelled, 1);
    EXPECT_TRUE(f.b.ErrorTexts().empty()) << "reported through the interface only";
    // the server was asked for the column, through the conversation the job opened
    const auto lines = server.Lines(2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "REQ Nobody"), lines.end());
  }
}

// A job a driving program started over the command pipe: the fields' server answers, the
// labels print, and the program hears the end of the job on the conversation its reply
// names give.
TEST(DbJobMessages, TheDrivingProgramHearsTheEndOfItsJob) {
  JobWithServer f;
  remotetest::DbServerProcess server(f.runtime, "LabelServer_LabelData", R"([{"Name": "Anna"}, {"Name": "Bert"}])");
  remotetest::DbServerProcess client(f.runtime, "Client_Topic", "[]");
  ASSERT_TRUE(server.ready && client.ready);
  ovn::CopyStringW(f.field->Record().name, u"@1Name", 30);
  tagPRINT_JOB& j = f.b.label->Data().job;
  j.externalPrint = 1;
  j.externalQuantity = 2;
  ovn::CopyStringW(j.replyServer, u"Client", kReplyNameChars);
  ovn::CopyStringW(j.replyTopic, u"Topic", kReplyNameChars);
  EXPECT_EQ(f.b.label->PrintJob().StartPrintDialog(nullptr, 1), 1);
  EXPECT_EQ(f.field->texts.size(), 2u);
  EXPECT_TRUE(f.Calls(appif::kDisplayDatabaseError).empty());
  const auto lines = client.Lines(2);
  EXPECT_EQ(lines, (std::vector<std::string>{"REQ __IsUnicodeData", "CMD PRINTFINISHED"}));
  const auto asked = server.Lines(3);
  EXPECT_NE(std::find(asked.begin(), asked.end(), "REQ Name"), asked.end());
}
