// The label operations of the text-printer layer through its test driver, writing to real
// ports: a file, a loopback TCP printer that goes away in mid-job.
#include <gtest/gtest.h>

#include <thread>

#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/shared/Pcx.h"
#include "PrinterDrivers/textprinter/tests/TextPrinterHarness.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

class TextPrinterLabelTest : public ::testing::Test {
 protected:
  std::string Port() const { return (folder_ / "out.prn").string(); }
  std::string Output() const { return testsupport::ReadAll(folder_ / "out.prn"); }

  testsupport::TempFolder folder_;
  TextPrinterHarness h_;
};

TEST_F(TextPrinterLabelTest, TheSecondLabelOfAFormatUpdatesOnlySerialAndVariableItems) {
  ASSERT_EQ(h_.Start(Port(), "Format1"), 1);
  EXPECT_EQ(h_.Text({100, 50, 300, 80}, "Fixed"), 1);
  h_.Function(subcode::VariableField, ToPrnWord("Name"));
  EXPECT_EQ(h_.Text({100, 100, 300, 130}, "Anna"), 1);
  const std::int32_t counter[4] = {0, 1, 999, 0};
  h_.Function(subcode::CounterRecord, ToPrnWord(counter));
  h_.Barcode({100, 200, 400, 300}, "0001");
  EXPECT_EQ(h_.Next(), 1);
  ASSERT_EQ(h_.State().items.size(), 3u);
  EXPECT_EQ(h_.State().formatMode, 0);

  // the second label: the fixed text stores nothing, the others are found by kind and number
  EXPECT_EQ(h_.Text({100, 50, 300, 80}, "Fixed changed"), 1);
  h_.Function(subcode::VariableField, ToPrnWord("Name"));
  EXPECT_EQ(h_.Text({110, 100, 300, 130}, "Bert"), 1);
  h_.Function(subcode::CounterRecord, ToPrnWord(counter));
  h_.Barcode({100, 200, 400, 300}, "0002");
  EXPECT_EQ(h_.End(), 1);
  const auto& items = h_.State().items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].content, "Fixed");
  EXPECT_EQ(items[1].content, "Bert");
  EXPECT_EQ(items[1].rect.left, 110);
  EXPECT_EQ(items[1].variable, 1);
  EXPECT_EQ(items[1].variableName, "Name");
  EXPECT_EQ(items[2].content, "0002");
  EXPECT_EQ(items[2].serial, 1);
  EXPECT_EQ(h_.Driver().stored, (std::vector<std::string>{"T1", "T2", "T-", "T2"}));
  EXPECT_EQ(Output(),
            "SETUP 4 9\nJOB Format1\n"
            "T 100,50 R0 F100 Fixed\nT 100,100 R0 F100 Anna\nB 100,200 K108 0001\nPRINT 1\n"
            "T 100,50 R0 F100 Fixed\nT 110,100 R0 F100 Bert\nB 100,200 K108 0002\nPRINT 1\n");
}

TEST_F(TextPrinterLabelTest, TheFieldBeyondTheItemLimitFailsTheJob) {
  ASSERT_EQ(h_.Start(Port(), "Many"), 1);
  for (int i = 0; i < kDefaultItemLimit; ++i) ASSERT_EQ(h_.Text({i, 0, i + 10, 10}, "x"), 1) << i;
  EXPECT_EQ(h_.Text({0, 20, 10, 30}, "the 501st"), 0);
  EXPECT_EQ(h_.End(), 0);
  EXPECT_EQ(Output().find("PRINT"), std::string::npos);
  EXPECT_EQ(h_.State().items.size(), std::size_t(kDefaultItemLimit));
  // the next job starts afresh
  h_.Function(subcode::FirstPass, 1);
  ASSERT_EQ(h_.Start(Port(), "Few"), 1);
  EXPECT_EQ(h_.Text({0, 0, 10, 10}, "x"), 1);
  EXPECT_EQ(h_.End(), 1);
}

TEST_F(TextPrinterLabelTest, ABoxWithoutNativeBoxesIsFourLinesWithTheSidesBetweenTopAndBottom) {
  ASSERT_EQ(h_.Start(Port(), "Box"), 1);
  h_.Box({100, 200, 500, 400}, 6);
  EXPECT_EQ(h_.End(), 1);
  EXPECT_EQ(Output(),
            "SETUP 4 9\nJOB Box\n"
            "L 100,200,500,206\nL 494,206,500,394\nL 100,394,500,400\nL 100,206,106,394\nPRINT 1\n");
  ASSERT_EQ(h_.State().items.size(), 4u);
  EXPECT_EQ(h_.State().items[1].kindValue, 1);  // vertical
}

TEST_F(TextPrinterLabelTest, ABoxOnADriverWithNativeBoxesIsOneItem) {
  h_.Function(subcode::DriverParameters, ToPrnWord("box"));
  h_.Function(subcode::FirstPass, 1);
  ASSERT_EQ(h_.Start(Port(), "Box"), 1);
  h_.Box({100, 200, 500, 400}, 6);
  EXPECT_EQ(h_.End(), 1);
  EXPECT_EQ(Output(), "SETUP 4 9\nJOB Box\nR 100,200,500,400 W6\nPRINT 1\n");
}

TEST_F(TextPrinterLabelTest, ACircleIsLeftToTheEngineOnADriverWithoutCircles) {
  ASSERT_EQ(h_.Start(Port(), "Circle"), 1);
  const PrnRect r{0, 0, 50, 50};
  EXPECT_EQ(h_.Call(PRNIO_pCircle, {ToPrnWord(&r), 2, 0, 0, 0, 0}), 0);
  EXPECT_TRUE(h_.State().items.empty());
  h_.End();
}

TEST_F(TextPrinterLabelTest, ALabelWithoutFieldsPrintsOneBlankInTheDefaultFont) {
  ASSERT_EQ(h_.Start(Port(), "Empty"), 1);
  EXPECT_EQ(h_.End(), 1);
  EXPECT_EQ(Output(), "SETUP 4 9\nJOB Empty\nT 10,10 R0 F7  \nPRINT 1\n");
}

TEST_F(TextPrinterLabelTest, AnExtraQuantityAddsBlankLabelsInFont100) {
  ASSERT_EQ(h_.Start(Port(), "Extra"), 1);
  h_.Text({1, 2, 3, 4}, "A");
  EXPECT_EQ(h_.End(2), 1);
  EXPECT_EQ(Output(), "SETUP 4 9\nJOB Extra\nT 1,2 R0 F100 A\nPRINT 1\nSETUP 4 9\nT 10,10 R0 F100  \nPRINT 2\n");
}

TEST_F(TextPrinterLabelTest, AResetJobWritesOnlyTheSetUpAndTellsTheHostRoute) {
  HostAnswerTable answers({{"SetupSent", 1}});
  EXPECT_EQ(h_.Start(Port(), nullptr), 1);
  EXPECT_EQ(Output(), "SETUP 4 9 RESET\n");
  ASSERT_EQ(answers.AskedSoFar().size(), 1u);
  EXPECT_EQ(answers.AskedSoFar()[0].text, "Setup commands sent to printer");
  EXPECT_EQ(answers.AskedSoFar()[0].title, "Stop");
}

TEST_F(TextPrinterLabelTest, FieldDataTheLanguageCannotCarryFailsTheJob) {
  ASSERT_EQ(h_.Start(Port(), "Bad"), 1);
  EXPECT_EQ(h_.Text({0, 0, 10, 10}, "two\nlines"), 0);
  EXPECT_EQ(h_.End(), 0);
  EXPECT_EQ(Output().find("two"), std::string::npos);
}

// A one-bit device bitmap with a black frame.
HBITMAP FramedBitmap(int width, int height) {
  MonoBitmap b = WhiteBitmap(width, height, 2);
  for (int x = 0; x < width; ++x) SetBlackPixel(b, x, 0, true), SetBlackPixel(b, x, height - 1, true);
  for (int y = 0; y < height; ++y) SetBlackPixel(b, 0, y, true), SetBlackPixel(b, width - 1, y, true);
  return CreateBitmap(width, height, 1, 1, b.bits.data());
}

TEST_F(TextPrinterLabelTest, APictureReachingTheLabelsEndIsCutToEndOneRowInside) {
  h_.Function(subcode::PaperSize, (800 << 16) | 100);
  ASSERT_EQ(h_.Start(Port(), "Picture"), 1);
  HBITMAP bitmap = FramedBitmap(16, 120);
  EXPECT_EQ(h_.Call(PRNIO_pBitBlt, {5, 10, ToPrnWord(bitmap)}), 1);
  DeleteObject(bitmap);
  EXPECT_EQ(h_.End(), 1);
  ASSERT_EQ(h_.State().items.size(), 1u);
  EXPECT_EQ(h_.State().items[0].rect.bottom, 98);
  const std::string out = Output();
  const std::string head = "SETUP 4 9\nJOB Picture\nG 5,10 ";
  ASSERT_EQ(out.compare(0, head.size(), head), 0);
  const std::size_t pcxAt = out.find('\n', head.size()) + 1;
  // Ymax: 89 rows, from 10 to 98
  EXPECT_EQ(static_cast<unsigned char>(out[pcxAt + 10]), 88);
  EXPECT_EQ(h_.Driver().jobBegins, 1);
}

TEST_F(TextPrinterLabelTest, TheDriverMovesThePictureAndTheLabelBeforeTheCut) {
  h_.Function(subcode::DriverParameters, ToPrnWord("shift"));
  h_.Function(subcode::PaperSize, (800 << 16) | 100);
  ASSERT_EQ(h_.Start(Port(), "Picture"), 1);
  HBITMAP bitmap = FramedBitmap(16, 120);
  EXPECT_EQ(h_.Call(PRNIO_pBitBlt, {5, 10, ToPrnWord(bitmap)}), 1);
  DeleteObject(bitmap);
  EXPECT_EQ(h_.End(), 1);
  ASSERT_EQ(h_.State().items.size(), 1u);
  EXPECT_EQ(h_.State().items[0].rect.top, 20);
  EXPECT_EQ(h_.State().items[0].rect.bottom, 108);  // one row inside the moved label's end
}

TEST_F(TextPrinterLabelTest, AfterAShortWriteNothingMoreReachesThePortUntilTheNextJob) {
  ASSERT_TRUE(LoadSockHub(testsupport::BinDir()));
  HostAnswerTable answers({});  // the write-error question answers Cancel
  testsupport::LoopbackCapture first;
  first.CloseAfter(40);
  ASSERT_EQ(h_.Start("IP:127.0.0.1:" + std::to_string(first.Port()), "Lost"), 1);
  // four labels of 80 KB: far more than the printer reads before it goes away (reads of at
  // most 64 KB until it holds 40 bytes: a first read may bring fewer)
  const std::string line(200, 'x');
  for (int label = 0; label < 4; ++label) {
    for (int i = 0; i < 400; ++i) h_.Text({i, 0, 10, 10}, line.c_str());
    if (label < 3) h_.Next();
  }
  EXPECT_EQ(h_.End(), 0);
  EXPECT_TRUE(OutputFailed(&AsTextPrinter(h_.Session())->out));
  // what arrived is the job's beginning, and the rest never went out after the failure
  const std::string received = first.Received();
  EXPECT_EQ(received.compare(0, 25, "SETUP 4 9\nJOB Lost\nT 0,0 "), 0);
  EXPECT_LT(received.size(), 40u + 65536u);

  testsupport::LoopbackCapture second;
  h_.Function(subcode::FirstPass, 1);
  ASSERT_EQ(h_.Start("IP:127.0.0.1:" + std::to_string(second.Port()), "Again"), 1);
  h_.Text({0, 0, 10, 10}, "ok");
  EXPECT_EQ(h_.End(), 1);
  EXPECT_EQ(second.WaitFor(36), "SETUP 4 9\nJOB Again\nT 0,0 R0 F100 ok\nPRINT 1\n");
  ResetSockHubEntries();
}

TEST(TextPrinterSessions, TwoSessionsPrintingAtOnceKeepTheirItemsApart) {
  testsupport::TempFolder folder;
  auto print = [&folder](const std::string& name) {
    TextPrinterHarness h;
    for (int label = 0; label < 20; ++label) {
      h.Function(subcode::FirstPass, 1);
      if (!h.Start((folder / (name + std::to_string(label))).string(), name.c_str())) return false;
      for (int i = 0; i < 50; ++i) h.Text({i, label, i + 1, label + 1}, (name + std::to_string(i)).c_str());
      if (!h.End()) return false;
    }
    return true;
  };
  bool a = false, b = false;
  std::thread one([&] { a = print("A"); });
  std::thread two([&] { b = print("B"); });
  one.join();
  two.join();
  ASSERT_TRUE(a && b);
  for (const char* name : {"A", "B"})
    for (int label = 0; label < 20; ++label) {
      const std::string out = testsupport::ReadAll(folder / (name + std::to_string(label)));
      std::string expected = std::string("SETUP 4 9\nJOB ") + name + "\n";
      for (int i = 0; i < 50; ++i)
        expected += "T " + std::to_string(i) + "," + std::to_string(label) + " R0 F100 " + name + std::to_string(i) + "\n";
      EXPECT_EQ(out, expected + "PRINT 1\n") << name << label;
    }
}

}  // namespace
