// Labels per second of a label of ten fields (three printer-font texts, a Code 128, three
// Data Matrix and three QR Code symbols) printed through the engine and the ZPL driver to a
// file port, each label a whole job whose symbols hold a new serial number. The symbols go
// once as pictures and once as the printer's own symbol commands. The reference, measured
// in alternating rounds of the same run, is libzint encoding the same four symbols' data
// (Code 128, Data Matrix, QR Code) for each label. Goal: at least 2000 labels/s.
#include <zint.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "bench/common/BenchFolder.h"
#include "bench/common/Interleaved.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/fields/FldText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

constexpr int kWidth = 1000, kHeight = 700;  // tenths of a millimetre

std::string Serial(int n) {
  char s[16];
  std::snprintf(s, sizeof s, "%06d", n % 1000000);
  return s;
}

// The data of each symbol of the label numbered n.
std::string Code128Data(int n) { return "ORV-" + Serial(n); }
std::string MatrixData(int i, int n) { return "LOT A1" + std::to_string(i) + " EXP 2027-12 SN " + Serial(n); }
std::string QrData(int i, int n) { return "https://orvane.example/p/471" + std::to_string(i) + "?sn=" + Serial(n); }

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct TwoDLabel {
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding{host.printer};
  std::unique_ptr<CLabel> label;
  std::string port;
  CFldBarcode* code128 = nullptr;
  std::vector<CFldDatamatrix*> matrices, qrs;
  int number = 0;
  int failedType = 0;  // the type of the first field that did not print

  TwoDLabel(std::string file, bool pictures) : port(std::move(file)) {
    RegisterLinearBarcodeFields();
    RegisterTextFieldTypes();
    RegisterDatamatrixField();
    RegisterQRCodeField();
    host.printer.SetDriverFolder(OVN_BIN_DIR);
    if (host.printer.LoadLabelDriver(u"DrvZpl", nullptr) != 1) throw std::runtime_error("driver not loaded");
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(u""), subcode::DriverParameters, 0);
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    label->SetDriver(&binding);
    label->Record().width = kWidth;
    label->Record().height = kHeight;
    label->Data().formatDefined = 1;
    RECT whole{0, 0, kWidth, kHeight}, dots{};
    binding.ActualToPrinter(&whole, &dots);
    // the length in the low word, the width in the high one
    host.printer.IO_GetPrinterName(PrnWord(dots.bottom) | (PrnWord(dots.right) << 16), subcode::PaperSize, 0);
    for (int i = 0; i < 3; ++i) {
      auto* text = new CFldText(label.get());
      text->Text().fontId = 102;
      text->Text().sizeWidth = 302;
      text->Text().sizeHeight = 353;
      text->SetFieldContent(Wide("Article line " + std::to_string(i + 1)).c_str(), nullptr);
      text->Record().box = RECT{30, 20 + 60 * i, 430, 70 + 60 * i};
      label->AddFieldEx(text, 0, 0);
    }
    code128 = new CFldBarcode(label.get());
    code128->SetBarType(bartypes::kCode128);
    code128->Bar().moduleWidth = 302;
    code128->Bar().ratio = 200;
    code128->Bar().barHeight = 80;
    code128->Bar().printAsBitmap = pictures ? 1 : 0;
    code128->SetFieldContent(Wide(Code128Data(0)).c_str(), u"");
    code128->Record().box = RECT{500, 20, 950, 160};
    label->AddFieldEx(code128, 0, 0);
    for (int i = 0; i < 3; ++i) {
      auto* dm = new CFldDatamatrix(label.get());
      dm->AddGeneralIntoEditField(0, nullptr);
      dm->Dm().printAsBitmap = pictures ? 1 : 0;
      dm->Record().box = RECT{30 + 320 * i, 220, 230 + 320 * i, 420};
      dm->PokeFieldWithNewData(Wide(MatrixData(i, 0)).c_str());
      label->AddFieldEx(dm, 0, 0);
      matrices.push_back(dm);
      auto* qr = new CFldQRCode(label.get());
      qr->AddGeneralIntoEditField(0, nullptr);
      qr->Dm().printAsBitmap = pictures ? 1 : 0;
      qr->Record().box = RECT{30 + 320 * i, 450, 250 + 320 * i, 670};
      qr->PokeFieldWithNewData(Wide(QrData(i, 0)).c_str());
      label->AddFieldEx(qr, 0, 0);
      qrs.push_back(qr);
    }
  }
  ~TwoDLabel() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  // The next label: new data in every symbol, and one job to the port; false when a field
  // did not print.
  bool Print() {
    ++number;
    code128->SetFieldContent(Wide(Code128Data(number)).c_str(), u"");
    for (int i = 0; i < 3; ++i) {
      matrices[std::size_t(i)]->PokeFieldWithNewData(Wide(MatrixData(i, number)).c_str());
      qrs[std::size_t(i)]->PokeFieldWithNewData(Wide(QrData(i, number)).c_str());
    }
    const std::u16string target(port.begin(), port.end());
    if (label->OVNStartPrintLabel(target.c_str(), nullptr, 1, label->Record().height, label->Record().width, 99, 0, 0,
                                  0) != 1)
      return false;
    bool ok = true;
    while (host.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1)
      for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f)) {
        RECT dots{};
        binding.ActualToPrinter(&f->Record().box, &dots);
        if (!f->Print(nullptr, &dots, 0)) {
          if (ok) failedType = f->GetFieldTypeID();
          ok = false;
        }
      }
    label->EndPrintLabel(0);
    return ok;
  }
};

// libzint encoding the symbols of the label numbered n.
struct Zint {
  zint_symbol* s = ZBarcode_Create();
  ~Zint() { ZBarcode_Delete(s); }
  void Encode(int symbology, const std::string& data) {
    ZBarcode_Clear(s);
    s->symbology = symbology;
    if (symbology == BARCODE_DATAMATRIX) s->option_3 = DM_SQUARE;
    if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size())) >= ZINT_ERROR)
      throw std::runtime_error(s->errtxt);
  }
  void Label(int n) {
    Encode(BARCODE_CODE128, Code128Data(n));
    for (int i = 0; i < 3; ++i) {
      Encode(BARCODE_DATAMATRIX, MatrixData(i, n));
      Encode(BARCODE_QRCODE, QrData(i, n));
    }
  }
};

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One way of printing the symbols; false when the label lacked a field.
bool Run(const std::filesystem::path& dir, bool pictures) {
  const std::filesystem::path file = dir / (pictures ? "pictures.zpl" : "native.zpl");
  TwoDLabel printed(file.string(), pictures);
  if (!printed.Print()) {
    std::fprintf(stderr, "TwoDLabelBench: a field of type %d did not print (symbols %s)\n", printed.failedType,
                 pictures ? "as pictures" : "as printer commands");
    return false;
  }
  const std::string stream = ReadFile(file);
  std::vector<const char*> wanted = {"^A", "Article line 3"};
  if (pictures) {
    wanted.push_back("^XG");
  } else {
    for (const char* w : {"^BC", "^BX", "^BQ", "SN 000001", "sn=000001"}) wanted.push_back(w);
  }
  for (const char* w : wanted)
    if (stream.find(w) == std::string::npos) {
      std::fprintf(stderr, "TwoDLabelBench: the label lacks \"%s\" (%zu bytes): %.1500s\n", w, stream.size(),
                   stream.c_str());
      return false;
    }
  Zint zint;
  int zintLabel = 0;
  bool ok = true;
  const benchutil::Interleaved m = benchutil::MeasureInterleaved([&] { zint.Label(++zintLabel); },
                                                                 [&] { ok = printed.Print() && ok; }, 100);
  if (!ok) {
    std::fprintf(stderr, "TwoDLabelBench: a label did not print\n");
    return false;
  }
  const double rate = 1e9 / m.bNanos;
  std::printf("TwoDLabelBench: %.0f labels/s through the engine and DrvZpl, symbols %s (10 fields: 3 texts, Code 128, "
              "3 Data Matrix, 3 QR Code; %zu bytes a label), %.2fx the time of libzint encoding the same 7 symbols "
              "(%.0f labels/s); goal 2000 labels/s: %s\n",
              rate, pictures ? "as pictures" : "as printer commands", stream.size(), m.ratio, 1e9 / m.aNanos,
              rate >= 2000 ? "met" : "NOT met");
  return true;
}

}  // namespace

int main() {
  symbols::BindEncoderModules(OVN_BIN_DIR);
  const std::filesystem::path dir = benchutil::BenchFolder() / "orvane-twodlabel-bench";
  std::filesystem::create_directories(dir);
  int failed = 0;
  for (bool pictures : {true, false})
    if (!Run(dir, pictures)) failed = 1;
  std::filesystem::remove_all(dir);
  symbols::BindEncoderModules({});
  return failed;
}
