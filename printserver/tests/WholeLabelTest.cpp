// Labels reach the printer whole or not at all, sent to the print server program through a
// real socket client with a printer on a loopback port (ZPL, RING) or a spooler queue: a
// field that cannot print stops its job before its label goes out, and the two-dimensional symbols a client makes with
// ADDNEWFIELD and fills with SETFIELDCONTENT print and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/ClientFields.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/cups/PdfPages.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/ring/RingPrinterPeer.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::RunningServer;

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// A label of width x 50 mm (0.1 mm) on the printer of slot 1.
void NewLabel(FramedClient& c, int width = 800, const std::string& driver = "DrvZpl") {
  ASSERT_EQ(c.Request("CREATELABEL whole.lblu 1 " + driver + " 1 " + std::to_string(width) + " 500 1 1 0 0 0 0"),
            "1");
}

void Add(FramedClient& c, const std::vector<std::string>& requests) { printservertest::AddFields(c, requests); }
using printservertest::Parcel;

// The causes of a field that cannot print, each on a label of its own.
struct FailureCase {
  const char* name;
  std::vector<std::string> fields;  // the requests that make the label's fields
  int places;                       // fields placed on a whole label (ZPL ^FO)
  int whole;                        // labels the printer gets before the field fails
};

std::vector<FailureCase> FailureCases() {
  return {
      {"EAN-13 data of letters",
       {"ADDNEWFIELD 1 10 20 300 80 T 1 Hello", "ADDNEWFIELD 2 10 200 400 300 B 1 - ABCDEFGHIJKLM",
        "DEFINE1DBARCODE B 4 80 2 1 0 0 0 0"},
       2, 0},
      {"PDF417 bigger than its box",
       {"ADDNEWFIELD 1 10 20 300 80 T 1 Hello", "ADDNEWFIELD 10 400 200 480 240 P 1 ORVANE PDF417"}, 2, 0},
      {"counter text past its last value",
       {"ADDNEWFIELD 1 10 20 300 80 T 1 Hello", "ADDNEWFIELD 3 10 100 300 160 C 1 N9998"}, 2, 2},
      {"picture file missing",
       {"ADDNEWFIELD 1 10 20 300 80 T 1 Hello", "ADDNEWFIELD 3 10 100 300 160 C 1 N0010",
        "ADDNEWFIELD 5 400 20 600 200 G 1 - /nonexistent/orvane/picture.bmp"},
       3, 0},
  };
}

// The boxes (0.1 mm) of the fields a case's requests make: ADDNEWFIELD kind left top right bottom.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<Box> FieldBoxes(const FailureCase& k) {
  std::vector<Box> boxes;
  for (const std::string& r : k.fields) {
    std::istringstream words(r);
    std::string request;
    int kind = 0;
    Box b;
    if (words >> request >> kind >> b.left >> b.top >> b.right >> b.bottom && request == "ADDNEWFIELD")
      boxes.push_back(b);
  }
  return boxes;
}

// The share of dark pixels in a box of a page rendered at `dpi`.
double Ink(const testsupport::GreyImage& page, const Box& b, int dpi) {
  auto px = [dpi](int units) { return units * dpi / 254; };
  int dark = 0, all = 0;
  for (int y = px(b.top); y < std::min(px(b.bottom), page.height); ++y)
    for (int x = px(b.left); x < std::min(px(b.right), page.width); ++x) {
      ++all;
      dark += page.at(x, y) < 128;
    }
  return all ? double(dark) / all : 0;
}

// The label of a case printed 5 times by a print server whose slot 1 is the driver on the
// port: the job answers failure and counts the whole labels.
void PrintFailing(const FailureCase& k, const std::string& driver, const std::string& port) {
  Installation inst;
  inst.SetSlot(1, driver, port);
  RunningServer server(inst);
  FramedClient c(inst.port);
  NewLabel(c, 800, driver);
  Add(c, k.fields);
  ASSERT_EQ(c.Execute("OPENPRINT"), "1");
  EXPECT_EQ(c.Execute("PRINT 5"), "0");
  EXPECT_EQ(c.Request("GETPRINTCOUNT").value_or("(none)"), std::to_string(k.whole));
}

}  // namespace

// Each cause of a field that cannot print: the job answers failure, no label without that
// field reaches the printer, the labels before it arrive whole and are the ones counted.
TEST(WholeLabel, AFieldThatCannotPrintStopsItsLabelAndTheJob) {
  for (const FailureCase& k : FailureCases()) {
    SCOPED_TRACE(k.name);
    testsupport::ZplPrinterPeer peer;
    PrintFailing(k, "DrvZpl", peer.PortName());
    peer.WaitForConnectionsEnded(peer.Connections(), 10000);
    int labels = 0;
    for (const testsupport::ZplPrintedFormat& f : peer.Printed()) {
      // every field of a whole label has its place on it
      EXPECT_EQ(Occurrences(f.received, "^FO"), k.places) << f.received;
      labels += f.quantity;
    }
    EXPECT_EQ(labels, k.whole) << peer.Received();
  }
}

// The same on a RING printer: the labels it prints are the ones counted.
TEST(WholeLabel, AFieldThatCannotPrintStopsItsLabelOnRing) {
  for (const FailureCase& k : FailureCases()) {
    SCOPED_TRACE(k.name);
    testsupport::RingPrinterPeer peer;
    PrintFailing(k, "DrvAutonics", peer.PortName());
    peer.WaitForConnectionsEnded(1, 3000);
    int labels = 0;
    for (const testsupport::RingPrintedLabel& l : peer.Printed()) labels += l.quantity;
    EXPECT_EQ(labels, k.whole) << peer.RefusalText();
  }
}

// The same through the spooler: the pages the queue gets are the labels counted, and each has
// every field of the label on it.
TEST(WholeLabel, AFieldThatCannotPrintStopsItsLabelOnTheSpooler) {
  constexpr int kDpi = 150;
  for (const FailureCase& k : FailureCases()) {
    SCOPED_TRACE(k.name);
    testsupport::TempFolder tmp;
    testsupport::PrivateCups cups(tmp);
    ASSERT_NO_FATAL_FAILURE(cups.Start());
    ASSERT_NO_FATAL_FAILURE(cups.AddRecordingQueue("labels"));
    ASSERT_NO_FATAL_FAILURE(cups.SetDefault("labels"));
    PrintFailing(k, "DrvWindows", "labels");
    // the server has ended: every job it handed the queue is there (none of no pages)
    if (!cups.Jobs("labels").empty()) {
      ASSERT_TRUE(cups.WaitDone("labels")) << cups.Describe("labels");
    }
    std::size_t pages = 0;
    for (const testsupport::CupsJob& job : cups.Jobs("labels")) {
      std::filesystem::path pdf = cups.Output("labels");
      pdf += "." + std::to_string(job.id);
      for (const testsupport::GreyImage& page : testsupport::RenderPdf(pdf, kDpi, tmp.path())) {
        ++pages;
        for (const Box& b : FieldBoxes(k)) EXPECT_GT(Ink(page, b, kDpi), 0.0) << "a field missing on a page";
      }
    }
    EXPECT_EQ(pages, std::size_t(k.whole)) << cups.Describe("labels");
    cups.Stop();
  }
}

// A label of one two-dimensional symbol made only with ADDNEWFIELD (the kind's new-field
// defaults) and, but for the last MaxiCode, given its data with SETFIELDCONTENT: it prints,
// drawn by the independent renderer and read back by zxing-cpp (Data Matrix by libdmtx too).
TEST(WholeLabel, SymbolsMadeByAClientPrintAndReadBack) {
  struct Case {
    const char* name;
    std::vector<std::string> requests;
    const char* formats;  // zxing-cpp's name of the symbology
    const char* data;
    int width = 800;  // the label's (0.1 mm)
  };
  const Case cases[] = {
      {"QR Code", {"ADDNEWFIELD 14 100 100 400 400 S 1 x", "SETFIELDCONTENT S ORVANE-QR-2D x"}, "QRCode", "ORVANE-QR-2D"},
      // the new field's modules are 5 dots wide: the symbol is wider than 80 mm at 6 dots a millimetre
      {"PDF417", {"ADDNEWFIELD 10 20 20 1180 480 S 1 x", "SETFIELDCONTENT S ORVANE-PDF417 x"}, "PDF417",
       "ORVANE-PDF417", 1200},
      {"Data Matrix", {"ADDNEWFIELD 11 100 100 400 400 S 1 x", "SETFIELDCONTENT S ORVANE-DM x"}, "DataMatrix",
       "ORVANE-DM"},
      // a parcel's message in the carrier's structured form, the form the renderer's ^BD takes
      {"MaxiCode", {"ADDNEWFIELD 15 100 100 400 400 S 1 x", "SETFIELDCONTENT S " + Parcel("ORVANE-MAXI") + " x"},
       "MaxiCode", "ORVANE-MAXI"},
      {"MaxiCode from ADDNEWFIELD", {"ADDNEWFIELD 15 100 100 400 400 S 1 " + Parcel("ORVANE-NEW")}, "MaxiCode",
       "ORVANE-NEW"},
  };
  testsupport::ZplPrinterPeer peer;
  Installation inst;
  inst.SetSlot(1, "DrvZpl", peer.PortName());
  RunningServer server(inst);
  FramedClient c(inst.port);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    NewLabel(c, k.width);
    Add(c, k.requests);
    ASSERT_EQ(c.Execute(&k == cases ? "OPENPRINT" : "REOPENPRINT"), "1");
    const std::size_t before = peer.Printed().size();
    EXPECT_EQ(c.Execute("PRINT 1"), "1");
    peer.WaitForConnectionsEnded(peer.Connections(), 10000);
    const std::vector<testsupport::ZplPrintedFormat> printed = peer.Printed();
    ASSERT_EQ(printed.size(), before + 1) << peer.Received();
    // the printer's own resolution, as the driver answers it after a print
    const int dots = std::atoi(c.Request("GETDOTSPR10MM").value_or("0").c_str());
    ASSERT_GT(dots, 0);
    // the printer model keeps no ^BD in what it renders: a MaxiCode, drawn by the printer and
    // holding no picture, is rendered from the format as the printer received it
    const bool maxi = std::string(k.formats) == "MaxiCode";
    const std::vector<std::string> raw = testsupport::ZplFormats(peer.Received());
    ASSERT_FALSE(raw.empty());
    const std::string& format = maxi ? raw.back() : printed.back().renderable;
    if (maxi) {
      EXPECT_NE(format.find("^BD"), std::string::npos) << format;
    }
    const testsupport::ZplRendering r = testsupport::RenderZpl(format, k.width / 10.0, 50, dots / 10);
    ASSERT_TRUE(r.ok) << r.error;
    testsupport::ZxingOptions o;
    o.formats = k.formats;
    o.pure = true;
    const testsupport::Decoded d = testsupport::ReadWithZxing(r.image.DarkPart().WithMargin(20), o);
    EXPECT_TRUE(d.ok) << d.error << "\n" << printed.back().received;
    EXPECT_NE(d.text.find(k.data), std::string::npos) << d.text;
    if (std::string(k.formats) == "DataMatrix") {
      // a second reader: the symbol is ECC 200, the only kind libdmtx reads
      const testsupport::Decoded m = testsupport::ReadWithDmtx(r.image.DarkPart().WithMargin(20));
      EXPECT_TRUE(m.ok) << m.error;
      EXPECT_EQ(m.text, k.data);
    }
  }
}
