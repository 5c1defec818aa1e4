// The magnetic-stripe and RFID fields fed by the Python database server program over the
// conversation a print job opens: the server's values reach the driver's records, an
// empty value encodes nothing, and a column the server does not know fails the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/fields/FldRfid.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/tests/DbServerProcess.h"
#include "platform/runtime/RuntimeDir.h"
#include "testsupport/host/RecordingHost.h"

namespace {

// Joins a label, a recording printer driver and the database link so a test can run a whole print
// job and then read what the driver was asked to encode. Tests build it before the
// DbServerProcess, which takes its runtime folder; the server is therefore destroyed first, ahead
// of the destructor below.
struct MediaJob {
  MediaJob() {
    plat::RuntimeDir();
    RegisterMagStripeFieldType();
    RegisterRfidFieldType();
    b.Install("MDB.d32");
    EXPECT_EQ(b.host.printer.LoadLabelDriver(u"MDB", nullptr), 1);
    auto& sink = labeltest::BoundLabel::sink();
    sink.AnswerCode(PRNIO_StartPrintLabel, 1);
    // Both encode requests arrive under PRNIO_GetPrinterName and are told apart by subCode alone.
    // The texts are copied into strings during the call, so the tests can compare them after the
    // job has returned. Other calls get nullopt, which leaves them unanswered by this handler.
    sink.OnCall([this](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_GetPrinterName) return std::nullopt;
      if (call.subCode == subcode::MagStripeEncode) {
        const auto* r = FromPrnWord<const PRNIO_MAGSTRIPE>(args[0]);
        tracks.push_back({FromPrnWord<const char>(r->track[0]), FromPrnWord<const char>(r->track[1]),
                          FromPrnWord<const char>(r->track[2])});
        return PrnWord(1);
      }
      if (call.subCode == subcode::RfidEncode) {
        tags.emplace_back(FromPrnWord<const char>(FromPrnWord<const PRNIO_RFIDENCODE>(args[0])->data));
        return PrnWord(1);
      }
      return std::nullopt;
    });
    tagLABEL_NEW& r = b.label->Record();
    r.columns = r.rows = 1;
    r.width = 400;
    r.height = 300;
    b.label->Data().job.lastPrinterOfSet = 1;
    ep.SetAppIf(&app);
    ep.SetLabelContext(b.label.get());
    b.label->SetRemoteLink(&ep);
    b.label->DbValues().SetSource(&ep);
    appHost.Answer(appif::kMayOpenDatabaseConnection, 1);
  }
  // The conversations end while the label and the link both still exist. The label's two pointers
  // to ep are then cleared because ep is declared after b and is destroyed before it.
  ~MediaJob() {
    ep.Conversations().TerminateServerConversations();
    b.label->SetRemoteLink(nullptr);
    b.label->DbValues().SetSource(nullptr);
  }
  // Track 0 carries fixed text and track 1 takes its value from the given column; track 2 is not
  // enabled and reaches the driver as an empty string. The column name has to fit sourceName.
  CFldMagStripe* Stripe(const char16_t* column) {
    auto* f = new CFldMagStripe(b.label.get());
    f->Mag().enabled[0] = f->Mag().enabled[1] = 1;
    f->Mag().source[1] = 1;
    std::u16string_view c(column);
    std::copy(c.begin(), c.end(), f->Mag().sourceName[1]);
    f->MergeTrackDataIntoObject(u"FIXED ONE", 0);
    b.label->AddField(f, 0, 0);
    return f;
  }
  CFldRfID* Tag(const char16_t* column) {
    auto* f = new CFldRfID(b.label.get());
    f->Rf().dataType = '#';
    f->Rf().databaseNumber = 1;
    f->SetDatabaseFieldName(column);
    b.label->AddField(f, 0, 0);
    return f;
  }
  // The tests ignore the result and judge the job by tracks, tags and the state of the label.
  int Job(int quantity) {
    b.label->Data().job.quantity = quantity;
    return b.label->PrintJob().StartPrintDialog(nullptr, 1);
  }

  // Declaration order matters from here on: app is built from the addresses of ws and setup and
  // from appHost, and b from all three, so each must exist before its user and outlive it.
  testsupport::RuntimeFolder runtime;
  CSetupData setup;
  CWorkspace ws;
  testsupport::RecordingHost appHost;
  CAppIf app{&ws, &setup, testsupport::RecordingHost::Function(), appHost.UserValue()};
  labeltest::BoundLabel b{&ws, &setup, &app};
  CExternProg ep;
  std::vector<std::vector<std::string>> tracks;
  std::vector<std::string> tags;
};

// The two records differ in Pan and Epc, so a job that moved on to the second record would show.
// Empty is a known column with no text, unlike a column that is absent from the records.
constexpr const char* kRecords = R"([{"Pan": "4111=2512", "Epc": "3034257BF7194E40", "Empty": ""},
                                     {"Pan": "5500=2601", "Epc": "30340000000000AA", "Empty": ""}])";

}  // namespace

// Two labels of the current record: the value is asked for each label.
TEST(MediaFieldDb, ServerValuesReachTheDriver) {
  MediaJob f;
  remotetest::DbServerProcess server(f.runtime, "LabelServer_LabelData", kRecords);
  ASSERT_TRUE(server.ready);
  f.Stripe(u"Pan");
  f.Tag(u"Epc");
  f.Job(2);
  ASSERT_EQ(f.tracks.size(), 2u);
  EXPECT_EQ(f.tracks[0], (std::vector<std::string>{"FIXED ONE", "4111=2512", ""}));
  EXPECT_EQ(f.tracks[1], f.tracks[0]);
  EXPECT_EQ(f.tags, (std::vector<std::string>{"3034257BF7194E40", "3034257BF7194E40"}));
  const auto lines = server.Lines(5);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "REQ Pan"), 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "REQ Epc"), lines.end());
}

TEST(MediaFieldDb, AnEmptyValueEncodesNothing) {
  MediaJob f;
  remotetest::DbServerProcess server(f.runtime, "LabelServer_LabelData", kRecords);
  ASSERT_TRUE(server.ready);
  auto* tag = f.Tag(u"Empty");
  // Built by hand because Stripe() would add fixed text on track 0, and the stripe would then have
  // something to encode. Here the only enabled track is the one fetched empty.
  auto* stripe = new CFldMagStripe(f.b.label.get());
  stripe->Mag().enabled[2] = 1;
  stripe->Mag().source[2] = 1;
  std::u16string_view c(u"Empty");
  std::copy(c.begin(), c.end(), stripe->Mag().sourceName[2]);
  f.b.label->AddField(stripe, 0, 0);
  f.Job(1);
  EXPECT_TRUE(f.tags.empty()) << "no tag data, no encoding";
  EXPECT_EQ(tag->Content(), u"");
  EXPECT_EQ(stripe->Content(), nullptr) << "every fetched track empty: no content block";
  EXPECT_TRUE(f.tracks.empty());
}

TEST(MediaFieldDb, AnUnknownColumnFailsTheField) {
  MediaJob f;
  remotetest::DbServerProcess server(f.runtime, "LabelServer_LabelData", kRecords);
  ASSERT_TRUE(server.ready);
  // Neither record has this column, so the request itself fails; compare the Empty column, which
  // is answered with an empty value and leaves nothing to encode.
  auto* tag = f.Tag(u"Nobody");
  f.Job(1);
  EXPECT_TRUE(f.tags.empty());
  EXPECT_EQ(tag->IsDatabaseError(), 1);
  EXPECT_NE(f.b.label->Data().job.cancelled, 0) << "a tag without its data stops the job";
}

// EPC data: the server's value is variable data for the merge module; without the module
// the label fails rather than give every tag the stored EPC data.
TEST(MediaFieldDb, EpcDataWithoutTheMergeModuleFailsTheLabel) {
  MediaJob f;
  remotetest::DbServerProcess server(f.runtime, "LabelServer_LabelData", kRecords);
  ASSERT_TRUE(server.ready);
  auto* tag = f.Tag(u"Pan");
  tag->Rf().dataFormat = 2;
  // Stored content is set on purpose: with none, an empty tags list would not show that the field
  // refused to fall back on it.
  tag->SetContent(u"3034000011112222");
  f.Job(1);
  EXPECT_TRUE(f.tags.empty()) << "the stored EPC data is never encoded in place of the merged data";
  // The failure must also be reported to the host, not just leave the tag unencoded.
  const auto codes = f.appHost.Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), int(appif::kShowFieldMessage)), codes.end());
}
