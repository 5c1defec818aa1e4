// A label of every field kind the engine has, made by a client of the print server program
// with ADDNEWFIELD and SETFIELDCONTENT alone (and the barcode requests that choose a linear
// symbology), printed on each driver: every field reaches the printer, as the printer
// models in testsupport/ read the streams; on ZPL and the spooler the label is drawn (the
// independent ZPL renderer, poppler) at its real size in the printer's dots, every symbol
// read back by zxing-cpp (Data Matrix by libdmtx too) and every text by tesseract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/ClientFields.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/MonoPicture.h"
#include "testsupport/PropLines.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/barcode/Ocr.h"
#include "testsupport/dpl/DplPrinterModel.h"
#include "testsupport/ring/RingPrinterPeer.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"

namespace everykind {

using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::RunningServer;
namespace fs = std::filesystem;

constexpr int kWidth = 1000, kLength = 1600;  // the label (0.1 mm)

struct Box {
  int left, top, right, bottom;  // 0.1 mm
};

// How a field is judged on a drawn label: "text" read by tesseract, a zxing-cpp format,
// "Codablock" (its rows as Code 128), or "ink" (a shape or picture: dark pixels in its box).
struct Kind {
  const char* what;
  Box box;
  std::vector<std::string> requests;
  const char* reads;
  std::string data;  // what the reader finds
};

// The kinds, the picture by its name in the installation's picture folder.
std::vector<Kind> Kinds() {
  auto add = [](int type, Box b, const std::string& name, const std::string& texts) {
    return "ADDNEWFIELD " + std::to_string(type) + " " + std::to_string(b.left) + " " + std::to_string(b.top) + " " +
           std::to_string(b.right) + " " + std::to_string(b.bottom) + " " + name + " 1 " + texts;
  };
  const Box tt{20, 20, 330, 90}, pt{20, 110, 330, 180}, ct{20, 200, 330, 270}, ml{20, 290, 330, 400},
      rt{20, 420, 200, 490}, pi{20, 510, 200, 620}, bx{220, 510, 330, 620}, li{20, 760, 980, 768},
      ci{350, 600, 470, 720}, cb{20, 1420, 980, 1560}, ea{350, 170, 650, 400}, cf{20, 800, 980, 1000},
      qr{680, 20, 830, 170}, dm{850, 20, 980, 150}, pd{20, 1020, 980, 1380}, mx{680, 420, 980, 740};
  return {
      {"TrueType text", tt, {add(1, tt, "TT", "x"), "SETFIELDCONTENT TT ORVANE x"}, "text", "ORVANE"},
      // a printer font: the one property text of the label, the font being no request of its own
      {"printer text", pt, {add(1, pt, "PT", "x"), "SETFIELDCONTENT PT PRINTER x", "FONT PT"}, "text", "PRINTER"},
      {"counter text", ct, {add(3, ct, "CT", "N0042")}, "text", "N0042"},
      {"multi-line text", ml, {add(7, ml, "ML", "x MULTI")}, "text", "MULTI"},
      // a rich text fills its box's width: a box that holds the word about as wide as set
      {"rich text", rt, {add(18, rt, "RT", "x \"{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs40 RICH}\"")}, "text", "RICH"},
      {"picture", pi, {add(5, pi, "PI", "- mono.bmp")}, "ink", ""},
      {"box", bx, {add(8, bx, "BX", "x")}, "ink", ""},
      {"line", li, {add(9, li, "LI", "x")}, "ink", ""},
      {"circle", ci, {add(12, ci, "CI", "x")}, "ink", ""},
      {"Codablock F", cf, {add(13, cf, "CF", "x"), "SETFIELDCONTENT CF CODABLOCK x"}, "Codablock", "CODABLOCK"},
      {"QR Code", qr, {add(14, qr, "QR", "x"), "SETFIELDCONTENT QR ORVANE-QR x"}, "QRCode", "ORVANE-QR"},
      {"Data Matrix", dm, {add(11, dm, "DM", "x"), "SETFIELDCONTENT DM ORVANE-DM x"}, "DataMatrix", "ORVANE-DM"},
      {"PDF417", pd, {add(10, pd, "PD", "x"), "SETFIELDCONTENT PD PDF x"}, "PDF417", "PDF"},
      {"MaxiCode", mx, {add(15, mx, "MX", "x"), "SETFIELDCONTENT MX " + printservertest::Parcel("ORVANE-MAXI") + " x"},
       "MaxiCode", "ORVANE-MAXI"},
      // the linear symbols last: the renderer draws a QR Code lower by the bar height a ^BY
      // before it set
      {"Code 128", cb, {add(2, cb, "CB", "- ORVANE-B"), "DEFINE1DBARCODE CB 9 100 2 1 0 0 0 0"}, "Code128", "ORVANE-B"},
      {"EAN-13", ea, {add(2, ea, "EA", "- 5901234123457"), "DEFINE1DBARCODE EA 4 150 2 1 0 0 1 0"}, "EAN13",
       "5901234123457"},
  };
}

// The installation's picture folder holds the picture the label names.
void AddPicture(Installation& inst) {
  const fs::path folder = inst.tmp / "pictures";
  fs::create_directories(folder);
  testsupport::MonoPictureFile(folder);
  inst.SetSetting("GraphicDirectory=\r\n", "GraphicDirectory=" + folder.string() + "\r\n");
}

// Makes the label on the slot's driver with every kind's requests.
void MakeLabel(FramedClient& c, const std::string& driver, const std::vector<Kind>& kinds) {
  ASSERT_EQ(c.Request("CREATELABEL every.lblu 1 " + driver + " 1 " + std::to_string(kWidth) + " " +
                      std::to_string(kLength) + " 1 1 0 0 0 0"),
            "1");
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    for (const std::string& r : k.requests) {
      if (r != "FONT PT") {
        printservertest::AddFields(c, {r});
        continue;
      }
      // the printer's first font instead of the new text's TrueType one
      const std::string block = c.Request("STRINGGETLABELFIELD PT").value_or("");
      ASSERT_EQ(block.substr(0, 1), "1") << block;
      printservertest::AddFields(
          c, {"STRINGSETFIELDPROPS " + testsupport::WithPropLines(block.substr(1), {{"TEXTFONTID", "101"}})});
    }
  }
}

// A drawn label (`dots` per 10 mm) judged field by field.
void ExpectEveryFieldRead(const testsupport::GreyImage& label, int dots, const std::vector<Kind>& kinds) {
  auto px = [dots](int units) { return units * dots / 100; };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    const testsupport::GreyImage part = label.Cut(px(k.box.left), px(k.box.top), px(k.box.right), px(k.box.bottom), 0);
    // a linear symbol's box is as wide as its bars once its symbology is set: read with room
    const testsupport::GreyImage around =
        label.Cut(px(k.box.left), px(k.box.top), px(k.box.right), px(k.box.bottom), px(40));
    const std::string reads = k.reads;
    if (reads == "ink") {
      EXPECT_GT(testsupport::DarkPixels(part, 0, 0, part.width, part.height), 0);
    } else if (reads == "text") {
      // capitals, or digits and the capitals the text has (a 0 read as O otherwise)
      std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      if (k.data.find_first_of("0123456789") != std::string::npos) {
        chars = "0123456789";
        for (char ch : k.data)
          if (ch >= 'A' && ch <= 'Z') chars += ch;
      }
      const std::string text = testsupport::ReadTextWithTesseract(part.WithMargin(10), chars);
      EXPECT_NE(text.find(k.data), std::string::npos) << text;
    } else if (reads == "Codablock") {
      const testsupport::Decoded d = testsupport::ReadCodablockRowsWithZxing(part.DarkPart());
      EXPECT_NE(d.text.find(k.data), std::string::npos) << d.error << " " << d.text;
    } else {
      testsupport::ZxingOptions o;
      o.formats = reads;
      o.pure = reads != "EAN13" && reads != "Code128";
      const testsupport::GreyImage symbol = o.pure ? part.DarkPart().WithMargin(20) : around;
      const testsupport::Decoded d = testsupport::ReadWithZxing(symbol, o);
      EXPECT_TRUE(d.ok) << d.error;
      EXPECT_NE(d.text.find(k.data), std::string::npos) << d.text;
      if (reads == "DataMatrix") {
        const testsupport::Decoded m = testsupport::ReadWithDmtx(symbol);
        EXPECT_TRUE(m.ok) << m.error;
        EXPECT_EQ(m.text, k.data);
      }
    }
  }
}

}  // namespace everykind

using namespace everykind;

// ZPL: the printer model reads the job without a refusal, the format is the label's size in
// the model's dots, and the independent renderer's drawing of it reads back field by field.
TEST(EveryFieldKind, PrintsWholeOnZpl) {
  const std::vector<Kind> kinds = Kinds();
  testsupport::ZplPrinterPeer peer;
  Installation inst;
  AddPicture(inst);
  inst.SetSlot(1, "DrvZpl", peer.PortName(), printservertest::CatalogueSlotParameters("ZPL printer 203 dpi"));
  RunningServer server(inst);
  FramedClient c(inst.port);
  MakeLabel(c, "DrvZpl", kinds);
  ASSERT_EQ(c.Execute("OPENPRINT"), "1");
  ASSERT_EQ(c.Execute("PRINT 1"), "1");
  ASSERT_TRUE(peer.WaitForConnectionsEnded(peer.Connections(), 20000));
  EXPECT_EQ(peer.RefusalText(), "");
  const std::vector<testsupport::ZplPrintedFormat> printed = peer.Printed();
  ASSERT_EQ(printed.size(), 1u) << peer.Received();
  const int dots = std::atoi(c.Request("GETDOTSPR10MM").value_or("0").c_str());
  ASSERT_GT(dots, 0);
  // the label's size in the printer's dots
  EXPECT_EQ(printed[0].printWidth, kWidth * dots / 100);
  EXPECT_EQ(printed[0].labelLength, kLength * dots / 100);
  // the model keeps no ^BD in what it renders: the MaxiCode is drawn from the format as
  // received, the rest from the renderable format
  const testsupport::ZplRendering r = testsupport::RenderZpl(printed[0].renderable, kWidth / 10.0, kLength / 10.0, dots / 10);
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<Kind> drawn, maxi;
  for (const Kind& k : kinds) (std::string(k.reads) == "MaxiCode" ? maxi : drawn).push_back(k);
  ExpectEveryFieldRead(r.image, dots, drawn);
  const testsupport::ZplRendering m = testsupport::RenderZpl(
      "^XA^PW" + std::to_string(printed[0].printWidth) + printed[0].received.substr(3), kWidth / 10.0, kLength / 10.0, dots / 10);
  ASSERT_TRUE(m.ok) << m.error;
  ExpectEveryFieldRead(m.image, dots, maxi);
}

// DPL, the catalogue's 203 dpi row, to a file: the printer model reads the job without a
// refusal and prints one label with a record for every field where the field lies, the
// picture downloaded at its box's size in the printer's dots.
TEST(EveryFieldKind, PrintsWholeOnDpl) {
  const std::vector<Kind> kinds = Kinds();
  Installation inst;
  AddPicture(inst);
  const fs::path file = inst.DataHome() / "orvane" / "every.dpl";
  fs::create_directories(file.parent_path());
  inst.SetSlot(1, "DrvDpl", file.string(), printservertest::CatalogueSlotParameters("DPL printer 203 dpi", "DrvDpl.d32"));
  int dots = 0;
  {
    RunningServer server(inst);
    FramedClient c(inst.port);
    MakeLabel(c, "DrvDpl", kinds);
    ASSERT_EQ(c.Execute("OPENPRINT"), "1");
    ASSERT_EQ(c.Execute("PRINT 1"), "1");
    dots = std::atoi(c.Request("GETDOTSPR10MM").value_or("0").c_str());
  }
  ASSERT_GT(dots, 0);
  const std::string stream = enginetest::ReadFile(file);
  testsupport::DplPrinterModel printer;
  printer.Feed(stream);
  printer.Finish();
  std::string refused;
  for (const std::string& r : printer.refusals) refused += r + "\n";
  EXPECT_EQ(refused, "");
  ASSERT_EQ(printer.printed.size(), 1u) << stream;
  const testsupport::DplPrintedFormat& label = printer.printed[0];
  EXPECT_EQ(label.quantity, 1);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    // an image a record recalls lies within its field's box in the printer's dots
    auto fits = [&](const std::string& name) {
      for (const auto& [held, image] : printer.images)
        if (held.size() > name.size() && held.compare(held.size() - name.size(), name.size(), name) == 0)
          return image.width <= (k.box.right - k.box.left) * dots / 100 + 2 &&
                 image.rows <= (k.box.bottom - k.box.top) * dots / 100 + 2;
      return false;
    };
    // a record at the field's left edge, within its rows (both from the label's bottom)
    const bool placed = std::any_of(label.fields.begin(), label.fields.end(), [&](const testsupport::DplPrintedField& f) {
      const double column = f.metric ? f.column * 10.0 / 100 : f.column * 25.4 / 100 * 10 / 10;
      const double row = f.metric ? f.row * 10.0 / 100 : f.row * 25.4 / 100;
      const double leftMm = k.box.left / 10.0, lowMm = (kLength - k.box.bottom) / 10.0,
                   highMm = (kLength - k.box.top) / 10.0;
      return std::abs(column - leftMm) <= 3 && row >= lowMm - 3 && row <= highMm + 3 && (f.id != 'Y' || fits(f.data));
    });
    EXPECT_TRUE(placed) << stream;
  }
  // the picture's image: its box in the printer's dots
  const Kind& picture = *std::find_if(kinds.begin(), kinds.end(), [](const Kind& k) { return k.what == std::string("picture"); });
  bool sized = false;
  std::string sizes;
  for (const auto& [name, image] : printer.images) {
    sizes += name + " " + std::to_string(image.width) + "x" + std::to_string(image.rows) + "\n";
    sized = sized || (std::abs(image.width - (picture.box.right - picture.box.left) * dots / 100) <= 2 &&
                      std::abs(image.rows - (picture.box.bottom - picture.box.top) * dots / 100) <= 2);
  }
  EXPECT_TRUE(sized) << "images held:\n" << sizes;
}

// RING: the printer model reads the job without a refusal and prints one label holding the
// fields, symbols and pictures of every kind, the printer's texts with their data.
TEST(EveryFieldKind, PrintsWholeOnRing) {
  const std::vector<Kind> kinds = Kinds();
  testsupport::RingPrinterPeer peer;
  Installation inst;
  AddPicture(inst);
  inst.SetSlot(1, "DrvAutonics", peer.PortName());
  RunningServer server(inst);
  FramedClient c(inst.port);
  MakeLabel(c, "DrvAutonics", kinds);
  ASSERT_EQ(c.Execute("OPENPRINT"), "1");
  ASSERT_EQ(c.Execute("PRINT 1"), "1");
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1, 20000));
  EXPECT_EQ(peer.RefusalText(), "");
  const std::vector<testsupport::RingPrintedLabel> printed = peer.Printed();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].quantity, 1);
  const testsupport::RingPrinterFormat& f = printed[0].content;
  std::string texts;
  for (const auto& [n, field] : f.fields) texts += field.text + "|";
  for (const testsupport::RingPrinterSymbol& s : f.symbols) texts += s.data + "|";
  EXPECT_GE(f.fields.size() + f.symbols.size() + f.images.size(), kinds.size()) << texts;
  for (const char* data : {"PRINTER", "ORVANE-B", "590123412345"}) EXPECT_NE(texts.find(data), std::string::npos) << texts;
}

// The spooler: one page the label's size, drawn by poppler at 300 dpi, every field read.
TEST(EveryFieldKind, PrintsWholeOnTheSpooler) {
  constexpr int kDpi = 300;
  const std::vector<Kind> kinds = Kinds();
  const printservertest::SpooledPages p = printservertest::PrintThroughSpooler(
      "", kWidth, kLength, kDpi, [&](FramedClient& c) { MakeLabel(c, "DrvWindows", kinds); }, AddPicture);
  ASSERT_EQ(p.sizes.size(), 1u);
  EXPECT_NEAR(p.sizes[0].width, kWidth / 254.0 * 72, 1.0);
  EXPECT_NEAR(p.sizes[0].height, kLength / 254.0 * 72, 1.0);
  ASSERT_EQ(p.pages.size(), 1u);
  EXPECT_NEAR(p.pages[0].width, kWidth * kDpi / 254, 3);
  EXPECT_NEAR(p.pages[0].height, kLength * kDpi / 254, 3);
  ExpectEveryFieldRead(p.pages[0], kDpi * 100 / 254, kinds);
}
