// The transport on a line the test plays: the message header and its chunks, progress to the
// host, the readable test form, headerless formats, replies, and the stored batch.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderLink.h"
#include "PrinterDrivers/drvcoder/CoderRecords.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/coder/CoderPrinterModel.h"

namespace {

// A line that keeps every write per port and answers from its queue of reply bytes.
class PlayedLine : public CoderLine {
 public:
  std::size_t Write(const char* bytes, std::size_t count) override {
    if (!open) return 0;
    writes.emplace_back(bytes, count);
    sent[port] += std::string(bytes, count);
    if (answerAcks) {
      model[port].Feed(std::string_view(bytes, count));
      while (acked[port] < model[port].acksOwed) {
        ++acked[port];
        for (char c : std::string("~0000004\x1BZOK")) replies.push_back(c);
      }
    }
    return count;
  }
  int ReadByte(int) override {
    if (replies.empty()) return -1;
    const int b = static_cast<unsigned char>(replies.front());
    replies.pop_front();
    return b;
  }
  bool Bidirectional() const override { return answers; }
  bool Open(const std::string& name, const std::string&) override {
    port = name;
    opened.push_back(name);
    return open = true;
  }
  void Close() override { open = false; }
  void Reply(std::string_view bytes) { replies.insert(replies.end(), bytes.begin(), bytes.end()); }

  bool open = true, answers = false, answerAcks = false;
  std::string port = "A";
  std::vector<std::string> writes, opened;
  std::map<std::string, std::string> sent;
  std::map<std::string, testsupport::CoderPrinterModel> model;
  std::map<std::string, int> acked;
  std::deque<char> replies;
};

class CoderLinkTest : public testing::Test {
 protected:
  void Use(const char* params) {
    ParseCoderParams(params, settings);
    link.line = &line;
    link.settings = &settings;
    link.progress = [this](int request, long value) { progress.emplace_back(request, value); };
    link.labelPath = "C:\\Labels\\box.lbl";
  }
  // A format whose payload (from the ESC of "F" to the end of "Q") is `payload` bytes.
  void FormatOf(std::size_t payload) {
    ASSERT_TRUE(link.OpenFormat(false));
    // the "F" record, a text record of 19 bytes and its data, the print byte, the "Q" record
    const std::size_t fixed = 12 + 19 + 1 + 7;
    ASSERT_GT(payload, fixed);
    link.SendRecord("T01000000001200" "0F" + std::string(payload - fixed, 'x') + char(kCoderVt));
    ASSERT_TRUE(link.PrintCommand(1));
  }

  CoderSettings settings;
  PlayedLine line;
  CoderLink link;
  std::vector<std::pair<int, long>> progress;
};

TEST_F(CoderLinkTest, AThousandBytesGoOutWholeWithoutProgress) {
  Use("TT64 H");
  FormatOf(1000);
  const std::string& s = line.sent["A"];
  ASSERT_EQ(s.size(), 1008u);
  EXPECT_EQ(s.substr(0, 8), "~0001000");
  EXPECT_EQ(s.substr(8, 12), "\x1B" "FBOX       ");
  EXPECT_EQ(s.substr(s.size() - 8), "\xFF\x1BQ00001");
  EXPECT_TRUE(progress.empty());
  EXPECT_FALSE(link.formatOpen);
  EXPECT_FALSE(link.HasBuffer());
}

TEST_F(CoderLinkTest, FiveThousandBytesGoInChunksWithProgressByTenths) {
  Use("TT64 H");
  FormatOf(5000);
  ASSERT_EQ(line.sent["A"].size(), 5008u);
  ASSERT_GE(line.writes.size(), 2u);
  EXPECT_EQ(line.writes[0], "~0005000");
  std::size_t total = 0;
  for (std::size_t i = 1; i < line.writes.size(); ++i) {
    EXPECT_LE(line.writes[i].size(), kCoderChunk);
    total += line.writes[i].size();
  }
  EXPECT_EQ(total, 5000u);
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front(), std::make_pair(int(SRV_StartBitmapStatus), 5000L));
  EXPECT_EQ(progress.back(), std::make_pair(int(SRV_EndBitmapStatus), 0L));
  // one report per tenth reached, each further on than the one before
  long last = -1;
  int updates = 0;
  for (std::size_t i = 1; i + 1 < progress.size(); ++i) {
    EXPECT_EQ(progress[i].first, SRV_UpdateBitmapStatus);
    EXPECT_GE(progress[i].second, last);
    last = progress[i].second;
    ++updates;
  }
  EXPECT_EQ(last, 5000);
  EXPECT_EQ(updates, 10 + 1);  // tenths 0 to 9 and the end position
  testsupport::CoderPrinterModel m;
  m.Feed(line.sent["A"]);
  m.Finish();
  EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
  ASSERT_EQ(m.printed.size(), 1u);
}

TEST_F(CoderLinkTest, NoHeadersSendRecordsAsTheyComeAndCloseTheFormat) {
  Use("NG8 NH");
  ASSERT_TRUE(link.OpenFormat(false));
  EXPECT_FALSE(link.HasBuffer());
  EXPECT_EQ(line.sent["A"], "\x1B" "FBOX       ");
  ASSERT_TRUE(link.PrintCommand(2));
  EXPECT_EQ(line.sent["A"], "\x1B" "FBOX       \xFF\x1BQ00002");
  EXPECT_FALSE(link.formatOpen);
  // the next label opens its own format
  ASSERT_TRUE(link.OpenFormat(false));
  EXPECT_EQ(line.sent["A"].substr(line.sent["A"].size() - 12), "\x1B" "FBOX       ");
}

TEST_F(CoderLinkTest, TestModeWritesReadableLines) {
  Use("TT64 LF");
  link.labelPath = "/labels/verylongname.lbl";
  ASSERT_TRUE(link.OpenFormat(false));
  link.SendRecord(std::string("T01a\\b") + kCoderVt);
  link.PrintCommand(1);
  EXPECT_EQ(line.sent["A"], "\\<ESC>FVERYLONGNA\r\n\\<ESC>T01a\\\\b\\<VT>\r\n\xFF\\<ESC>Q00001\r\n");
}

TEST_F(CoderLinkTest, ContinuousPrintSendsQuantityZero) {
  Use("TT64 Q0");
  ASSERT_TRUE(link.OpenFormat(false));
  link.PrintCommand(7);
  EXPECT_EQ(line.sent["A"].substr(line.sent["A"].size() - 6), "Q00000");
}

TEST_F(CoderLinkTest, RecordsLongerThanTheLineTakesAreRefusedNotCut) {
  Use("TT64");
  link.OpenFormat(false);
  const std::size_t before = line.sent["A"].size();
  EXPECT_TRUE(link.SendRecord("T" + std::string(kCoderLongestRecord - 1, 'x')));
  EXPECT_FALSE(link.SendRecord("T" + std::string(kCoderLongestRecord, 'x')));
  EXPECT_EQ(line.sent["A"].size(), before + 1 + kCoderLongestRecord);
  EXPECT_TRUE(link.writeFailed);
  // test mode counts the escaped form
  Use("TT64 LF");
  link.NewJob();
  EXPECT_FALSE(link.SendRecord(std::string(kCoderLongestRecord / 2 + 1, '\\')));
}

TEST_F(CoderLinkTest, CancelledOrFailedJobsWriteNothing) {
  Use("TT64");
  link.cancelled = 1;
  EXPECT_EQ(link.Write("abc"), 0u);
  EXPECT_FALSE(link.SendRecord("S145"));
  EXPECT_FALSE(link.OpenFormat(false));
  EXPECT_TRUE(line.writes.empty());
  link.NewJob();
  line.open = false;  // a port that takes nothing: the job falls silent after the first write
  EXPECT_FALSE(link.SendRecord("S145"));
  line.open = true;
  EXPECT_FALSE(link.SendRecord("S145"));
  EXPECT_TRUE(line.writes.empty());
}

TEST_F(CoderLinkTest, FramedAndFixedReplies) {
  Use("TT64");
  struct Case {
    std::string bytes;
    std::size_t size;
    bool ok;
    std::string payload;
  } cases[] = {
      {"~0000005HELLO", 16, true, "HELLO"},
      {"ABCDE", 5, true, "ABCDE"},
      {"~00x0005HELLO", 16, false, ""},
      {"~0000009TOOLONGXX", 4, false, ""},  // never more than asked: the rest is dropped
      {"~00000", 16, false, ""},
      {"", 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    line.replies.clear();
    line.Reply(c.bytes);
    std::string out;
    EXPECT_EQ(link.ReadFramedReply(&out, c.size), c.ok);
    if (c.ok) EXPECT_EQ(out, c.payload);
  }
  line.replies.clear();
  line.Reply("~0000009TOOLONGXXnext");
  std::string out;
  EXPECT_FALSE(link.ReadFramedReply(&out, 4));
  EXPECT_EQ(std::string(line.replies.begin(), line.replies.end()), "next");

  line.replies.clear();
  line.Reply("~0000009ABCDEFGHI");
  EXPECT_TRUE(link.ReadFixedReply(&out, 5));
  EXPECT_EQ(out, "ABCDE");
  line.replies.clear();
  line.Reply("ABCDEFG");
  EXPECT_TRUE(link.ReadFixedReply(&out, 5));
  EXPECT_EQ(out, "ABCDE");
}

TEST_F(CoderLinkTest, ABatchGoesOutPortByPortEachMessageAcknowledged) {
  Use("NG8 MF");
  line.answers = line.answerAcks = true;
  link.BeginBatch("lot7");
  const char* ports[] = {"A", "A", "B"};
  for (const char* port : ports) {
    link.RecordBatchPort(port, "doc");
    ASSERT_TRUE(link.OpenFormat(true));
    link.SendRecord("S118");
    if (link.StoringFirst()) link.batchSpeed = 118, link.batchDensity = 21;
    ASSERT_TRUE(link.PrintCommand(2));
  }
  ASSERT_EQ(link.StoredMessages().size(), 3u);
  line.open = false;
  ASSERT_TRUE(link.SendStored());
  EXPECT_EQ(line.opened, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(link.BatchActive());
  EXPECT_TRUE(link.StoredMessages().empty());
  for (const char* port : {"A", "B"}) {
    SCOPED_TRACE(port);
    const std::string& s = line.sent[port];
    EXPECT_EQ(s.substr(0, 2), "~1");
    EXPECT_EQ(s.substr(8, 28), "\x1BX34LOT7      003118021" "00006");
    testsupport::CoderPrinterModel& m = line.model[port];
    m.Finish();
    EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
    ASSERT_EQ(m.batches.size(), 1u);
    EXPECT_EQ(m.batches[0].count, 3);  // the count is of the whole batch
    EXPECT_EQ(m.storedMessages, std::string(port) == "A" ? 2 : 1);
  }
}

TEST_F(CoderLinkTest, ASilentCoderEndsTheBatchAndFreesItsMessages) {
  Use("NG8 MF");
  line.answers = true;  // a line with answers that never come
  link.BeginBatch("lot7");
  link.RecordBatchPort("A", "doc");
  ASSERT_TRUE(link.OpenFormat(true));
  ASSERT_TRUE(link.PrintCommand(1));
  EXPECT_FALSE(link.SendStored());
  EXPECT_FALSE(link.BatchActive());
  EXPECT_TRUE(link.StoredMessages().empty());
  EXPECT_FALSE(line.open);
}

TEST_F(CoderLinkTest, TheEleventhStoredFormatIsRefused) {
  Use("NG8 MF");
  link.BeginBatch("full");
  for (int i = 0; i < kCoderBatchFormats; ++i) {
    ASSERT_TRUE(link.OpenFormat(true));
    ASSERT_TRUE(link.PrintCommand(1)) << i;
  }
  ASSERT_TRUE(link.OpenFormat(true));
  EXPECT_FALSE(link.PrintCommand(1));
  EXPECT_EQ(link.StoredMessages().size(), std::size_t(kCoderBatchFormats));
  EXPECT_TRUE(link.writeFailed);
}

}  // namespace
