// A label designed through the engine, saved, opened again (in a fresh process, or by the
// print server) and printed through the ZPL driver onto the stateful printer peer; an
// independent ZPL interpreter draws what the printer holds, zxing-cpp, zbar and libdmtx
// read the symbols back and tesseract the texts. Each rendering takes a second or so: these
// tests are few.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldText.h"
#include "engine/fields/ShapeFields.h"
#include "engine/fields/tests/TrueTypeText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/barcode/Ocr.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/driver/MeasuringPrinterLabel.h"
#include "testsupport/zpl/ZplRender.h"
#include "testsupport/zint/ZintReference.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "testsupport/TestPaths.h"
#include "printserver/tests/FramedClient.h"

using namespace bartypes;

namespace {

constexpr int kDotsPerMm = 6;  // the driver's default model
constexpr int kLabelWidth = 1000, kLabelHeight = 700;  // 0.1 mm
// The road's rectangle (0.1 mm) between the two symbols, inside the driver model's printable
// width, and its frame's thickness.
constexpr RECT kFrame{450, 240, 630, 330};
constexpr int kFrameThickness = 10;

// A label bound to the ZPL driver of the build's program folder.
struct ZplLabel {
  // params: the driver's parameter text ("sb": the label's pictures as one ^GFA image)
  explicit ZplLabel(const std::u16string& params = u"") : binding(host.printer) {
    RegisterLinearBarcodeFields();
    RegisterTextFieldTypes();
    RegisterShapeFieldTypes();
    host.printer.SetDriverFolder(testsupport::BinDir());
    loaded = host.printer.LoadLabelDriver(u"DrvZpl", nullptr) == 1;
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()),
                                     &hosts.app, nullptr, nullptr);
    label->SetDriver(&binding);
    label->Record().width = kLabelWidth;
    label->Record().height = kLabelHeight;
    label->Data().formatDefined = 1;
  }
  ~ZplLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  template <class T = CFldBarcode>
  T* Add(const char16_t* name, int type, const char16_t* content, RECT box, const char16_t* mask = u"") {
    auto* f = new T(label.get());
    f->SetFieldName(name);
    f->SetBarType(WORD(type));
    f->Bar().moduleWidth = 302;
    f->Bar().ratio = kRatio3to1;
    f->Bar().barHeight = 120;
    f->Bar().includeCheckDigit = type == kEan13 ? 1 : 0;
    EXPECT_EQ(f->SetFieldContent(content, mask), 1);
    f->Record().box = box;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  // One label's passes over its fields, to the port; 0 when a field failed.
  int Print(const std::string& port, int printIndex = 0) {
    const int size = (kLabelHeight * kDotsPerMm / 10) | ((kLabelWidth * kDotsPerMm / 10) << 16);  // length low, width high
    host.printer.IO_GetPrinterName(size, subcode::PaperSize, 0);
    const std::u16string target(port.begin(), port.end());
    if (label->OVNStartPrintLabel(target.c_str(), nullptr, 1, 0, 0, 99, 0, 0, 0) != 1) return 0;
    int ok = 1;
    while (host.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1) {
      for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f)) {
        if (!f->IsValidField()) continue;
        f->SetAutoIndex(printIndex);
        RECT dots{};
        binding.ActualToPrinter(&f->Record().box, &dots);
        if (!f->Print(nullptr, &dots, 0)) ok = 0;
      }
    }
    label->EndPrintLabel(0);
    return ok;
  }

  labeltest::Hosts hosts;
  testsupport::MeasuringPrinterLabel host;
  CPrinterBinding binding;
  std::unique_ptr<CLabel> label;
  bool loaded = false;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

testsupport::ZplRendering Render(const std::string& stream) {
  return testsupport::RenderZpl(stream, kLabelWidth / 10.0, kLabelHeight / 10.0, kDotsPerMm);
}

testsupport::Decoded Read(const testsupport::GreyImage& g, const char* format) {
  testsupport::ZxingOptions o;
  o.formats = format;
  return testsupport::ReadWithZxing(g, o);
}

// Reads a line of text from part of an image with tesseract, on a white ground.
std::string Ocr(const testsupport::GreyImage& g, RECT part) {
  return testsupport::ReadTextWithTesseract(g.Cut(part.left, part.top, part.right, part.bottom, 0).WithMargin(20));
}

// The road's label: a printer-font text, a Code 128 and an EAN-13, each symbol sized to
// its data, and a rectangle.
void Design(ZplLabel& z, int bitmap) {
  auto* text = new CFldText(z.label.get());
  text->SetFieldName(u"Title");
  text->Text().fontId = 102;
  text->Text().sizeWidth = 303;
  text->Text().sizeHeight = 354;
  ASSERT_EQ(text->SetFieldContent(u"ORVANE LABEL", nullptr), 1);
  text->Record().box = RECT{100, 560, 800, 660};
  z.label->AddFieldEx(text, 0, 0);
  CFldBarcode* code = z.Add(u"Order", kCode128, u"ORV-77-A1b2", RECT{100, 100, 110, 110});
  CFldBarcode* ean = z.Add(u"Article", kEan13, u"5901234123457", RECT{100, 350, 110, 360});
  ean->SetBarHumanReadable(1);
  for (CFldBarcode* f : {code, ean}) {
    f->Bar().printAsBitmap = std::uint8_t(bitmap);
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  }
  auto* frame = new CFldRectangle(z.label.get());
  frame->SetFieldName(u"Frame");
  frame->Record().box = kFrame;
  frame->SetThickness(kFrameThickness);
  z.label->AddFieldEx(frame, 0, 0);
}

// The rectangle as printer commands: one ^GB of the frame's size and thickness in dots
// (^GBwidth,height,thickness[,colour[,rounding]], width and height at least the
// thickness), at the frame's place.
void ExpectFrameCommand(const std::string& stream) {
  static const std::regex gb(R"(\^FO(\d+),(\d+)\^GB(\d+),(\d+),(\d+)(,[BW](,[0-8])?)?\^FS)");
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(stream.begin(), stream.end(), gb); it != std::sregex_iterator(); ++it)
    found.push_back(*it);
  ASSERT_EQ(found.size(), 1u) << stream;
  const std::smatch& m = found[0];
  const int x = std::stoi(m[1]), y = std::stoi(m[2]), w = std::stoi(m[3]), h = std::stoi(m[4]), t = std::stoi(m[5]);
  EXPECT_NEAR(x, kFrame.left * kDotsPerMm / 10, 1);
  EXPECT_NEAR(y, kFrame.top * kDotsPerMm / 10, 1);
  EXPECT_EQ(w, (kFrame.right - kFrame.left) * kDotsPerMm / 10);
  EXPECT_EQ(h, (kFrame.bottom - kFrame.top) * kDotsPerMm / 10);
  EXPECT_EQ(t, kFrameThickness * kDotsPerMm / 10);
  EXPECT_GE(w, t);
  EXPECT_GE(h, t);
}

// The rectangle in the rendering: its four bands dark, inside and around it white (one dot
// of the driver's origin either way).
void ExpectFrameDrawn(const testsupport::GreyImage& g) {
  const int l = kFrame.left * kDotsPerMm / 10, t = kFrame.top * kDotsPerMm / 10;
  const int r = kFrame.right * kDotsPerMm / 10, b = kFrame.bottom * kDotsPerMm / 10;
  const int k = kFrameThickness * kDotsPerMm / 10;
  struct Part {
    const char* what;
    RECT area;
    bool dark;
  };
  const Part parts[] = {
      {"top band", {l + 1, t + 1, r - 1, t + k - 1}, true},
      {"bottom band", {l + 1, b - k + 2, r - 1, b}, true},
      {"left band", {l + 1, t + 1, l + k - 1, b - 1}, true},
      {"right band", {r - k + 2, t + 1, r, b - 1}, true},
      {"inside", {l + k + 2, t + k + 2, r - k - 2, b - k - 2}, false},
      {"above", {l - 6, t - 6, r + 6, t - 2}, false},
      {"below", {l - 6, b + 2, r + 6, b + 6}, false},
      {"left of it", {l - 6, t, l - 2, b}, false},
      {"right of it", {r + 2, t, r + 6, b}, false},
  };
  for (const Part& p : parts) {
    const RECT& a = p.area;
    const int all = (a.right - a.left) * (a.bottom - a.top);
    EXPECT_EQ(testsupport::DarkPixels(g, a.left, a.top, a.right, a.bottom), p.dark ? all : 0) << p.what;
  }
}

void ExpectRoadSymbols(const std::string& stream) {
  const testsupport::ZplRendering r = Render(stream);
  ASSERT_TRUE(r.ok) << r.error << "\n" << stream.substr(0, 3000);
  const testsupport::Decoded c = Read(r.image, "Code128");
  ASSERT_TRUE(c.ok) << c.error << "\n" << stream.substr(0, 2000);
  EXPECT_EQ(c.text, "ORV-77-A1b2");
  const testsupport::Decoded e = Read(r.image, "EAN-13");
  ASSERT_TRUE(e.ok) << e.error;
  EXPECT_EQ(e.text, "5901234123457");
  const int dots = kDotsPerMm / 1;
  EXPECT_EQ(Ocr(r.image, RECT{0, 550 * dots / 10, r.image.width, 690 * dots / 10}), "ORVANE LABEL")
      << stream;
  ExpectFrameDrawn(r.image);
}

// The workspace keeps its labels in the SQLite file form as well.
labeltest::SetupFolder& WithSqliteFiles(labeltest::SetupFolder& setup) {
  setup.ws.sqliteLabelFiles = 1;
  return setup;
}

// A label of a workspace whose printer slot 0 names the ZPL driver with a port, printed
// through the label's print command and the print job.
struct SlotLabel {
  // pictures: the driver sends the label's pictures as one ^GFA image ("sb")
  explicit SlotLabel(const std::string& port, bool pictures = false)
      : setup({{0, u"DrvZpl"}}), bound(&WithSqliteFiles(setup).ws, &setup.setup) {
    RegisterLinearBarcodeFields();
    RegisterTextFieldTypes();
    RegisterShapeFieldTypes();
    setup.Slot(0)->SetPort(labeltest::W(port));
    if (pictures) setup.Slot(0)->SetDriverParameters(u"sb");
    bound.host.printer.SetDriverFolder(testsupport::BinDir());
    CLabel& label = *bound.label;
    label.Record().width = kLabelWidth;
    label.Record().height = kLabelHeight;
    loaded = setup.opened && label.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", pictures ? u"sb" : u"", nullptr, 0) == 1;
  }
  // The label's printer is slot 0, whatever the file named.
  void UseSlot() {
    tagLABEL_NEW& r = bound.label->Record();
    std::char_traits<char16_t>::copy(r.printerName, u"DrvZpl", 7);
    r.printerNumber = 0;
  }
  void PrintJob(int quantity) {
    UseSlot();
    bound.label->Data().job.quantity = quantity;
    bound.label->DoPrintCommand(0, nullptr, nullptr, 1);
  }
  labeltest::SetupFolder setup;
  labeltest::BoundLabel bound;
  bool loaded = false;
};

}  // namespace

// The road through the printer slot: opens the saved label (either file form) in the
// workspace of a set-up folder whose slot 0 names the ZPL driver and the port, and prints
// one label through the print command.
TEST(LabelRoad, DISABLED_OpenAndPrintThroughTheSlot) {
  const char* file = std::getenv("ORVANE_ROAD_LABEL");
  const char* port = std::getenv("ORVANE_ROAD_PORT");
  ASSERT_TRUE(file && port);
  const char* params = std::getenv("ORVANE_ROAD_PARAMS");
  SlotLabel s(port, params && *params);
  ASSERT_TRUE(s.loaded);
  const std::filesystem::path path(file);
  const std::u16string wide = plat::WideFromPath(path);
  if (path.extension() == ".lbld") {
    ASSERT_EQ(s.bound.label->SQLite_MainOpenLabelFile(wide.c_str()), 1);
  } else {
    int unicode = -1;
    ASSERT_EQ(s.bound.label->FileIO().OpenLabel(wide.c_str(), unicode, nullptr, 1), 1);
  }
  ASSERT_EQ(s.bound.label->GetNoFields(), 4);
  s.PrintJob(1);
  EXPECT_TRUE(s.bound.ErrorTexts().empty());
}

// The second half of the road, run by the test below in a process of its own: opens the
// saved label and prints it to the port it is given.
TEST(LabelRoad, DISABLED_OpenAndPrint) {
  const char* file = std::getenv("ORVANE_ROAD_LABEL");
  const char* port = std::getenv("ORVANE_ROAD_PORT");
  ASSERT_TRUE(file && port);
  const char* params = std::getenv("ORVANE_ROAD_PARAMS");
  ZplLabel z(params && *params ? u"sb" : u"");
  ASSERT_TRUE(z.loaded);
  int unicode = -1;
  const std::filesystem::path path(file);
  ASSERT_EQ(z.label->FileIO().OpenLabel(plat::WideFromPath(path).c_str(), unicode, nullptr, 1), 1);
  ASSERT_EQ(z.label->GetNoFields(), 4);
  ASSERT_EQ(z.Print(port), 1);
}

// The road a user takes: the label saved in both file forms, each opened in a fresh process
// and printed through the print command on printer slot 0.
TEST(LabelRoad, BothFileFormsPrintThroughThePrinterSlot) {
  for (const char* form : {".lblu", ".lbld"})
    for (int bitmap : {0, 1}) {
      SCOPED_TRACE(std::string(form) + (bitmap ? " as bitmaps" : " as printer barcodes"));
      testsupport::TempFolder dir;
      const std::filesystem::path file = dir / (std::string("road") + form);
      {
        SlotLabel s("FILE:", bitmap != 0);
        ASSERT_TRUE(s.loaded);
        ZplLabel design;  // the same design as the other road tests, moved onto this label
        Design(design, bitmap);
        for (int i = 0; CField* f = design.label->GetFieldAt(i); ++i) {
          CField* copy = f->CopyFieldWithoutObjects(s.bound.label.get());
          s.bound.label->AddFieldEx(copy, 0, 0);
        }
        s.UseSlot();
        const std::u16string wide = plat::WideFromPath(file);
        if (std::string(form) == ".lbld")
          ASSERT_EQ(s.bound.label->SQLite_MainSaveLabelFile(wide.c_str()), 1);
        else
          ASSERT_EQ(s.bound.label->FileIO().SaveLabelToFile(wide.c_str(), 1), 0);
      }
      testsupport::ZplPrinterPeer printer;
      const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
      setenv("ORVANE_ROAD_LABEL", file.c_str(), 1);
      setenv("ORVANE_ROAD_PORT", port.c_str(), 1);
      setenv("ORVANE_ROAD_PARAMS", bitmap ? "sb" : "", 1);
      testsupport::ChildProcess child({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                       "--gtest_filter=LabelRoad.DISABLED_OpenAndPrintThroughTheSlot"});
      ASSERT_TRUE(child.Started());
      std::string childOutput;
      while (auto line = child.ReadLine(std::chrono::seconds(60))) childOutput += *line + "\n";
      ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0) << childOutput;
      const std::string stream = printer.WaitFor(1 << 20, 3000);
      EXPECT_EQ(printer.RefusalText(), "") << stream;
      ASSERT_EQ(testsupport::ZplFormats(stream).size(), 1u) << stream;
      EXPECT_EQ(stream.find(bitmap ? "^BC" : "^GFA"), std::string::npos) << stream;
      if (bitmap)
        EXPECT_EQ(stream.find("^GB"), std::string::npos) << "the frame goes with the picture";
      else
        ExpectFrameCommand(stream);
      ExpectRoadSymbols(stream);
    }
}

// A job of six counter labels through the print command: the printer numbers a Code 128
// counter itself (one format with the printer's serial command and a quantity of six); a
// counter printed as a picture is drawn label by label, each decoding to its serial.
TEST(LabelRoad, CounterJobThroughThePrintCommand) {
  for (int bitmap : {0, 1}) {
    SCOPED_TRACE(bitmap ? "as pictures" : "numbered by the printer");
    testsupport::ZplPrinterPeer printer;
    SlotLabel s("IP:127.0.0.1:" + std::to_string(printer.Port()), bitmap != 0);
    ASSERT_TRUE(s.loaded);
    // sized on a label measuring with the barcode module, as the other road tests
    ZplLabel design;
    auto* f = design.Add<CFldAutonumBarcode>(u"Serial", kCode128, u"SN-098", RECT{100, 100, 110, 110}, u"SN-^^^");
    f->Bar().printAsBitmap = std::uint8_t(bitmap);
    f->SetCounterData(1, kSetCountingOff, 1);
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    s.bound.label->AddFieldEx(f->CopyFieldWithoutObjects(s.bound.label.get()), 0, 0);
    s.PrintJob(6);
    const std::string stream = printer.WaitFor(1 << 20, 5000);
    EXPECT_EQ(printer.RefusalText(), "") << stream;
    const std::vector<std::string> formats = testsupport::ZplFormats(stream);
    if (!bitmap) {
      ASSERT_EQ(formats.size(), 1u) << stream;
      // the serial command: the start value (in code set B), step 1
      const std::size_t serial = formats[0].find("^SN>:SN-098,1,");
      ASSERT_NE(serial, std::string::npos) << formats[0];
      EXPECT_NE(formats[0].find("^PQ6"), std::string::npos) << formats[0];
      // the renderer has no ^SN: the first label of the run, its data written plainly
      std::string first = formats[0];
      const std::size_t end = first.find("^FS", serial);
      first.replace(serial, end - serial, "^FD>:SN-098");
      const testsupport::ZplRendering r = Render(first);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(Read(r.image, "Code128").text, "SN-098");
      continue;
    }
    ASSERT_EQ(formats.size(), 6u) << stream;
    for (int i = 0; i < 6; ++i) {
      const testsupport::ZplRendering r = Render(formats[std::size_t(i)]);
      ASSERT_TRUE(r.ok) << r.error;
      char expected[16];
      std::snprintf(expected, sizeof expected, "SN-%03d", 98 + i);
      EXPECT_EQ(Read(r.image, "Code128").text, expected) << formats[std::size_t(i)].substr(0, 400);
    }
  }
}

// A text joined from another field and a literal holding a doubled quotation mark prints the
// whole literal, one quotation mark for the two, on a printer with the driver's defaults.
TEST(LabelRoad, AJoinedLiteralPrintsWhole) {
  testsupport::ZplPrinterPeer printer;
  SlotLabel s("IP:127.0.0.1:" + std::to_string(printer.Port()));
  ASSERT_TRUE(s.loaded);
  CLabel& label = *s.bound.label;
  auto text = [&](const char16_t* name, RECT box) {
    auto* t = new CFldText(&label);
    t->SetFieldName(name);
    t->Text().fontId = 102;
    t->Text().sizeWidth = 303;
    t->Text().sizeHeight = 354;
    t->Record().box = box;
    label.AddFieldEx(t, 0, 0);
    return t;
  };
  text(u"Src", RECT{100, 100, 500, 160})->SetFieldContent(u"ABC", u"");
  CFldText* joined = text(u"Joined", RECT{100, 250, 700, 310});
  joined->Text().dataSource = kDataOtherFields;
  fixedtext::Store(joined->Text().dataName, u"Src+\"x\"\"y\"");
  s.PrintJob(1);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.RefusalText(), "");
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 1u) << printer.Received();
  const std::vector<std::string>& data = formats[0].fieldData;
  EXPECT_NE(std::find(data.begin(), data.end(), "ABCx\"y"), data.end()) << ::testing::PrintToString(data);
  EXPECT_EQ(formats[0].orientation, 'N');
}

TEST(LabelRoad, SavedReopenedAndPrintedInAFreshProcess) {
  for (int bitmap : {0, 1}) {
    SCOPED_TRACE(bitmap ? "as bitmaps" : "as printer barcodes");
    testsupport::TempFolder dir;
    const std::filesystem::path file = dir / "road.lblu";
    {
      ZplLabel z;
      ASSERT_TRUE(z.loaded);
      Design(z, bitmap);
      ASSERT_EQ(z.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
    }
    testsupport::ZplPrinterPeer printer;
    const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
    setenv("ORVANE_ROAD_LABEL", file.c_str(), 1);
    setenv("ORVANE_ROAD_PORT", port.c_str(), 1);
    setenv("ORVANE_ROAD_PARAMS", bitmap ? "sb" : "", 1);
    testsupport::ChildProcess child({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=LabelRoad.DISABLED_OpenAndPrint"});
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), 0);
    const std::string stream = printer.WaitFor(1 << 20, 3000);
    EXPECT_EQ(printer.RefusalText(), "") << stream;
    ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;
    if (bitmap) {
      EXPECT_NE(stream.find("^GFA"), std::string::npos);
      EXPECT_EQ(stream.find("^BC"), std::string::npos);
    } else {
      EXPECT_NE(stream.find("^BC"), std::string::npos);
      EXPECT_NE(stream.find("^BE"), std::string::npos);
      ExpectFrameCommand(stream);
    }
    ExpectRoadSymbols(stream);
  }
}

// A Code 128 centred in a box of 50 mm whose symbol is 30 mm long starts 10 mm in: five
// characters are 90 modules, 180 dots of 2 at 6 dots a millimetre.
TEST(LabelRoad, CentredSymbolStartsTenMillimetresIn) {
  ZplLabel z;
  ASSERT_TRUE(z.loaded);
  CFldBarcode* f = z.Add(u"Centred", kCode128, u"ABCDE", RECT{100, 100, 600, 250});
  f->Bar().alignment = 1;
  ASSERT_EQ(f->GetNormalBarCodeWidth(kCode128, u"ABCDE", 0), 300);
  testsupport::TempFolder dir;
  const std::filesystem::path out = dir / "centred.zpl";
  ASSERT_EQ(z.Print(out.string()), 1);
  const std::string stream = ReadFile(out);
  const testsupport::ZplRendering r = Render(stream);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Read(r.image, "Code128").text, "ABCDE");
  // the box starts at 10 mm (dot 60; ^FO counts from the driver's one-dot origin), the
  // symbol 10 mm further, with its start character's first bar two modules wide
  RECT box{};
  z.binding.ActualToPrinter(&f->Record().box, &box);
  const int first = box.left + 1 + 60, height = kLabelHeight * kDotsPerMm / 10;
  EXPECT_EQ(testsupport::DarkPixels(r.image, 0, 0, first, height), 0) << stream;
  EXPECT_EQ(testsupport::DarkPixels(r.image, first, 70, first + 4, 120), 4 * 50) << stream;
  EXPECT_EQ(testsupport::DarkPixels(r.image, first + 180, 0, 600, height), 0) << stream;
}

// A job of six counter labels gives six serials in their order. Three counter digits: the
// renderer draws the driver's switch to code set C (">5", four digits or more) wrongly.
TEST(LabelRoad, CounterJobDecodesToItsSerials) {
  ZplLabel z;
  ASSERT_TRUE(z.loaded);
  auto* f = z.Add<CFldAutonumBarcode>(u"Serial", kCode128, u"SN-098", RECT{100, 100, 110, 110}, u"SN-^^^");
  f->SetCounterData(1, kSetCountingOff, 1);
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  testsupport::TempFolder dir;
  for (int index = 0; index < 6; ++index) {
    const std::filesystem::path out = dir / ("label" + std::to_string(index) + ".zpl");
    ASSERT_EQ(z.Print(out.string(), index), 1);
    const testsupport::ZplRendering r = Render(ReadFile(out));
    ASSERT_TRUE(r.ok) << r.error;
    char expected[16];
    std::snprintf(expected, sizeof expected, "SN-%03d", 98 + index);
    EXPECT_EQ(Read(r.image, "Code128").text, expected) << ReadFile(out);
  }
}

// An Add-On-5 tied to an EAN-13 without quiet zones, printed as pictures (the renderer has
// no ^BS): nine modules of white between the two symbols, and zbar reads the add-on.
TEST(LabelRoad, AddOnPrintsNineModulesAfterItsMother) {
  ZplLabel z(u"sb");
  ASSERT_TRUE(z.loaded);
  CFldBarcode* mother = z.Add(u"Article", kEan13, u"5901234123457", RECT{100, 200, 110, 210});
  mother->SetBarHumanReadable(1);
  CFldBarcode* addon = z.Add(u">Article", kAddOn5, u"52495", RECT{0, 0, 10, 10});
  addon->SetBarHumanReadable(1);
  for (CFldBarcode* f : {mother, addon}) f->Bar().printAsBitmap = 1;
  ASSERT_EQ(mother->ResizeModifiedBarField(1, nullptr), 1);
  ASSERT_EQ(addon->DropLinkedFieldToMother(), 1);
  testsupport::TempFolder dir;
  const std::filesystem::path out = dir / "addon.zpl";
  ASSERT_EQ(z.Print(out.string()), 1);
  const std::string stream = ReadFile(out);
  ASSERT_NE(stream.find("^GFA"), std::string::npos);
  const testsupport::ZplRendering r = Render(stream);
  ASSERT_TRUE(r.ok) << r.error;
  RECT m{}, a{};
  z.binding.ActualToPrinter(&mother->Record().box, &m);
  z.binding.ActualToPrinter(&addon->Record().box, &a);
  // the last dark column of the mother's bars and the first of the add-on's, along a row
  // through both bar areas
  const int row = a.top + 20;
  int motherEnd = -1, addonStart = -1;
  for (int x = m.left; x < r.image.width; ++x) {
    if (r.image.at(x, row) >= 128) continue;
    if (x < a.left - 2) motherEnd = x;
    else if (addonStart < 0) addonStart = x;
  }
  ASSERT_GT(motherEnd, 0);
  ASSERT_GT(addonStart, motherEnd);
  EXPECT_NEAR(addonStart - motherEnd - 1, 9 * 2, 1) << "nine modules of two dots";
  // the add-on alone, cut out of the rendering
  testsupport::GreyImage cut(a.right - a.left + 40, a.bottom - a.top + 40);
  for (int y = 0; y < a.bottom - a.top; ++y)
    for (int x = 0; x < a.right - a.left; ++x) cut.at(x + 20, y + 20) = r.image.at(a.left + x, a.top + y);
  const testsupport::Decoded d = testsupport::ReadWithZbar(cut);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.format, "EAN-5");
  EXPECT_EQ(d.text, "52495");
  EXPECT_EQ(Read(r.image, "EAN-13").text, "5901234123457");
}

// The ZPL printer keeps one group size for all its counters: two counters of different
// group sizes are drawn label by label, two of the same size go out once with a count.
TEST(LabelRoad, CountersOfDifferentGroupSizesAreDrawnEachLabel) {
  struct Case {
    int first, second;
    std::size_t formats;
  } cases[] = {{2, 3, 4}, {2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
    testsupport::ZplPrinterPeer printer;
    SlotLabel s("IP:127.0.0.1:" + std::to_string(printer.Port()));
    ASSERT_TRUE(s.loaded);
    ZplLabel design;
    auto* a = design.Add<CFldAutonumBarcode>(u"First", kCode128, u"A-001", RECT{100, 100, 110, 110}, u"A-^^^");
    auto* b = design.Add<CFldAutonumBarcode>(u"Second", kCode128, u"B-001", RECT{100, 300, 110, 310}, u"B-^^^");
    a->SetCounterData(c.first, kSetCountingOff, 1);
    b->SetCounterData(c.second, kSetCountingOff, 1);
    for (auto* f : {a, b}) {
      ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
      s.bound.label->AddFieldEx(f->CopyFieldWithoutObjects(s.bound.label.get()), 0, 0);
    }
    s.PrintJob(4);
    const std::vector<std::string> formats = testsupport::ZplFormats(printer.WaitFor(1 << 20, 5000));
    EXPECT_EQ(formats.size(), c.formats);
    if (c.formats == 1 && !formats.empty()) {
      EXPECT_NE(formats[0].find("^PQ4"), std::string::npos) << formats[0];
    }
  }
}

// A counter named '&' and a text field's name starts from that field's data: a job of
// three pictures decodes to the three serials after it, and the text prints its own data
// on every label (the picture, not the text, takes the counter's numbering record).
TEST(LabelRoad, CounterStartsFromATextField) {
  testsupport::ZplPrinterPeer printer;
  SlotLabel s("IP:127.0.0.1:" + std::to_string(printer.Port()), true);
  ASSERT_TRUE(s.loaded);
  auto* start = new CFldText(s.bound.label.get());
  start->SetFieldName(u"Start");
  start->Text().fontId = 102;
  start->Text().sizeWidth = 303;
  start->Text().sizeHeight = 354;
  ASSERT_EQ(start->SetFieldContent(u"042", nullptr), 1);
  start->Record().box = RECT{100, 560, 400, 660};
  s.bound.label->AddFieldEx(start, 0, 0);
  ZplLabel design;
  auto* f = design.Add<CFldAutonumBarcode>(u"&Start", kCode128, u"SN-000", RECT{100, 100, 110, 110}, u"SN-^^^");
  f->Bar().printAsBitmap = 1;
  f->Bar().dataSource = '"';
  fixedtext::Store(f->Bar().name, u"Start");
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  s.bound.label->AddFieldEx(f->CopyFieldWithoutObjects(s.bound.label.get()), 0, 0);
  s.PrintJob(3);
  const std::vector<std::string> formats = testsupport::ZplFormats(printer.WaitFor(1 << 20, 5000));
  ASSERT_EQ(formats.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string& format = formats[std::size_t(i)];
    EXPECT_EQ(format.find("^SN"), std::string::npos) << format;
    const testsupport::ZplRendering r = Render(format);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Read(r.image, "Code128").text, "SN-04" + std::to_string(2 + i)) << format.substr(0, 600);
    EXPECT_EQ(Ocr(r.image, RECT{0, 550 * kDotsPerMm / 10, r.image.width, 690 * kDotsPerMm / 10}), "042")
        << format.substr(0, 600);
  }
}

// A job of three labels with default driver settings, each with a TrueType text that stays
// the same and a counter symbol drawn as a picture that changes: every label downloads both
// graphics before it recalls them, and each label shows its own serial beside the text.
TEST(LabelRoad, AFixedAndAChangingPictureInOneJob) {
  testsupport::ZplPrinterPeer printer;
  SlotLabel s(printer.PortName());
  ASSERT_TRUE(s.loaded);
  texttest::AddTrueTypeText(*s.bound.label, u"Lot", u"Lot 4711", RECT{100, 560, 500, 660});
  ZplLabel design;
  auto* f = design.Add<CFldAutonumBarcode>(u"Serial", kCode128, u"SN-001", RECT{100, 100, 110, 110}, u"SN-^^^");
  f->Bar().printAsBitmap = 1;
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  s.bound.label->AddFieldEx(f->CopyFieldWithoutObjects(s.bound.label.get()), 0, 0);
  s.PrintJob(3);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.RefusalText(), "") << printer.Received();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 3u) << printer.Received();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const testsupport::ZplPrintedFormat& format = formats[std::size_t(i)];
    EXPECT_EQ(format.orientation, 'N');
    EXPECT_EQ(format.recalled.size(), 2u) << format.received;
    const testsupport::ZplRendering r = Render(format.renderable);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Read(r.image, "Code128").text, "SN-00" + std::to_string(1 + i)) << format.received.substr(0, 600);
    EXPECT_EQ(Ocr(r.image, RECT{0, 550 * kDotsPerMm / 10, r.image.width, 690 * kDotsPerMm / 10}),
              "Lot 4711");
  }
}

// Linear symbols of fixed data as the printer's own barcode commands with the driver's
// default settings, in a job of three labels that a counter drawn as a picture makes the
// engine print label by label: every label holds the same barcode commands, each field's
// data once as the printer takes it, and its symbols read back as their data.
TEST(LabelRoad, LinearSymbolsAsPrinterCommandsInAJob) {
  testsupport::ZplPrinterPeer printer;
  SlotLabel s(printer.PortName());
  ASSERT_TRUE(s.loaded);
  struct Symbol {
    const char16_t* name;
    int type;
    const char16_t* content;
    int top;
    const char* sent;    // the field data: Code 128 started in its code set B, EAN-13 without its check digit
    const char* format;  // zxing's name
    const char* read;
  };
  const Symbol symbols[] = {
      {u"Order", kCode128, u"ORV-77-A1b2", 30, ">:ORV-77-A1b2", "Code128", "ORV-77-A1b2"},
      {u"Article", kEan13, u"5901234123457", 150, "590123412345", "EAN-13", "5901234123457"},
      {u"Part", kCode39, u"ORV4711", 270, "ORV4711", "Code39", "ORV4711"},
      {u"Carton", kInterleaved25, u"12345678", 390, "12345678", "ITF", "12345678"},
  };
  ZplLabel design;
  for (const Symbol& sym : symbols) {
    CFldBarcode* f = design.Add(sym.name, sym.type, sym.content, RECT{100, sym.top, 110, sym.top + 10});
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    s.bound.label->AddFieldEx(f->CopyFieldWithoutObjects(s.bound.label.get()), 0, 0);
  }
  auto* serial = design.Add<CFldAutonumBarcode>(u"Serial", kCode93, u"SN-001", RECT{100, 530, 110, 540}, u"SN-^^^");
  serial->Bar().printAsBitmap = 1;
  ASSERT_EQ(serial->ResizeModifiedBarField(1, nullptr), 1);
  s.bound.label->AddFieldEx(serial->CopyFieldWithoutObjects(s.bound.label.get()), 0, 0);
  s.PrintJob(3);
  EXPECT_EQ(s.bound.label->Data().job.outputFailed, 0);
  ASSERT_TRUE(printer.WaitForConnectionsEnded(1));
  EXPECT_EQ(printer.RefusalText(), "") << printer.Received();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 3u) << printer.Received();
  // a label's barcode commands: each symbol's module width, origin, symbol and data
  auto barcodeCommands = [](const std::string& format) {
    static const std::regex field(R"((\^BY[^\^]*)?\^FO[^\^]*\^B[0-9A-Z][^\^]*\^FD[^\^]*\^FS)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(format.begin(), format.end(), field); it != std::sregex_iterator(); ++it)
      out.push_back(it->str());
    return out;
  };
  const std::vector<std::string> first = barcodeCommands(formats[0].received);
  ASSERT_EQ(first.size(), std::size(symbols)) << formats[0].received;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(barcodeCommands(formats[i].received), first) << formats[i].received;
    for (const Symbol& sym : symbols) {
      const std::string sent(sym.sent);
      EXPECT_EQ(std::count(formats[i].fieldData.begin(), formats[i].fieldData.end(), sent), 1)
          << sent << "\n" << formats[i].received;
    }
    const testsupport::ZplRendering r = Render(formats[i].renderable);
    ASSERT_TRUE(r.ok) << r.error << "\n" << formats[i].received;
    for (const Symbol& sym : symbols) {
      SCOPED_TRACE(sym.format);
      const testsupport::Decoded d = Read(r.image, sym.format);
      ASSERT_TRUE(d.ok) << d.error << "\n" << formats[i].received;
      EXPECT_EQ(d.text, sym.read);
    }
    EXPECT_EQ(Read(r.image, "Code93").text, "SN-00" + std::to_string(1 + i));
  }
}

// A barcode field made as the designer makes one goes to the ZPL printer as the printer's
// own symbol, not as a picture of it.
TEST(LabelRoad, ANewBarcodeFieldGoesAsThePrintersSymbol) {
  ZplLabel z;
  ASSERT_TRUE(z.loaded);
  auto* f = new CFldBarcode(z.label.get());
  f->AddGeneralIntoEditField(1);
  EXPECT_EQ(f->IsPrintAsBitmap(), 0);
  ASSERT_EQ(f->SetFieldContent(u"ORV4711", u""), 1);
  f->Record().box = RECT{100, 100, 110, 110};
  z.label->AddFieldEx(f, 0, 0);
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  testsupport::TempFolder dir;
  const std::string file = (dir.path() / "new.zpl").string();
  ASSERT_EQ(z.Print(file), 1);
  const std::string stream = ReadFile(file);
  EXPECT_NE(stream.find("^B3"), std::string::npos) << stream;
  for (const char* picture : {"~DG", "^XG", "^GF"}) EXPECT_EQ(stream.find(picture), std::string::npos) << stream;
  const testsupport::ZplRendering r = Render(stream);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Read(r.image, "Code39").text, "ORV4711") << stream;
}

namespace {

// The sample label: the road's printer-font text, Code 128, EAN-13 and box, with a TrueType
// text, a Data Matrix printed as a picture, a picture and a line, bound to printer slot 0.
constexpr RECT kMatrixBox{700, 60, 900, 260};
constexpr RECT kTrueTypeBox{640, 380, 990, 480};
constexpr RECT kRule{100, 520, 900, 530};
const char kMatrixData[] = "ORV SAMPLE 42";
// The picture: 28 x 24 pixels, its left half black, printed 3 dots a pixel.
constexpr RECT kPictureBox{470, 360, 610, 480};
constexpr int kPictureWidth = 28, kPictureHeight = 24;

std::filesystem::path WritePicture(const std::filesystem::path& dir) {
  std::string pbm = "P1\n" + std::to_string(kPictureWidth) + " " + std::to_string(kPictureHeight) + "\n";
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) pbm += x < kPictureWidth / 2 ? "1 " : "0 ";
    pbm += "\n";
  }
  const std::filesystem::path source = dir / "picture.pbm", bmp = dir / "picture.bmp";
  std::ofstream(source) << pbm;
  int status = -1;
  const std::string said = testsupport::RunCommand("/usr/bin/convert " + testsupport::ShellQuote(source.string()) +
                                                       " -monochrome " + testsupport::ShellQuote("BMP3:" + bmp.string()) +
                                                       " 2>&1",
                                                   &status);
  EXPECT_EQ(status, 0) << said;
  return bmp;
}

void DesignSample(ZplLabel& z, const std::u16string& name, const std::filesystem::path& picture) {
  symbols::BindEncoderModules(testsupport::BinDir());
  RegisterDatamatrixField();
  RegisterGraphicFieldType();
  Design(z, 0);
  z.label->Record().printerNumber = 0;
  std::char_traits<char16_t>::copy(z.label->Record().printerName, u"DrvZpl", 7);
  texttest::AddTrueTypeText(*z.label, u"Name", name.c_str(), kTrueTypeBox);
  auto* dm = new CFldDatamatrix(z.label.get());
  dm->AddGeneralIntoEditField(0, nullptr);
  dm->SetFieldName(u"Matrix");
  dm->Dm().printAsBitmap = 1;
  dm->Record().box = kMatrixBox;
  const std::string data = kMatrixData;
  ASSERT_EQ(dm->PokeFieldWithNewData(std::u16string(data.begin(), data.end()).c_str()), 1);
  z.label->AddFieldEx(dm, 0, 0);
  dm->UpdateFieldSizeAfterRefresh(dm->Content());
  auto* rule = new CFldLine(z.label.get());
  rule->SetFieldName(u"Rule");
  rule->Record().box = kRule;
  rule->SetThickness(kRule.bottom - kRule.top);
  z.label->AddFieldEx(rule, 0, 0);
  auto* logo = new CFldGraphic(z.label.get());
  logo->SetFieldName(u"Logo");
  z.label->AddFieldEx(logo, 0, 0);
  ASSERT_TRUE(logo->LoadNewBitmap(plat::WideFromPath(picture), 0, 0, 1));
  logo->Record().box = kPictureBox;
}

// Saves the sample label, each field sized on a label of the ZPL driver.
void SaveSample(const std::filesystem::path& file, const std::u16string& name) {
  ZplLabel z;
  ASSERT_TRUE(z.loaded);
  DesignSample(z, name, WritePicture(file.parent_path()));
  ASSERT_EQ(z.label->FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
}

testsupport::GreyImage Part(const testsupport::GreyImage& g, RECT tenths) {
  const int l = tenths.left * kDotsPerMm / 10, t = tenths.top * kDotsPerMm / 10;
  const int r = std::min(g.width, tenths.right * kDotsPerMm / 10), b = std::min(g.height, tenths.bottom * kDotsPerMm / 10);
  testsupport::GreyImage out(r - l, b - t);
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) out.at(x - l, y - t) = g.at(x, y);
  return out.WithMargin(20);
}

// One printed format of the sample label as the printer peer drew it: nothing refused, the
// TrueType text (read by tesseract), both linear symbols and the Data Matrix decoded, the
// printer-font text, the box and the line drawn.
void ExpectSample(const testsupport::ZplPrintedFormat& format, const std::string& name) {
  EXPECT_EQ(format.orientation, 'N');
  // the TrueType text, the Data Matrix and the picture go as graphics stored in the job
  EXPECT_EQ(format.recalled.size(), 3u) << format.received;
  const testsupport::ZplRendering r = Render(format.renderable);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Read(r.image, "Code128").text, "ORV-77-A1b2");
  EXPECT_EQ(Read(r.image, "EAN-13").text, "5901234123457");
  const testsupport::Decoded dm = testsupport::ReadWithDmtx(Part(r.image, kMatrixBox));
  EXPECT_TRUE(dm.ok) << dm.error;
  EXPECT_EQ(dm.text, kMatrixData);
  const int dots = kDotsPerMm;
  EXPECT_EQ(Ocr(r.image, RECT{kTrueTypeBox.left * dots / 10 - 10, kTrueTypeBox.top * dots / 10 - 10, r.image.width,
                              kTrueTypeBox.bottom * dots / 10 + 10}),
            name);
  EXPECT_EQ(Ocr(r.image, RECT{0, 550 * dots / 10, r.image.width, 690 * dots / 10}), "ORVANE LABEL");
  ExpectFrameDrawn(r.image);
  // the picture: its left half black, its right half white (a dot of the origin either way)
  const int pl = kPictureBox.left * dots / 10, pt = kPictureBox.top * dots / 10;
  const int half = 3 * kPictureWidth / 2, height = 3 * kPictureHeight;
  EXPECT_EQ(testsupport::DarkPixels(r.image, pl + 2, pt + 2, pl + half - 2, pt + height - 2), (half - 4) * (height - 4));
  EXPECT_EQ(testsupport::DarkPixels(r.image, pl + half + 2, pt + 2, pl + 2 * half - 2, pt + height - 2), 0);
  // the line: dark along its middle row, white a few dots above and below it
  const int y = (kRule.top + kRule.bottom) / 2 * dots / 10;
  const int l = kRule.left * dots / 10 + 2, rr = kRule.right * dots / 10 - 2;
  EXPECT_EQ(testsupport::DarkPixels(r.image, l, y, rr, y + 1), rr - l);
  EXPECT_EQ(testsupport::DarkPixels(r.image, l, kRule.top * dots / 10 - 4, rr, kRule.top * dots / 10 - 2), 0);
  EXPECT_EQ(testsupport::DarkPixels(r.image, l, kRule.bottom * dots / 10 + 2, rr, kRule.bottom * dots / 10 + 4), 0);
}

}  // namespace

// The sample label through the engine's API with the driver's default settings: two labels
// of different names printed one after the other onto the printer peer, each showing its
// own name.
TEST(LabelRoad, SampleLabelThroughTheEngine) {
  testsupport::TempFolder dir;
  const char16_t* names[2] = {u"Alpha 31", u"Bravo 64"};
  testsupport::ZplPrinterPeer printer;
  for (int n = 0; n < 2; ++n) {
    const std::filesystem::path file = dir / ("sample" + std::to_string(n) + ".lblu");
    SaveSample(file, names[n]);
    SlotLabel s(printer.PortName());
    ASSERT_TRUE(s.loaded);
    int unicode = -1;
    ASSERT_EQ(s.bound.label->FileIO().OpenLabel(plat::WideFromPath(file).c_str(), unicode, nullptr, 1), 1);
    ASSERT_EQ(s.bound.label->GetNoFields(), 8);
    s.PrintJob(1);
    EXPECT_EQ(s.bound.label->Data().job.outputFailed, 0);
    ASSERT_TRUE(printer.WaitForConnectionsEnded(n + 1));
  }
  EXPECT_EQ(printer.RefusalText(), "") << printer.Received();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 2u) << printer.Received();
  for (int n = 0; n < 2; ++n) {
    const std::u16string name = names[n];
    ExpectSample(formats[std::size_t(n)], std::string(name.begin(), name.end()));
  }
}

// The same label through the print server program: a client opens two labels of different
// names and prints each on printer slot 0, the printer peer; each shows its own name.
TEST(LabelRoad, SampleLabelThroughThePrintServer) {
  testsupport::ZplPrinterPeer printer;
  enginetest::Installation inst;
  inst.SetSlot(0, "DrvZpl", printer.PortName());
  const std::filesystem::path labels = inst.DataHome() / "orvane";
  std::filesystem::create_directories(labels);
  const char16_t* names[2] = {u"Delta 57", u"Echo 83"};
  for (int n = 0; n < 2; ++n) SaveSample(labels / ("sample" + std::to_string(n) + ".lblu"), names[n]);
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", std::chrono::seconds(60)));
  {
    printservertest::FramedClient client(inst.port);
    ASSERT_TRUE(client.Connected());
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(client.Execute("LABEL sample" + std::to_string(n) + ".lblu"), "1");
      EXPECT_EQ(client.Request("GETNOFIELDS"), "8");
      EXPECT_EQ(client.Execute("PRINT 1"), "1");
      ASSERT_TRUE(printer.WaitForConnectionsEnded(n + 1));
    }
  }
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(std::chrono::seconds(30)), 0);
  EXPECT_EQ(printer.RefusalText(), "") << printer.Received();
  const std::vector<testsupport::ZplPrintedFormat> formats = printer.Printed();
  ASSERT_EQ(formats.size(), 2u) << printer.Received();
  for (int n = 0; n < 2; ++n) {
    const std::u16string name = names[n];
    ExpectSample(formats[std::size_t(n)], std::string(name.begin(), name.end()));
  }
}

namespace {

// What zxing-cpp reads of a symbol alone, in the normal and then the pure mode.
testsupport::Decoded ReadAlone(const testsupport::GreyImage& symbol, const char* format) {
  testsupport::ZxingOptions o;
  o.formats = format;
  testsupport::Decoded d = testsupport::ReadWithZxing(symbol, o);
  if (d.ok) return d;
  o.pure = true;
  return testsupport::ReadWithZxing(symbol, o);
}

constexpr char16_t kTwoDData[] = u"ORVANE 2D 4711";
constexpr int kCodablockColumns = 6;
// Letters only: how the last row packs trailing digits is the encoder's choice, and no
// decoder here could tell which of two choices is valid.
constexpr char16_t kCodablockData[] = u"CODABLOCK F FIELD PRINT";
// A parcel's message in the carrier's structured form, the form the renderer's ^BD takes;
// and what zxing-cpp reads of the symbol: the postal parts in the message's header.
constexpr char16_t kParcelMessage[] =
    u"[)>\x1E" u"01\x1D" u"961Z00004951\x1DUPSN\x1D" u"06X610\x1D" u"159\x1D" u"1234567\x1D" u"1/1\x1D\x1DY\x1D"
    u"634 ALPHA DR\x1DPITTSBURGH\x1DPA\x1E\x04";
constexpr char kParcelRead[] =
    "[)>\x1E" "01\x1D" "96100450000\x1D" "840\x1D" "002\x1D" "1Z00004951\x1DUPSN\x1D" "06X610\x1D" "159\x1D"
    "1234567\x1D" "1/1\x1D\x1DY\x1D" "634 ALPHA DR\x1DPITTSBURGH\x1DPA\x1E\x04";

// A field of the given kind holding kTwoDData, sized to its symbol.
CField* AddTwoD(ZplLabel& z, int type, int bitmap) {
  CLabel* l = z.label.get();
  const RECT box{100, 100, 400, 400};
  if (type == kFieldCodablock) {
    auto* f = new CFldCodablock(l);
    f->AddGeneralIntoEditField(1, nullptr);
    f->Codablock().moduleWidth = 2;
    f->Codablock().columns = kCodablockColumns;
    f->Codablock().printAsBitmap = std::uint8_t(bitmap);
    f->SetContent(kCodablockData);
    f->Record().box = box;
    l->AddFieldEx(f, 0, 0);
    EXPECT_TRUE(f->UpdateFieldSizeAfterRefresh());
    return f;
  }
  if (type == kFieldMaxiCode) {
    auto* f = new CFldMaxiCode(l);
    f->AddGeneralIntoEditField(0, nullptr);
    fixedtext::Store(f->Maxi().postcode, u"100450000");
    f->SetCountry(840);
    f->Maxi().serviceClass = 2;
    f->Maxi().printAsBitmap = std::uint8_t(bitmap);
    f->Record().box = box;
    EXPECT_EQ(f->PokeFieldWithNewData(kParcelMessage), 1);
    l->AddFieldEx(f, 0, 0);
    f->UpdateFieldSize();
    return f;
  }
  CFldDatamatrix* f = nullptr;
  if (type == kFieldPdf417) {
    auto* pdf = new CFldPDF417(l);
    pdf->AddGeneralIntoEditField(1, nullptr);
    pdf->Dm().moduleWidth = 2;
    pdf->Dm().moduleHeight = 6;
    f = pdf;
  } else if (type == kFieldQrCode) {
    auto* qr = new CFldQRCode(l);
    qr->AddGeneralIntoEditField(0, nullptr);
    f = qr;
  } else {
    f = new CFldDatamatrix(l);
    f->AddGeneralIntoEditField(0, nullptr);
  }
  f->Dm().printAsBitmap = std::uint8_t(bitmap);
  f->Record().box = box;
  EXPECT_EQ(f->PokeFieldWithNewData(kTwoDData), 1);
  l->AddFieldEx(f, 0, 0);
  f->UpdateFieldSizeAfterRefresh(f->Content());
  return f;
}

// Codablock F, which no decoder here reads: the rows of the rendered symbol, read across
// the middle of each row at 2 dots a module, against libzint's symbol of the same data.
void ExpectCodablockModules(const testsupport::GreyImage& symbol) {
  testsupport::ZintOptions o;
  o.symbology = 74;  // BARCODE_CODABLOCKF
  o.option2 = kCodablockColumns + 5;
  const std::string data(std::begin(kCodablockData), std::end(kCodablockData) - 1);
  const testsupport::ZintSymbol zint = testsupport::EncodeWithZint(o, data);
  ASSERT_TRUE(zint.Ok()) << zint.error;
  const int rows = int(zint.rows.size());
  const int rowDots = 4 * kDotsPerMm, sepDots = kDotsPerMm / 2;  // 4.0 and 0.5 mm
  ASSERT_GE(symbol.height, rows * rowDots + (rows + 1) * sepDots);
  for (int r = 0; r < rows; ++r) {
    const int y = sepDots + r * (rowDots + sepDots) + rowDots / 2;
    std::vector<bool> modules;
    for (std::size_t m = 0; m < zint.rows[std::size_t(r)].size() && int(2 * m + 1) < symbol.width; ++m)
      modules.push_back(symbol.at(int(2 * m + 1), y) < 128);
    EXPECT_EQ(modules, zint.rows[std::size_t(r)]) << "row " << r;
  }
}

}  // namespace

// The contract of every two-dimensional field through the ZPL driver: with print as
// bitmap off and on, the label holds the symbol and it reads back as the field's data
// (the renderer draws the printer's own ^B7, ^BX, ^BQ and ^BD commands), or the field
// answers that it did not print; never a label without its symbol answered as printed.
TEST(LabelRoad, TwoDimensionalSymbolsArePrintedOrRefusedNeverLost) {
  symbols::BindEncoderModules(testsupport::BinDir());
  struct Row {
    int type;
    const char* format;  // zxing-cpp's name; none for Codablock F
    const char* command;  // the printer's own command with print as bitmap off
  } rows[] = {
      {kFieldPdf417, "PDF417", "^B7"},         {kFieldDatamatrix, "DataMatrix", "^BX"},
      {kFieldQrCode, "QRCode", "^BQ"},         {kFieldMaxiCode, "MaxiCode", "^BD"},
      {kFieldCodablock, nullptr, nullptr},
  };
  const std::string expected = plat::Utf16ToUtf8(kTwoDData);
  for (const Row& row : rows)
    for (int bitmap : {0, 1}) {
      SCOPED_TRACE(row.type * 10 + bitmap);
      ZplLabel z(u"sb");  // pictures as one ^GFA image, which the renderer draws
      ASSERT_TRUE(z.loaded);
      AddTwoD(z, row.type, bitmap);
      testsupport::TempFolder dir;
      const std::filesystem::path out = dir / "symbol.zpl";
      const int printed = z.Print(out.string());
      const std::string stream = ReadFile(out);
      ASSERT_EQ(printed, 1) << stream.substr(0, 2000);
      const bool native = !bitmap && row.command;
      EXPECT_EQ(stream.find(native ? row.command : "^GFA") != std::string::npos, true) << stream.substr(0, 2000);
      const testsupport::ZplRendering r = Render(stream);
      ASSERT_TRUE(r.ok) << r.error << "\n" << stream.substr(0, 2000);
      if (!row.format) {
        ExpectCodablockModules(r.image.DarkPart());
        continue;
      }
      const testsupport::GreyImage symbol = r.image.DarkPart().WithMargin(10);
      testsupport::Decoded d = ReadAlone(symbol, row.format);
      if (!d.ok && row.type == kFieldDatamatrix) d = testsupport::ReadWithDmtx(symbol);
      ASSERT_TRUE(d.ok) << d.error << "\n" << stream.substr(0, 2000);
      if (row.type == kFieldMaxiCode)
        EXPECT_EQ(d.text, kParcelRead);
      else
        EXPECT_EQ(d.text, expected);
    }
  symbols::BindEncoderModules({});
}
