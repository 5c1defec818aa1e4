// Labels printed through the spooler driver by the print server program, to a private CUPS
// queue: the page that reaches the queue is the label (its size as pdfinfo reads it, the
// page turned with the label when the parameters turn it), one-colour printers get pages
// of one bit a pixel (pdfimages), and what poppler renders of the page reads back: the
// symbols by zxing-cpp, the barcode's digits by tesseract.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "printserver/tests/ClientFields.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/SpoolerJob.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/barcode/Ocr.h"
#include "testsupport/cups/PdfPages.h"

namespace spoolerpagetest {

using printservertest::FramedClient;

constexpr int kDpi = 300;
constexpr int kWidth = 800, kLength = 500;  // the label (0.1 mm)
constexpr char kEan[] = "5901234123457";

struct Box {
  int left, top, right, bottom;
};

using printservertest::Parcel;

// Where the fields lie on the unturned label (0.1 mm): an EAN-13 with its digits at the
// left, a text below it, a MaxiCode at the right edge.
constexpr Box kEanBox{30, 30, 450, 300};  // the bars and their digits, with room around
constexpr Box kText{30, 380, 330, 460};
constexpr Box kMaxi{505, 200, 795, 490};

using Printed = printservertest::SpooledPages;

Printed PrintLabel(const std::string& parameters) {
  return printservertest::PrintThroughSpooler(parameters, kWidth, kLength, kDpi, [](FramedClient& c) {
    printservertest::AddFields(c, {
                                      "ADDNEWFIELD 2 30 30 400 250 E 1 - " + std::string(kEan),
                                      // bars 20 mm high, modules 2 dots, digits shown
                                      "DEFINE1DBARCODE E 4 200 2 1 0 0 1 0",
                                      "ADDNEWFIELD 1 30 380 330 460 T 1 Orvane",
                                      "ADDNEWFIELD 15 505 200 795 490 M 1 " + Parcel("ORVANE-EDGE"),
                                  });
  });
}

int Px(int units) { return units * kDpi / 254; }

// A page turned back by quarter turns clockwise.
testsupport::GreyImage TurnedBack(const testsupport::GreyImage& g, int quarters) {
  testsupport::GreyImage t = g;
  for (int q = 0; q < quarters; ++q) {
    testsupport::GreyImage r(t.height, t.width);
    // a quarter turn anticlockwise: (x, y) goes to (y, width - 1 - x)
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) r.at(y, t.width - 1 - x) = t.at(x, y);
    t = std::move(r);
  }
  return t;
}

double Ink(const testsupport::GreyImage& page, Box r) {
  int dark = 0, all = 0;
  for (int y = Px(r.top); y < std::min(Px(r.bottom), page.height); ++y)
    for (int x = Px(r.left); x < std::min(Px(r.right), page.width); ++x) {
      ++all;
      dark += page.at(x, y) < 128;
    }
  return all ? double(dark) / all : 0;
}

TEST(SpoolerPage, ThePageIsTheLabelAndEverythingOnItReads) {
  struct Case {
    const char* parameters;
    int quarters;         // the page turned by the parameters
    double width, height;  // the page (mm)
  } cases[] = {
      {"", 0, 80, 50},
      {"b def d", 0, 80, 50},
      {"b def ro90", 1, 50, 80},
      {"b def ro270", 3, 50, 80},
      {"b def ro180", 2, 80, 50},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("parameters \"") + k.parameters + "\"");
    const Printed p = PrintLabel(k.parameters);
    ASSERT_EQ(p.sizes.size(), 1u);
    EXPECT_NEAR(p.sizes[0].width, k.width / 25.4 * 72, 1.0);
    EXPECT_NEAR(p.sizes[0].height, k.height / 25.4 * 72, 1.0);
    // a one-colour printer's page is one bit a pixel, without loss
    ASSERT_FALSE(p.images.empty());
    for (const testsupport::PdfImage& i : p.images) {
      EXPECT_EQ(i.bitsPerComponent, 1) << i.colour << " " << i.encoding;
      EXPECT_NE(i.encoding, "jpeg");
    }
    ASSERT_EQ(p.pages.size(), 1u);
    // turned back, the page is the label as designed
    const testsupport::GreyImage label = TurnedBack(p.pages[0], k.quarters);
    EXPECT_NEAR(label.width, Px(kWidth), 3);
    EXPECT_NEAR(label.height, Px(kLength), 3);
    EXPECT_GT(Ink(label, kText), 0.03) << "the text";
    // the MaxiCode at the right edge is whole
    testsupport::ZxingOptions maxi;
    maxi.formats = "MaxiCode";
    maxi.pure = true;
    const testsupport::GreyImage symbol =
        label.Cut(Px(kMaxi.left), Px(kMaxi.top), Px(kMaxi.right), Px(kMaxi.bottom), 0).DarkPart().WithMargin(20);
    const testsupport::Decoded m = testsupport::ReadWithZxing(symbol, maxi);
    EXPECT_TRUE(m.ok) << m.error;
    EXPECT_NE(m.text.find("ORVANE-EDGE"), std::string::npos) << m.text;
    // the EAN-13 reads, and so do its digits under the bars
    testsupport::ZxingOptions ean;
    ean.formats = "EAN13";
    const testsupport::GreyImage code =
        label.Cut(Px(kEanBox.left), Px(kEanBox.top), Px(kEanBox.right), Px(kEanBox.bottom), 40);
    const testsupport::Decoded e = testsupport::ReadWithZxing(code, ean);
    EXPECT_TRUE(e.ok) << e.error;
    EXPECT_EQ(e.text, kEan);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(code.DarkBounds(left, top, right, bottom));
    // the digits' line: below the bars' ends (the guard bars reach lower than the others)
    const int digitsTop = bottom - Px(35);
    std::string digits;
    for (char ch : testsupport::ReadTextWithTesseract(code.Cut(left - 10, digitsTop, right + 10, bottom + 4, 10),
                                                           "0123456789", 3))
      if (ch >= '0' && ch <= '9') digits += ch;
    EXPECT_EQ(digits, kEan);
  }
}

}  // namespace spoolerpagetest
