// Labels per second through the engine's driver host and each driver, to a file port, for
// two labels: ten fields (texts, a Code 128 symbol, a box) and a full-width one-bit picture
// of 100 x 150 mm at 300 dpi. Each label is a whole job (the port opened and closed). The
// reference, measured in the same rounds, writes the stream those labels make, already
// captured, to the same file. Every driver adds its row to kDrivers.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "bench/common/BenchFolder.h"
#include "bench/common/Interleaved.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

struct DriverRow {
  const char* name;         // the module's name
  const char* folder;       // the folder it is built in
  const char16_t* params;   // its printer parameter words
  const char* textMark;     // what its stream holds for a text field
  const char* barcodeMark;  // ... for a Code 128 symbol
  const char* pictureMark;  // ... for a picture
  bool passes = false;      // the driver prints its fields in passes (sub-code 7)
  bool storedForm = false;  // the printer keeps the label: a job after the first sends its data
  int largeFormatPictures = 0;  // a label of that many pictures is timed too (0: none)
};

const DriverRow kDrivers[] = {
    {"DrvTextTest", OVN_TEXT_DRIVER_DIR, u"", "\nT ", "\nB ", "\nG "},
    {"DrvEpl", OVN_EPL_DRIVER_DIR, u"TLP-3842 nf", "\nA", "\nB", "\nGW", true},
    {"DrvEpl", OVN_EPL_DRIVER_DIR, u"TLP-2642", "\nFR\"", "\nP1", "\nP1", true, true},
    {"DrvEscLabel", OVN_ESC_DRIVER_DIR, u"CL408", "\x1bM", "\x1b" "BDG", "\x1bGB"},
    // the brace dialect, then the angle dialect whose format goes through memory: 80 pictures
    // make a format of about 6 MiB, whose time shows the memory format stays linear
    {"DrvZe4000", OVN_BIN_DIR, u"55sst(I)", "\rT,", "\rB,", "{GI,"},
    {"DrvZe4000", OVN_BIN_DIR, u"53XL80U", "\rT,", "\rB,", "\rG,", false, false, 80},
    {"DrvToshiba", OVN_TEC_DRIVER_DIR, u"B-EX4T1_203", "\x1bRC", "\x1bRB", "\x1bSG;", true},
    // SLCS: pictures into the image buffer, then with FLASH stored by name as PCX
    {"DrvBixolon", OVN_BIX_DRIVER_DIR, u"SLP-TX403", "\nT", "\nB1", "\nLD"},
    {"DrvBixolon", OVN_BIX_DRIVER_DIR, u"SLP-TX403 FLASH", "\nT", "\nB1", "\nIS"},
    // a coder of the newer models: each label one framed message
    {"DrvCoder", OVN_BIN_DIR, u"NG8 ND", "\x1bT", "\x1b" "B", "\x1bG"},
    // the FGL tickets with pictures in bands of binary bytes, then as a PCX image
    {"DrvFgl", OVN_BIN_DIR, u"Lemur-300", "><F1>", "><oP", "><G"},
    {"DrvFgl", OVN_BIN_DIR, u"Lemur-300 g-pcx", "><F1>", "><oP", ">\n\x05\x01\x01"},
    // optimised: a later label of the layout sends its amount alone; then the single label
    // image, two overlapping pictures merged into it in the format of many pictures
    {"DrvCmdScript", OVN_CAB_DRIVER_DIR, u"A3/300 v", "A 1\r\n", "A 1\r\n", "A 1\r\n", false, true},
    {"DrvCmdScript", OVN_CAB_DRIVER_DIR, u"A3/300 gm", "I:BmBig;", "I:BmBig;", "d PCX;BM001", false, false, 2},
    // Fingerprint: each label a layout program and its run
    {"DrvIntermec", OVN_INTERMEC_DRIVER_DIR, u"PX4i_12 v", "\nPT ", "\nPRBAR ", "IMAGE LOAD"},
};

// 100 x 150 mm at 300 dpi.
constexpr int kPictureWidth = 1181, kPictureHeight = 1772;

class DriverJob {
 public:
  DriverJob(const DriverRow& row, std::string port) : port_(port.begin(), port.end()), passes_(row.passes) {
    host_.printer.SetDriverFolder(row.folder);
    const std::string name = row.name;
    if (host_.printer.LoadLabelDriver(std::u16string(name.begin(), name.end()).c_str(), nullptr) != 1)
      throw std::runtime_error("driver not loaded");
    host_.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(row.params), subcode::DriverParameters, 0);
  }
  ~DriverJob() { host_.printer.FreeLabelDriver(nullptr); }

  void TenFields() {
    Start();
    Passes([&] {
      for (int i = 0; i < 8; ++i) {
        RECT box{50, 40 + 60 * i, 450, 90 + 60 * i};
        const std::string t = "Article line " + std::to_string(i + 1);
        const std::u16string text(t.begin(), t.end());
        host_.printer.IO_pText(&box, text.c_str(), 1561, 0, 302, 353, 102, 0, 402, 0);
      }
      RECT code{500, 40, 900, 140};
      host_.printer.IO_pBarCode(&code, 108, 201, 302, 80, 0, 0, u"ORV-104711", 0);
      RECT frame{20, 20, 980, 680};
      host_.printer.IO_pRectangle(&frame, 4, 0);
    });
    host_.printer.IO_EndPrintLabel(0);
  }

  void Picture(HBITMAP bitmap, int count = 1) {
    Start();
    Passes([&] {
      for (int i = 0; i < count; ++i) host_.printer.IO_pBitBlt(0, 0, bitmap);
    });
    host_.printer.IO_EndPrintLabel(0);
  }

  // The next job sends the whole label again (the printer keeps no earlier one).
  void WholeLabelNext() { host_.printer.IO_GetPrinterName(0, subcode::JobDriverText, 0); }

 private:
  void Start() {
    host_.printer.IO_GetPrinterName(1, subcode::FirstPass, 0);
    host_.printer.IO_StartPrintLabel(port_.c_str(), u"bench", 1, 0, 0, 0, 0, 0, 1);
  }

  // the fields once, or in each pass the driver asks for
  template <class Fields>
  void Passes(Fields fields) {
    if (!passes_) return fields();
    while (host_.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1) fields();
  }

  testsupport::TestPrinterLabel host_;
  std::u16string port_;
  bool passes_;
};

// A one-bit picture with stripes and a frame, so that its rows do not all compress alike.
HBITMAP MakePicture() {
  const int stride = (kPictureWidth + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(stride) * kPictureHeight, 0xFF);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      if ((x / 40 + y / 40) % 3 == 0 || x < 8 || y < 8 || x >= kPictureWidth - 8 || y >= kPictureHeight - 8)
        bits[std::size_t(y) * stride + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  return CreateBitmap(kPictureWidth, kPictureHeight, 1, 1, bits.data());
}

std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One label of one driver against the reference; false when the stream lacks its mark.
template <class Print>
bool Measure(const DriverRow& row, const char* label, const std::string& file,
             std::initializer_list<const char*> marks, int calls, Print print) {
  print();
  if (row.storedForm) {
    // the first job stored the label; the measured ones send what a later label sends
    const std::size_t first = ReadFile(file).size();
    print();
    std::printf("DriverThroughputBench: %s with stored formats (%s): %zu bytes the first label, %zu each after it\n",
                row.name, label, first, ReadFile(file).size());
  }
  const std::string stream = ReadFile(file);
  for (const char* mark : marks)
    if (stream.find(mark) == std::string::npos) {
      std::fprintf(stderr, "DriverThroughputBench: the %s label lacks \"%s\" through %s\n", label, mark, row.name);
      return false;
    }
  auto reference = [&] {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(stream.data(), std::streamsize(stream.size()));
  };
  const benchutil::Interleaved m = benchutil::MeasureInterleaved(reference, print, calls);
  std::printf("DriverThroughputBench: %.0f labels/s through the driver host and %s (%s, %zu bytes a label), "
              "%.2fx the time of writing the captured stream (%.0f labels/s)\n",
              1e9 / m.bNanos, row.name, label, stream.size(), m.ratio, 1e9 / m.aNanos);
  return true;
}

bool Run(const DriverRow& row, const std::filesystem::path& dir, HBITMAP picture) {
  const std::string file = (dir / (std::string(row.name) + ".prn")).string();
  DriverJob job(row, file);
  if (row.passes) job.WholeLabelNext();
  const bool fields =
      Measure(row, "10 fields", file, {row.textMark, row.barcodeMark}, 200, [&] { job.TenFields(); });
  if (row.passes) job.WholeLabelNext();
  const bool image =
      Measure(row, "100 x 150 mm picture at 300 dpi", file, {row.pictureMark}, 10, [&] { job.Picture(picture); });
  bool large = true;
  if (row.largeFormatPictures > 0)
    large = Measure(row, "format of many pictures", file, {row.pictureMark}, 3,
                    [&] { job.Picture(picture, row.largeFormatPictures); });
  return fields && image && large;
}

}  // namespace

int main() {
  const std::filesystem::path dir = benchutil::BenchFolder() / "orvane-driver-bench";
  std::filesystem::create_directories(dir);
  HBITMAP picture = MakePicture();
  int failed = 0;
  for (const DriverRow& row : kDrivers)
    if (!Run(row, dir, picture)) failed = 1;
  DeleteObject(picture);
  std::filesystem::remove_all(dir);
  return failed;
}
