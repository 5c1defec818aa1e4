// A label of a text, a Code 128 symbol, a box and a picture printed through the engine and
// the DPL driver to a loopback printer: the stream has, field by field, what the printer
// language asks (the scan pass downloads only the picture, PCX read back by Pillow; the
// output pass writes one record per field inside the label format), and the DPL printer
// model reads it without a refusal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <type_traits>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldGraphic.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/ShapeFields.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "platform/file/FileIO.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/MonoPicture.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/dpl/DplPrinterModel.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/host/RecordingHost.h"

namespace dplroad {

constexpr int kLength = 700, kWidth = 1000;  // 0.1 mm
constexpr RECT kTextBox{100, 80, 600, 180};
constexpr RECT kCodeBox{100, 250, 500, 350};
constexpr RECT kFrame{50, 40, 950, 660};
constexpr RECT kPictureBox{600, 400, 840, 560};

int C(int units) { return (units * 100 + 127) / 254; }
std::string D4(int v) {
  char s[8];
  std::snprintf(s, sizeof s, "%04d", v);
  return s;
}

struct DplLabel {
  DplLabel() : binding(host.printer) {
    RegisterLinearBarcodeFields();
    RegisterTextFieldTypes();
    RegisterShapeFieldTypes();
    RegisterGraphicFieldType();
    host.printer.SetDriverFolder(testsupport::BinDir());
    loaded = host.printer.LoadLabelDriver(u"DrvDpl", nullptr) == 1;
    const std::u16string params = u"A-4212";
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), gui.UserValue()), nullptr,
                                     nullptr, nullptr);
    label->SetDriver(&binding);
    label->Record().width = kWidth;
    label->Record().height = kLength;
    label->Data().formatDefined = 1;
  }
  ~DplLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  // The label's passes over its fields; false when a field failed.
  bool Print(const std::string& port) {
    const std::u16string target(port.begin(), port.end());
    if (label->OVNStartPrintLabel(target.c_str(), nullptr, 1, kLength, kWidth, 99, 0, 0, 0) != 1) return false;
    bool ok = true;
    while (host.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1)
      for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f)) {
        RECT units{};
        binding.ActualToPrinter(&f->Record().box, &units);
        if (!f->Print(nullptr, &units, 0)) ok = false;
      }
    label->EndPrintLabel(0);
    return ok;
  }

  testsupport::RecordingHost gui;
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding;
  std::unique_ptr<CLabel> label;
  bool loaded = false;
};

// A one-bit BMP of a picture with a black square and stripe.
std::filesystem::path MonoPicture(const testsupport::TempFolder& tmp) { return testsupport::MonoPictureFile(tmp.path()); }

TEST(DplLabelRoad, TextCode128BoxAndPictureFieldByField) {
  testsupport::TempFolder tmp;
  DplLabel l;
  ASSERT_TRUE(l.loaded);
  auto* text = new CFldText(l.label.get());
  text->Text().fontId = 101;
  text->Text().sizeWidth = 301;
  text->Text().sizeHeight = 351;
  ASSERT_EQ(text->SetFieldContent(u"ORVANE DPL", nullptr), 1);
  text->Record().box = kTextBox;
  l.label->AddFieldEx(text, 0, 0);
  auto* code = new CFldBarcode(l.label.get());
  code->SetBarType(bartypes::kCode128);
  code->Bar().moduleWidth = 302;
  code->Bar().ratio = 200;
  code->Bar().barHeight = 100;
  ASSERT_EQ(code->SetFieldContent(u"ORV-4711", u""), 1);
  code->Record().box = kCodeBox;
  l.label->AddFieldEx(code, 0, 0);
  auto* frame = new CFldRectangle(l.label.get());
  frame->Record().box = kFrame;
  frame->SetThickness(8);
  l.label->AddFieldEx(frame, 0, 0);
  auto* picture = new CFldGraphic(l.label.get());
  l.label->AddFieldEx(picture, 0, 0);
  ASSERT_TRUE(picture->LoadNewBitmap(plat::WideFromPath(MonoPicture(tmp)), 0, 0, 1));
  picture->Record().box = kPictureBox;

  testsupport::LoopbackCapture printer;
  ASSERT_TRUE(l.Print("IP:127.0.0.1:" + std::to_string(printer.Port())));
  std::string s;
  for (int waited = 0; waited < 10000 && s.find("Q0001\r\nE\r\n") == std::string::npos; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    s = printer.Received();
  }
  const std::size_t format = s.find("\x02L\r\nD11\r\n");
  ASSERT_NE(format, std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 10), "Q0001\r\nE\r\n");
  // the printer reads it all, stores the picture and prints one label of four fields
  testsupport::DplPrinterModel printerModel;
  printerModel.Feed(s);
  printerModel.Finish();
  EXPECT_TRUE(printerModel.refusals.empty()) << printerModel.refusals.front();
  ASSERT_EQ(printerModel.printed.size(), 1u);
  EXPECT_EQ(printerModel.printed[0].fields.size(), 4u);
  // scan pass: the picture's download and nothing of the other fields
  const std::string head = s.substr(0, format);
  const std::size_t pcx = head.find("\x01" "D\r\n\x02ICPLOGO001\r");
  ASSERT_NE(pcx, std::string::npos) << head;
  EXPECT_EQ(head.find("ORVANE"), std::string::npos);
  EXPECT_EQ(head.find("ORV-"), std::string::npos);
  const std::string file = head.substr(pcx + 16);
  const auto pcxFile = tmp.path() / "logo.pcx";
  std::ofstream(pcxFile, std::ios::binary) << file;
  int status = -1;
  const std::string size = testsupport::RunCommand(
      "/usr/bin/python3 -c " +
          testsupport::ShellQuote("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                  "print(im.format, im.size[0] >= 24, im.size[1] >= 16)\n") +
          " " + testsupport::ShellQuote(pcxFile.string()),
      &status);
  EXPECT_EQ(status, 0) << size;
  EXPECT_EQ(size, "PCX True True\n");

  // output pass: one record per field, in field order, each its header and data on one line
  const std::string body = s.substr(format);
  std::smatch m;
  const std::regex textRecord("\r\n1111000(\\d{4})(\\d{4})ORVANE DPL\r\n");
  ASSERT_TRUE(std::regex_search(body, m, textRecord)) << body;
  EXPECT_EQ(std::stoi(m[2]), C(kTextBox.left));
  const std::size_t textAt = std::size_t(m.position(0));
  // lower-case id: no human-readable line
  const std::regex codeRecord("\r\n1e22(\\d{3})(\\d{4})(\\d{4})([^\r]*)\r\n");
  ASSERT_TRUE(std::regex_search(body, m, codeRecord)) << body;
  EXPECT_GT(std::size_t(m.position(0)), textAt);
  EXPECT_EQ(std::stoi(m[3]), C(kCodeBox.left));
  EXPECT_EQ(m[4].str().substr(0, 1), "B") << "Code 128 subset B start";
  EXPECT_NE(m[4].str().find("ORV-"), std::string::npos);
  const std::string box = "\r\n1X11000" + D4(C(kLength - kFrame.bottom)) + D4(C(kFrame.left)) + "b" +
                          D4(C(kFrame.right - kFrame.left + 1)) + D4(C(kFrame.bottom - kFrame.top + 1)) + D4(C(8)) +
                          D4(C(8)) + "\r\n";
  EXPECT_NE(body.find(box), std::string::npos) << body;
  const std::regex pictureRecord("\r\n1Y11000(\\d{4})(\\d{4})LOGO001\r\n");
  ASSERT_TRUE(std::regex_search(body, m, pictureRecord)) << body;
  EXPECT_EQ(std::stoi(m[2]), C(kPictureBox.left));
}

// A two-dimensional symbol field drawn as a picture in a box that holds it.
template <class Field>
void AddSymbolPicture(CLabel& label, const char16_t* data, RECT box) {
  auto* f = new Field(&label);
  f->AddGeneralIntoEditField(0, nullptr);
  f->Dm().printAsBitmap = 1;
  f->Record().box = box;
  EXPECT_EQ(f->PokeFieldWithNewData(data), 1);
  label.AddFieldEx(f, 0, 0);
  // modules of a size that prints: 4 dots, a PDF417's 2 by 6
  const bool pdf = std::is_same_v<Field, CFldPDF417>;
  f->Dm().moduleWidth = pdf ? 2 : 4;
  f->Dm().moduleHeight = pdf ? 6 : 4;
}

// A label of every field kind the DPL driver prints, through the label's print command and
// the print job to the DPL driver of printer slot 2 and a file: the printer model reads both
// labels of the job without a refusal, each label's pictures (TrueType texts, symbols, the
// picture) downloaded before the records that recall them.
TEST(DplLabelRoad, EveryFieldKindThroughThePrintJob) {
  RegisterLinearBarcodeFields();
  RegisterTextFieldTypes();
  RegisterShapeFieldTypes();
  RegisterGraphicFieldType();
  RegisterCounterTextFieldType();
  RegisterMultiLineTextFieldType();
  RegisterQRCodeField();
  RegisterPdf417Field();
  RegisterDatamatrixField();
  RegisterCodablockFieldType();
  testsupport::TempFolder tmp;
  const std::filesystem::path file = tmp.path() / "job.dpl";
  labeltest::SetupFolder setup({{2, u"DrvDpl"}});
  setup.Slot(2)->SetPort(labeltest::W(file.string()));
  labeltest::BoundLabel bound(&setup.ws, &setup.setup);
  bound.host.printer.SetDriverFolder(testsupport::BinDir());
  CLabel& label = *bound.label;
  tagLABEL_NEW& record = label.Record();
  std::char_traits<char16_t>::copy(record.printerName, u"DrvDpl", 7);
  record.printerNumber = 2;
  record.width = kWidth;
  record.height = kLength;
  record.horPitch = kWidth;
  record.verPitch = kLength;
  ASSERT_EQ(label.LoadPrinterDriverIfNeeded(nullptr, u"DrvDpl", u"", nullptr, 0), 1);

  auto text = [&](CFldSingleLineText* f, const char16_t* content, int fontId, int width, int height, int top) {
    f->Text().fontId = std::uint16_t(fontId);
    f->Text().sizeWidth = std::uint16_t(width);
    f->Text().sizeHeight = std::uint16_t(height);
    if (fontId == 0) std::char_traits<char16_t>::copy(f->Text().ttFontName, u"DejaVu Sans", 12);
    if (content) EXPECT_EQ(f->SetFieldContent(content, nullptr), 1);
    f->Record().box = RECT{20, top, 480, top + 50};
    label.AddFieldEx(f, 0, 0);
  };
  text(new CFldText(&label), u"PRINTER FONT", 101, 301, 351, 20);
  text(new CFldText(&label), u"DIRECT SIZE", 101, 0x4000 | 27, 0x4000 | 65, 80);
  text(new CFldText(&label), u"TRUETYPE", 0, 0x4000 | 20, 0x4000 | 50, 140);
  auto* serial = new CFldAutonumText(&label);
  serial->SetFieldContent(u"S001", u"S^^^");
  text(serial, nullptr, 101, 301, 351, 200);
  auto* lines = dynamic_cast<CFldMultiLineText*>(label.GetNewFieldFromType(7));
  ASSERT_NE(lines, nullptr);
  lines->Record().box = RECT{20, 260, 480, 360};
  std::char_traits<char16_t>::copy(lines->MultiText().ttFontName, u"DejaVu Sans", 12);
  lines->MultiText().heightCode = 0x4000 | 40;
  label.AddFieldEx(lines, 0, 0);
  lines->SetContent(u"two\nlines");
  auto* printerLines = dynamic_cast<CFldMultiLineText*>(label.GetNewFieldFromType(7));
  ASSERT_NE(printerLines, nullptr);
  printerLines->Record().box = RECT{520, 580, 780, 680};
  printerLines->MultiText().fontId = 101;
  printerLines->MultiText().widthCode = 301;
  printerLines->MultiText().heightCode = 351;
  label.AddFieldEx(printerLines, 0, 0);
  printerLines->SetContent(u"LINE ONE\r\nLINE TWO");
  auto barcode = [&](int type, const char16_t* data, int top) {
    auto* code = new CFldBarcode(&label);
    code->SetBarType(type);
    code->Bar().moduleWidth = 302;
    code->Bar().ratio = 200;
    code->Bar().barHeight = 80;
    EXPECT_EQ(code->SetFieldContent(data, u""), 1);
    code->Record().box = RECT{520, top, 960, top + 100};
    label.AddFieldEx(code, 0, 0);
  };
  barcode(bartypes::kCode128, u"ORV-4711", 20);
  barcode(bartypes::kEan13, u"5901234123457", 140);
  auto* frame = new CFldRectangle(&label);
  frame->Record().box = RECT{10, 10, 990, 690};
  frame->SetThickness(6);
  label.AddFieldEx(frame, 0, 0);
  auto* rule = new CFldLine(&label);
  rule->Record().box = RECT{20, 370, 980, 376};
  label.AddFieldEx(rule, 0, 0);
  auto* picture = new CFldGraphic(&label);
  label.AddFieldEx(picture, 0, 0);
  ASSERT_TRUE(picture->LoadNewBitmap(plat::WideFromPath(MonoPicture(tmp)), 0, 0, 1));
  picture->Record().box = RECT{520, 260, 760, 420};
  AddSymbolPicture<CFldQRCode>(label, u"ORVANE QR", RECT{20, 400, 200, 580});
  AddSymbolPicture<CFldDatamatrix>(label, u"ORVANE DM", RECT{220, 400, 400, 580});
  AddSymbolPicture<CFldPDF417>(label, u"ORVANE PDF", RECT{420, 440, 800, 560});
  auto* block = new CFldCodablock(&label);
  block->AddGeneralIntoEditField(1, nullptr);
  block->Codablock().moduleWidth = 2;
  block->Codablock().columns = 4;
  block->SetContent(u"ORVANE CODABLOCK");
  block->Record().box = RECT{800, 580, 990, 680};
  label.AddFieldEx(block, 0, 0);
  EXPECT_TRUE(block->UpdateFieldSizeAfterRefresh());

  symbols::BindEncoderModules(testsupport::BinDir());
  label.Data().job.quantity = 2;
  label.DoPrintCommand(0, nullptr, nullptr, 1);
  symbols::BindEncoderModules({});
  EXPECT_EQ(label.Data().job.outputFailed, 0);
  // no field failed its label
  EXPECT_EQ(bound.errors.size(), 0u);
  std::ifstream in(file, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // the same printer reads a format of the public DPL manual (its chapter 8 sample, in
  // part) before the job
  testsupport::DplPrinterModel printer;
  printer.Feed("\x02L\rD11\r121100000050005HOME POSITION\r1A3104003000260123456\r1X1100000000000B400400003003\r"
               "Q0001\rE\r");
  printer.Feed(s);
  printer.Finish();
  std::string refused;
  for (const std::string& r : printer.refusals) refused += r + "\n";
  EXPECT_EQ(refused, "") << s;
  EXPECT_EQ(printer.unitCommands, 1);
  ASSERT_GE(printer.printed.size(), 2u);
  EXPECT_EQ(printer.printed[0].fields.size(), 3u);
  printer.printed.erase(printer.printed.begin());
  std::size_t labels = 0;
  for (const testsupport::DplPrintedFormat& f : printer.printed) labels += std::size_t(f.quantity);
  EXPECT_EQ(labels, 2u) << s;
  for (const testsupport::DplPrintedFormat& f : printer.printed) {
    std::string data;
    int images = 0;
    for (const testsupport::DplPrintedField& field : f.fields) {
      data += field.data + "|";
      images += field.id == 'Y';
    }
    EXPECT_NE(data.find("PRINTER FONT|"), std::string::npos) << data;
    EXPECT_NE(data.find("DIRECT SIZE|"), std::string::npos) << data;
    EXPECT_NE(data.find("S00"), std::string::npos) << data;
    EXPECT_NE(data.find("ORV-"), std::string::npos) << data;
    EXPECT_NE(data.find("590123412345"), std::string::npos) << data;  // the check digit is the printer's
    // TrueType text, the lines, the picture and four symbols: pictures the printer holds
    EXPECT_GE(images, 7) << data;
    EXPECT_NE(data.find("LINE ONE|LINE TWO|"), std::string::npos) << data;
  }
}

}  // namespace dplroad
