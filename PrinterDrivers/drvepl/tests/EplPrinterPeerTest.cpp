// Jobs over TCP to the EPL2 printer peer, as a user prints: label positions in the dots of
// the model's resolution, a stored-form job of several labels read as the printer reads it,
// and a printer that goes away in the middle of a job.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvepl/tests/EplDriverFixture.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/epl/EplPrinterPeer.h"

namespace eplprinterpeertest {

// Adds to the driver fixture the two steps the tests share: opening a job on the peer's own port,
// and turning label units into dots. Each test makes its own peer and sets the driver parameters
// before it starts the job.
class EplPrinterPeerTest : public EplDriverTest {
 public:
  // The port name is widened character by character, which holds for plain ASCII only. The label
  // is 1016 units long, and the stem of its path, Peer, is the name the stored form is looked up
  // by below.
  int StartOn(const testsupport::EplPrinterPeer& peer, int copies = 1) {
    FunctionText(subcode::JobDriverText, u"");
    const std::string port = peer.PortName();
    return label.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), u"/labels/Peer.lbl",
                                            copies, 1016, 1000, 0, 0, 0, 0);
  }
  // A field's rectangle from label units to the printer's dots, as the engine hands it.
  RECT Dots(RECT units) {
    RECT dots{};
    label.printer.IO_ActualToPrinter(&dots, &units);
    return dots;
  }
};

TEST_F(EplPrinterPeerTest, PositionsInTheDotsOfTheModel) {
  struct Case {
    const char16_t* params;
    int factor;  // dots per 10 mm
  } cases[] = {{u"TLP-2844", 80}, {u"TLP-3842", 118}, {u"QB-450 nf", 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    testsupport::EplPrinterPeer peer;
    Params(c.params);
    Function(subcode::Adjust1, 30);
    ASSERT_EQ(StartOn(peer, 2), 1);
    // 16 dots at one bit make 2 bytes a row, already the even row length CreateBitmap reads, so 8
    // rows take 16 bytes.
    std::vector<std::uint8_t> bits(2 * 8, 0x0F);
    HBITMAP picture = CreateBitmap(16, 8, 1, 1, bits.data());
    Label([&] {
      EXPECT_EQ(Text(Dots(RECT{100, 200, 400, 300}), u"ORVANE", 102, 302, 352), 1);
      RECT code = Dots(RECT{100, 400, 500, 500});
      EXPECT_EQ(label.printer.IO_pBarCode(&code, 108, 0, 2, 100, 1, 0, u"ORV-2026", 0), 1);
      RECT box = Dots(RECT{20, 20, 980, 990});
      label.printer.IO_pRectangle(&box, 8, 0);  // the engine reads no answer of a box
      // A rectangle without extent converts a single point, as the bitmap is placed by its corner
      // alone.
      const RECT at = Dots(RECT{600, 100, 600, 100});
      EXPECT_EQ(label.printer.IO_pBitBlt(at.left, at.top, picture), 1);
    });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    DeleteObject(picture);
    // The bytes travel over TCP, so the model is read only once the connection has ended; earlier
    // it could hold half a label.
    ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    const testsupport::EplPrinterModel model = peer.Model();
    // Two copies show as one printed label with a set count of 2.
    ASSERT_EQ(model.printed.size(), 1u);
    const testsupport::EplPrintedLabel& printed = model.printed[0];
    EXPECT_EQ(printed.sets, 2);
    // A unit is 0.1 mm, and adding 50 rounds to the nearest dot: 1016 units at 118 give 119938 /
    // 100 = 1199, where plain truncation gives 1198.
    auto dots = [&](int units) { return (units * c.factor + 50) / 100; };
    EXPECT_EQ(printed.labelLength, dots(1016));
    ASSERT_EQ(printed.fields.size(), 4u);
    EXPECT_EQ(printed.fields[0].command, "A");
    EXPECT_EQ(printed.fields[0].x, dots(100));
    EXPECT_EQ(printed.fields[0].y, dots(200));
    EXPECT_EQ(printed.fields[0].data, "ORVANE");
    EXPECT_EQ(printed.fields[1].command, "B");
    EXPECT_EQ(printed.fields[1].y, dots(400));
    EXPECT_EQ(printed.fields[1].data, "ORV-2026");
    EXPECT_EQ(printed.fields[2].command, "X");
    const RECT box = Dots(RECT{20, 20, 980, 990});
    EXPECT_EQ(printed.fields[2].x, dots(20));
    // The last two box parameters are the far corner, not a width and a height.
    EXPECT_EQ(printed.fields[2].parameters[3], std::to_string(box.right));
    EXPECT_EQ(printed.fields[2].parameters[4], std::to_string(box.bottom));
    EXPECT_EQ(printed.fields[3].x, dots(600));
  }
}

TEST_F(EplPrinterPeerTest, StoredFormJobOfSeveralLabels) {
  testsupport::EplPrinterPeer peer;
  Params(u"TLP-2642");
  ASSERT_EQ(StartOn(peer), 1);
  const char16_t* values[] = {u"LOT-1", u"LOT-22", u"LOT-333"};
  for (int i = 0; i < 3; ++i) {
    Label([&] {
      // Both calls come before the text they mark; the second text has none and stays fixed.
      FunctionText(subcode::FieldName, u"LOT");
      FunctionText(subcode::VariableField, u"");
      Text(Dots(RECT{100, 100, 600, 200}), values[i]);
      Text(Dots(RECT{100, 300, 600, 400}), u"Fixed text");
    });
    if (i < 2) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const testsupport::EplPrinterModel model = peer.Model();
  ASSERT_EQ(model.forms.count("Peer"), 1u);
  ASSERT_EQ(model.printed.size(), 3u);
  const char* data[] = {"LOT-1", "LOT-22", "LOT-333"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(model.printed[std::size_t(i)].fields.size(), 2u);
    EXPECT_EQ(model.printed[std::size_t(i)].fields[0].data, data[i]);
    EXPECT_EQ(model.printed[std::size_t(i)].fields[1].data, "Fixed text");
  }
}

TEST_F(EplPrinterPeerTest, APrinterThatGoesAwayFailsTheJob) {
  testsupport::EplPrinterPeer peer;
  Params(u"TLP-2642 nf");
  // One label carries 20 lines of 14 characters, 280 bytes of text alone, so the limit of 64 is
  // passed within the first.
  peer.ResetAfter(64);
  ASSERT_EQ(StartOn(peer), 1);
  auto printLabel = [&] {
    Label([&] {
      for (int line = 0; line < 20; ++line) Text(Dots(RECT{100, 10 + 40 * line, 900, 40 + 40 * line}), u"A line of text");
    });
  };
  printLabel();
  label.printer.IO_NextLabel();  // its bytes reach the printer, which resets the connection
  // Without this wait the next label could be written before the reset shows, and its answer would
  // depend on timing.
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  printLabel();
  EXPECT_EQ(label.printer.IO_NextLabel(), 0);  // the job knows this label did not arrive
  printLabel();
  // A failure in the middle stays with the job: its end must answer 0 too.
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  EXPECT_LE(peer.Received().size(), 64u);
}

}  // namespace eplprinterpeertest
