// Jobs from the label's print command to the ZPL driver with default settings, printed on
// a stateful ZPL printer peer (or a file port): pictures reach the printer in every job,
// the orientation is the label's, every label of a job arrives over one connection, and a
// printer that drops the job fails it without counting what it lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/util/WideText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/TextRecord.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/printer/FieldDots.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/job/tests/ZplSlotJob.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/label/TestPrintFields.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"


namespace {

using testsupport::TestPrintField;

// A picture field: its printed text as a Code 128 symbol in a one-bit bitmap (3 pixels a
// module, 60 rows, a quiet zone of 10 modules), sent as the engine sends pictures.
class PeerPictureField : public TestPrintField {
 public:
  PeerPictureField(CLabel* label, std::u16string content, RECT box) : TestPrintField(label, kText, content, box) {}
  int Print(HDC, RECT* rect, int) override {
    const std::u16string wide = PrintedText();
    texts.push_back(wide);
    const testsupport::OneBitPicture p = testsupport::Code128Picture(std::string(wide.begin(), wide.end()));
    if (p.bits.empty()) return 0;
    HBITMAP bitmap = CreateBitmap(p.width, p.height, 1, 1, p.bits.data());
    const int sent = GetLabel()->pBitBlt(rect->left, rect->top, bitmap);
    DeleteObject(bitmap);
    return sent;
  }
};

using PeerJob = printjobtest::ZplSlotJob;

std::string PeerFileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string PeerJoined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The Code 128 symbol of a printed format as zxing-cpp reads it from the format drawn by an
// independent interpreter (100 by 60 mm at 6 dots a millimetre).
testsupport::Decoded PeerCode128(const testsupport::ZplPrintedFormat& format) {
  const testsupport::ZplRendering r = testsupport::RenderZpl(format.renderable, 100, 60, 6);
  if (!r.ok) {
    testsupport::Decoded none;
    none.error = "not drawn: " + r.error;
    return none;
  }
  testsupport::ZxingOptions options;
  options.formats = "Code128";
  return testsupport::ReadWithZxing(r.image, options);
}

// A two-dimensional symbol field holding `data`, drawn as a picture, its box sized to the
// symbol as a refresh sizes it; with `sized` false the box stays as given (as a label file
// stored it).
template <class Field>
Field* AddSymbolPicture(CLabel& label, const char16_t* data, RECT box, bool sized = true) {
  auto* f = new Field(&label);
  f->AddGeneralIntoEditField(0, nullptr);
  f->Dm().printAsBitmap = 1;
  f->Record().box = box;
  EXPECT_EQ(f->PokeFieldWithNewData(data), 1);
  label.AddFieldEx(f, 0, 0);
  if (sized) f->UpdateFieldSizeAfterRefresh(f->Content());
  return f;
}

void AddQrPicture(CLabel& label, const char16_t* data, RECT box) { AddSymbolPicture<CFldQRCode>(label, data, box); }

// A Data Matrix of 4-dot modules, or a PDF417 of 2 by 6 dots.
template <class Field>
Field* AddSmallModules(CLabel& label, const char16_t* data, RECT box, bool sized = true) {
  auto* f = AddSymbolPicture<Field>(label, data, box, false);
  if constexpr (std::is_same_v<Field, CFldPDF417>) {
    f->Dm().moduleWidth = 2;
    f->Dm().moduleHeight = 6;
  } else {
    f->Dm().moduleWidth = f->Dm().moduleHeight = 4;
  }
  if (sized) f->UpdateFieldSizeAfterRefresh(f->Content());
  return f;
}

// A Codablock F of 2-dot modules in 4 columns holding `data`, its box sized to the symbol.
void AddCodablockPicture(CLabel& label, const char16_t* data, RECT box) {
  auto* f = new CFldCodablock(&label);
  f->AddGeneralIntoEditField(1, nullptr);
  f->Codablock().moduleWidth = 2;
  f->Codablock().columns = 4;
  f->SetContent(data);
  f->Record().box = box;
  label.AddFieldEx(f, 0, 0);
  EXPECT_TRUE(f->UpdateFieldSizeAfterRefresh());
}

}  // namespace

// Two labels printed one after the other, each with its own picture and a printer text:
// each job downloads its picture before recalling it, so each shows its own; the first
// label is flipped, the second not, and the flip does not stay.
TEST(PrintEndToEnd, EachJobShowsItsOwnPictureInItsOwnOrientation) {
  testsupport::ZplPrinterPeer printer;
  const char16_t* contents[2] = {u"PIC-ONE", u"PIC-TWO"};
  for (int n = 0; n < 2; ++n) {
    PeerJob job(printer.PortName());
    job.b->host.setup.flip = n == 0 ? 1 : 0;
    // the symbol's picture with its quiet zones is wider than the slot's label
    job.Label().Record().width = job.Label().Record().horPitch = 1000;
    auto* picture = new PeerPictureField(&job.Label(), contents[n], RECT{40, 40, 560, 120});
    job.Label().AddField(picture, 0, 0);
    job.Print(1);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(n + 1)) << n;
  }
  EXPECT_TRUE(printer.Refusals().empty()) << PeerJoined(printer.Refusals());
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 2u) << printer.Received();
  EXPECT_EQ(formats[0].orientation, 'I');
  EXPECT_EQ(formats[1].orientation, 'N');
  for (int n = 0; n < 2; ++n) {
    ASSERT_EQ(formats[std::size_t(n)].recalled.size(), 1u) << formats[std::size_t(n)].received;
    const testsupport::Decoded d = PeerCode128(formats[std::size_t(n)]);
    EXPECT_TRUE(d.ok) << d.error;
    const std::u16string want = contents[n];
    EXPECT_EQ(d.text, std::string(want.begin(), want.end()));
  }
}

// Two QR Codes drawn as pictures in each of two jobs with default driver settings, the
// first job flipped: each job downloads its pictures before recalling them, and each symbol
// reads back as its own job's data.
TEST(PrintEndToEnd, SymbolsDrawnAsPicturesReadBackInEachJob) {
  symbols::BindEncoderModules(testsupport::BinDir());
  testsupport::ZplPrinterPeer printer;
  const char16_t* data[2][2] = {{u"ORVANE QR ONE", u"ORVANE QR ONE B"}, {u"ORVANE QR 2", u"ORVANE QR 2 B"}};
  for (int n = 0; n < 2; ++n) {
    PeerJob job(printer.PortName());
    job.b->host.setup.flip = n == 0 ? 1 : 0;
    job.Load();
    AddQrPicture(job.Label(), data[n][0], RECT{30, 30, 230, 230});
    AddQrPicture(job.Label(), data[n][1], RECT{330, 30, 530, 230});
    job.Print(1);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(n + 1)) << n;
  }
  EXPECT_TRUE(printer.Refusals().empty()) << PeerJoined(printer.Refusals());
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 2u) << printer.Received();
  EXPECT_EQ(formats[0].orientation, 'I');
  EXPECT_EQ(formats[1].orientation, 'N');
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const testsupport::ZplPrintedFormat& f = formats[std::size_t(n)];
    EXPECT_EQ(f.recalled.size(), 2u) << f.received;
    const testsupport::ZplRendering r = testsupport::RenderZpl(f.renderable, 100, 60, 6);
    ASSERT_TRUE(r.ok) << r.error;
    // each half of the label holds one symbol
    for (int half = 0; half < 2; ++half) {
      const testsupport::GreyImage part = r.image.Cut(half * 30 * 6, 0, (half + 1) * 30 * 6, r.image.height, 0);
      testsupport::ZxingOptions options;
      options.formats = "QRCode";
      const testsupport::Decoded d = testsupport::ReadWithZxing(part, options);
      ASSERT_TRUE(d.ok) << half << ": " << d.error;
      EXPECT_EQ(d.text, plat::Utf16ToUtf8(data[n][half]));
    }
  }
  symbols::BindEncoderModules({});
}

// A QR Code of 7-dot modules drawn as a picture into a stored box too small for it, with
// default driver settings: the symbol is squeezed into the box (its modules of uneven
// widths, black kept over white) and reads back as its data.
TEST(PrintEndToEnd, AQrCodeSqueezedIntoASmallerBoxReadsBack) {
  symbols::BindEncoderModules(testsupport::BinDir());
  testsupport::ZplPrinterPeer printer;
  const char16_t* data = u"ORVANE SQUEEZED QR";
  {
    PeerJob job(printer.PortName());
    job.Load();
    auto* f = AddSymbolPicture<CFldQRCode>(job.Label(), data, RECT{50, 50, 250, 250}, false);
    f->Dm().moduleWidth = f->Dm().moduleHeight = 7;
    job.Print(1);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    EXPECT_EQ(job.Label().Data().job.labelsIncomplete, 0);
  }
  EXPECT_TRUE(printer.Refusals().empty()) << PeerJoined(printer.Refusals());
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 1u) << printer.Received();
  EXPECT_EQ(formats[0].recalled.size(), 1u) << formats[0].received;
  const testsupport::ZplRendering r = testsupport::RenderZpl(formats[0].renderable, 100, 60, 6);
  ASSERT_TRUE(r.ok) << r.error;
  testsupport::ZxingOptions options;
  options.formats = "QRCode";
  const testsupport::Decoded d = testsupport::ReadWithZxing(r.image, options);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, plat::Utf16ToUtf8(data));
  symbols::BindEncoderModules({});
}

// A Data Matrix and a PDF417 drawn as pictures, sized after the driver is loaded and before
// its first job, with default driver settings: the box sized then is the box printed, and
// each symbol reads back whole as its data.
TEST(PrintEndToEnd, SymbolsSizedBeforeTheFirstJobPrintWhole) {
  symbols::BindEncoderModules(testsupport::BinDir());
  struct Case {
    const char* formats;
    const char16_t* data;
    CField* (*add)(CLabel& label, const char16_t* data, RECT at);
  } cases[] = {
      {"DataMatrix", u"ORVANE DM ONE",
       [](CLabel& l, const char16_t* d, RECT r) -> CField* { return AddSmallModules<CFldDatamatrix>(l, d, r); }},
      {"PDF417", u"ORVANE PDF ONE",
       [](CLabel& l, const char16_t* d, RECT r) -> CField* { return AddSmallModules<CFldPDF417>(l, d, r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formats);
    testsupport::ZplPrinterPeer printer;
    PeerJob job(printer.PortName());
    job.Load();
    const CField* f = c.add(job.Label(), c.data, RECT{30, 30, 60, 60});
    job.Print(1);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    EXPECT_EQ(job.Label().Data().job.labelsIncomplete, 0);
    const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
    ASSERT_EQ(formats.size(), 1u) << printer.Received();
    const testsupport::ZplRendering r = testsupport::RenderZpl(formats[0].renderable, 100, 60, 6);
    ASSERT_TRUE(r.ok) << r.error;
    // the symbol with a margin of its own: the reader looks for a small one near it
    const RECT& box = f->Record().box;
    const testsupport::GreyImage around =
        r.image.Cut(0, 0, int(box.right) * 6 / 10 + 20, int(box.bottom) * 6 / 10 + 20, 0);
    testsupport::ZxingOptions options;
    options.formats = c.formats;
    const testsupport::Decoded d = testsupport::ReadWithZxing(around, options);
    EXPECT_TRUE(d.ok) << d.error << "\n" << printer.Received();
    EXPECT_EQ(d.text, plat::Utf16ToUtf8(c.data));
  }
  symbols::BindEncoderModules({});
}

// A Data Matrix turned a quarter whose modules are taller than wide, printed with default
// driver settings: the box sized for it holds it whole, and the printer's symbol reads back.
TEST(PrintEndToEnd, ATurnedDataMatrixOfTallModulesPrintsWhole) {
  symbols::BindEncoderModules(testsupport::BinDir());
  for (int rotation : {1, 3}) {
    SCOPED_TRACE(rotation);
    testsupport::ZplPrinterPeer printer;
    PeerJob job(printer.PortName());
    job.Load();
    auto* f = AddSymbolPicture<CFldDatamatrix>(job.Label(), u"ORVANE TALL", RECT{30, 30, 60, 60}, false);
    f->Dm().moduleWidth = 4;
    f->Dm().moduleHeight = 8;
    f->Record().rotation = rotation;
    f->UpdateFieldSizeAfterRefresh(f->Content());
    job.Print(1);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    EXPECT_EQ(job.Label().Data().job.labelsIncomplete, 0);
    EXPECT_TRUE(printer.Refusals().empty()) << PeerJoined(printer.Refusals());
    const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
    ASSERT_EQ(formats.size(), 1u) << printer.Received();
    EXPECT_EQ(formats[0].recalled.size(), 1u) << formats[0].received;
    const testsupport::ZplRendering r = testsupport::RenderZpl(formats[0].renderable, 100, 60, 6);
    ASSERT_TRUE(r.ok) << r.error;
    // the symbol with a margin of its own: the reader looks for a small one near it
    const RECT& box = f->Record().box;
    const testsupport::GreyImage around =
        r.image.Cut(0, 0, int(box.right) * 6 / 10 + 20, int(box.bottom) * 6 / 10 + 20, 0);
    testsupport::ZxingOptions options;
    options.formats = "DataMatrix";
    const testsupport::Decoded d = testsupport::ReadWithZxing(around, options);
    EXPECT_TRUE(d.ok) << d.error << "\n" << printer.Received();
    EXPECT_EQ(d.text, "ORVANE TALL");
  }
  symbols::BindEncoderModules({});
}

// At a printer whose axes differ (an inkjet printer of 200 dots an inch across and 64 down),
// a size in dots turns into tenths whose box holds it on each axis; at a thermal
// printer of whole dots a millimetre, into the tenths the box always took.
TEST(PrintEndToEnd, ASymbolsBoxHoldsItOnEachAxisAtItsOwnScale) {
  PeerJob job("unused");
  testsupport::TempFolder drivers;
  std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvZpl.d32", drivers / "DrvInk.d32");
  const LONG sizes[] = {1, 23, 64, 72, 599, 600, 601, 1181};
  auto check = [&](bool inkjet) {
    for (LONG dots : sizes) {
      SCOPED_TRACE(dots);
      const POINT t = fielddots::TenthsHolding(&job.Label(), POINT{dots, dots});
      auto toDots = [&](LONG x, LONG y) {
        const RECT in{0, 0, x, y};
        RECT out = in;
        job.Label().GetDriver()->ActualToPrinter(&in, &out);
        return POINT{out.right - out.left, out.bottom - out.top};
      };
      const POINT held = toDots(t.x, t.y);
      EXPECT_GE(held.x, dots);
      EXPECT_GE(held.y, dots);
      if (inkjet) {
        EXPECT_GT(t.y, t.x) << "fewer dots down than across";
      } else {
        EXPECT_EQ(t.x, (dots * 100 + 59) / 60) << "6 dots a millimetre";
      }
    }
  };
  job.Load();
  check(false);
  job.b->host.printer.SetDriverFolder(drivers.path().u16string());
  ASSERT_EQ(job.Label().LoadPrinterDriverIfNeeded(nullptr, u"DrvInk", u"", nullptr, 0), 1);
  char16_t model[] = u"IJ384E";
  job.Label().GetPrinterName(model, subcode::DriverParameters, 16);
  check(true);
}

// A Data Matrix, a PDF417 and a Codablock F drawn as pictures whose boxes were sized at 12
// dots a millimetre, as a label made for a finer printer keeps them, printed with default
// driver settings (6 dots a millimetre): the box cannot hold the symbol whole, so no picture
// of it reaches the printer and the job does not end as printed.
TEST(PrintEndToEnd, ASymbolItsBoxCannotHoldWholeFailsThePrint) {
  symbols::BindEncoderModules(testsupport::BinDir());
  const RECT at{30, 30, 60, 60};
  struct Case {
    const char* kind;
    void (*add)(CLabel& label, RECT at);
  } cases[] = {
      {"DataMatrix", [](CLabel& l, RECT r) { AddSmallModules<CFldDatamatrix>(l, u"ORVANE DM TWO", r); }},
      {"PDF417", [](CLabel& l, RECT r) { AddSmallModules<CFldPDF417>(l, u"ORVANE PDF TWO", r); }},
      {"Codablock F", [](CLabel& l, RECT r) { AddCodablockPicture(l, u"ORVANE CODABLOCK TWO", r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    testsupport::ZplPrinterPeer printer;
    PeerJob job(printer.PortName());
    job.Load();
    char16_t finer[] = u"ZT410_12";
    job.Label().GetPrinterName(finer, subcode::DriverParameters, 16);
    c.add(job.Label(), at);
    job.Print(1);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    EXPECT_EQ(job.Label().Data().job.labelsIncomplete, 1) << "one label, counted once for all its passes";
    EXPECT_FALSE(job.b->errors.empty()) << "the failed field is shown";
    const std::string received = printer.Received();
    EXPECT_EQ(received.find("~DG"), std::string::npos) << received;
    EXPECT_EQ(received.find("^GF"), std::string::npos) << received;
  }
  symbols::BindEncoderModules({});
}

// The slot's driver parameters changed between jobs of one label: each job is printed with
// the settings it was started with (one label image with "sb", the picture downloaded and
// recalled without), and the answers the label keeps from the driver follow them.
TEST(PrintEndToEnd, ASettingChangedBetweenJobsIsSeenByTheNextJob) {
  testsupport::ZplPrinterPeer printer;
  PeerJob job(printer.PortName());
  auto* picture = new PeerPictureField(&job.Label(), u"SET", RECT{40, 40, 560, 120});
  job.Label().AddField(picture, 0, 0);
  const char16_t* parameters[] = {u"", u"sb", u""};
  for (int n = 0; n < 3; ++n) {
    job.setup.Slot(3)->SetDriverParameters(parameters[n]);
    job.Print(1);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(n + 1)) << n;
    const bool single = n == 1;
    const unsigned kept = unsigned(job.Label().GetPrinterName(nullptr, subcode::Capabilities2, 0));
    EXPECT_EQ((kept & prncap::k2ShapesAsBitmaps) != 0, single) << n;
  }
  EXPECT_TRUE(printer.Refusals().empty()) << PeerJoined(printer.Refusals());
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 3u) << printer.Received();
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const testsupport::ZplPrintedFormat& f = formats[std::size_t(n)];
    if (n == 1) {
      EXPECT_TRUE(f.recalled.empty()) << f.received;
      EXPECT_NE(f.received.find("^GFA"), std::string::npos) << f.received;
    } else {
      EXPECT_EQ(f.recalled.size(), 1u) << f.received;
    }
    const testsupport::Decoded d = PeerCode128(f);
    EXPECT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, "SET");
  }
}

// 1,000 different labels (a counter the printer cannot number: every label is drawn):
// all of them reach a file port, and over TCP they go through one connection.
TEST(PrintEndToEnd, AThousandLabelsReachTheFileAndThePrinterWhole) {
  testsupport::TempFolder folder;
  const std::string file = (folder.path() / "labels.zpl").string();
  testsupport::ZplPrinterPeer printer;
  for (const std::string& port : {file, printer.PortName()}) {
    PeerJob job(port);
    auto* text = new TestPrintField(&job.Label(), TestPrintField::kText, u"N", RECT{20, 20, 300, 80});
    text->counter = 1;
    text->serialOk = 0;
    job.Label().AddField(text, 0, 0);
    job.Print(1000);
    EXPECT_EQ(job.Label().Data().job.labelsSent, 1000) << port;
    EXPECT_EQ(job.Label().Data().job.outputFailed, 0) << port;
  }
  const std::vector<std::string> inFile = testsupport::ZplFormats(PeerFileText(file));
  ASSERT_EQ(inFile.size(), 1000u);
  EXPECT_NE(inFile.front().find("^FDN1^FS"), std::string::npos) << inFile.front();
  EXPECT_NE(inFile.back().find("^FDN1000^FS"), std::string::npos) << inFile.back();

  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.Connections(), 1);
  EXPECT_TRUE(printer.Refusals().empty()) << PeerJoined(printer.Refusals());
  const std::vector<testsupport::ZplPrintedFormat> printed = printer.Printed();
  ASSERT_EQ(printed.size(), 1000u);
  EXPECT_EQ(printed.back().fieldData, std::vector<std::string>{"N1000"});
}

// A printer that closes the connection after 50 bytes: the job fails, no label counts as
// printed and the counter does not move.
TEST(PrintEndToEnd, APrinterThatDropsTheJobFailsIt) {
  testsupport::ZplPrinterPeer printer;
  printer.CloseAfter(50);
  PeerJob job(printer.PortName());
  auto* text = new TestPrintField(&job.Label(), TestPrintField::kText, u"C", RECT{20, 20, 300, 80});
  text->counter = 1;
  text->serialOk = 0;
  job.Label().AddField(text, 0, 0);
  job.Print(1);
  EXPECT_EQ(job.Label().Data().job.outputFailed, 1);
  EXPECT_EQ(job.Label().Data().job.labelsSent, 0);
  EXPECT_TRUE(text->steps.empty());
}

// A counter drawn label by label, three labels: the counter moves once, by three, at the
// job's end. A printer that drops the connection inside the first label or after it fails
// the job; the labels it took whole count (those it read, and at most those that waited
// unread when it went), and the counter moves by them.
TEST(PrintEndToEnd, ACounterJobMovesItsCounterOnceByTheLabelsThatReachedThePrinter) {
  std::string whole;  // the job's stream, from the printer that took it all
  for (std::size_t at : {std::size_t(0), std::size_t(50), std::size_t(150)}) {
    SCOPED_TRACE(at);
    testsupport::ZplPrinterPeer printer;
    if (at) printer.CloseAfter(at);
    PeerJob job(printer.PortName());
    auto* text = new TestPrintField(&job.Label(), TestPrintField::kText, u"N", RECT{20, 20, 300, 80});
    text->counter = 1;
    text->serialOk = 0;
    job.Label().AddField(text, 0, 0);
    job.Print(3);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
    if (!at) whole = printer.Received();
    ASSERT_EQ(testsupport::ZplPrintedFormatEnds(whole).size(), 3u);
    const std::size_t read = printer.Received().size();
    const int sent = job.Label().Data().job.labelsSent;
    EXPECT_EQ(job.Label().Data().job.outputFailed, at ? 1 : 0);
    EXPECT_GE(sent, testsupport::ZplFormatsWithin(whole, read));
    EXPECT_LE(sent, testsupport::ZplFormatsWithin(whole, read + printer.UnreadAtCue()));
    if (!at) EXPECT_EQ(sent, 3);
    if (at == 50) EXPECT_LT(sent, 3) << "it went before the job's end";
    EXPECT_EQ(text->steps, sent ? std::vector<int>{sent} : std::vector<int>{});
  }
}

// A text holding the format prefix and every substitute before '>' in the driver's list:
// the label's prefix never becomes '>', so the Code 128 beside it keeps its start code as
// an invocation code, unescaped, and reads back as its data.
TEST(PrintEndToEnd, ATextThatMovesThePrefixLeavesTheCode128Whole) {
  testsupport::ZplPrinterPeer printer;
  PeerJob job(printer.PortName());
  job.Label().AddField(new TestPrintField(&job.Label(), TestPrintField::kText, u"^#!:;<=", RECT{20, 200, 300, 260}), 0,
                       0);
  job.Label().AddField(new TestPrintField(&job.Label(), TestPrintField::kCode128, u"ABC123", RECT{20, 20, 500, 150}),
                       0, 0);
  job.Print(1);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(job.Label().Data().job.outputFailed, 0);
  EXPECT_EQ(printer.RefusalText(), "");
  EXPECT_EQ(printer.Received().find("CC>"), std::string::npos) << printer.Received();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 1u) << printer.Received();
  EXPECT_EQ(formats[0].fieldData, (std::vector<std::string>{"^#!:;<=", ">:ABC123"})) << formats[0].received;
  EXPECT_EQ(formats[0].received.find("3E:ABC"), std::string::npos) << formats[0].received;
  const testsupport::Decoded d = PeerCode128(formats[0]);
  EXPECT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, "ABC123");
}

// The whole stream of a job of three labels drawn one by one, byte for byte: a counter the
// printer cannot number, a printer-font counter with a text that takes its value, a fixed
// text and a Code 128. Each label is a driver job of its own, the first with the driver's
// set-up; each carries its own counter values and the text that follows them.
TEST(PrintEndToEnd, TheStreamOfALabelByLabelJobThroughTheZplDriver) {
  testsupport::TempFolder folder;
  const std::filesystem::path file = folder.path() / "labels.zpl";
  PeerJob job(file.string());
  CLabel& label = job.Label();
  auto* drawn = new TestPrintField(&label, TestPrintField::kText, u"N", RECT{20, 20, 300, 80});
  drawn->counter = 1;
  drawn->serialOk = 0;
  label.AddField(drawn, 0, 0);
  // texts in the printer's font A, one below the other
  auto place = [&label](CFldSingleLineText* text, int top) {
    text->Text().fontId = 2;
    text->Text().sizeHeight = 0x4000 | 30;
    text->Record().box = RECT{20, top, 300, top + 40};
    label.AddFieldEx(text, 0, 0);
  };
  RegisterCounterTextFieldType();
  auto* serial = new CFldAutonumText(&label);
  serial->SetFieldName(u"Serial");
  serial->SetFieldContent(u"S001", u"S^^^");
  place(serial, 100);
  auto* follows = new CFldText(&label);
  follows->SetFieldName(u"Follows");
  follows->Text().dataSource = kDataOtherFields;
  fixedtext::Store(follows->Text().dataName, u"Serial");
  place(follows, 150);
  auto* fixed = new CFldText(&label);
  fixed->SetFieldContent(u"Fixed", u"");
  place(fixed, 200);
  label.AddField(new TestPrintField(&label, TestPrintField::kCode128, u"ORV4711", RECT{320, 20, 580, 120}), 0, 0);
  job.Print(3);
  EXPECT_EQ(label.Data().job.labelsSent, 3);
  EXPECT_EQ(label.Data().job.outputFailed, 0);
  std::string want;
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    want += "^XA^PON^XZ\r\n^XA^SZ2~TA000\r\n~JSN\r\n^JMA^PW360^LL180^XZ\r\n";
    if (i == 1) want += "^XA^MNY^XZ\r\n^XA^CI0^XZ\r\n";
    want += "^XA^FO13,13^ACN,54,20^FDN" + n + "^FS\r\n^FO13,61^AAN,18,5^FVS00" + n +
            "^FS\r\n^FO13,121^AAN,18,5^FDFixed^FS\r\n^BY2,2.0,60^FO193,13^BCN,60,N,N,N^FD>:ORV>54711^FS\r\n"
            "^FO13,91^AAN,18,5^FVS00" + n + "^FS\r\n^PQ1,0,0,N^XZ\r\n";
  }
  EXPECT_EQ(PeerFileText(file), want);
}
