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
#include "bench/labelprint/DriverBenchJob.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/TestColourBitmap.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace {

using driverbench::DriverJob;
using driverbench::DriverRow;
using driverbench::MakePicture;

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
    // EZPL in its resident font C: every label whole, then the form stored and recalled with
    // its values; the receipt page in font A with the picture as raster
    {"DrvEzpl", OVN_EZPL_DRIVER_DIR, u"GX4300i nv", "\nAC,", "\nBQ", "~EP,", false, false, 0, 132, true},
    {"DrvEzpl", OVN_EZPL_DRIVER_DIR, u"GX4300i", "^K", "^K", "^K", false, true, 0, 132, true},
    {"DrvReceipt", OVN_RECEIPT_DRIVER_DIR, u"spp-r310", "\x1bT", "\x1dk", "\x1dv0", false, false, 0, 100},
    // Fingerprint: each label a layout program and its run; then a job of many labels of one
    // layout, the layout sent once and the later labels their data alone
    {"DrvIntermec", OVN_INTERMEC_DRIVER_DIR, u"PX4i_12 v", "\nPT ", "\nPRBAR ", "IMAGE LOAD", false, false, 0, 102,
     false, 100},
    // the labeller's field records, its picture as plain rows, then compressed ("RLE")
    {"DrvRs485", OVN_RS485_DRIVER_DIR, u"nd F", "\x1b/00,", "\x1b/01,", "\x1b%"},
    {"DrvRs485", OVN_RS485_DRIVER_DIR, u"nd F rle", "\x1b/00,", "\x1b/01,", "\x1b" "A"},
};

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

// A job of many labels of one layout against writing its captured stream: labels per second.
bool RunLabelsOfOneLayout(const DriverRow& row, const std::filesystem::path& dir) {
  const std::string file = (dir / (std::string(row.name) + "-layout.prn")).string();
  DriverJob job(row, file);
  const int labels = row.labelsOfOneLayout;
  job.LabelsOfOneLayout(labels);
  const std::string stream = ReadFile(file);
  if (stream.find(row.textMark) == std::string::npos) {
    std::fprintf(stderr, "DriverThroughputBench: the job of one layout lacks \"%s\" through %s\n", row.textMark, row.name);
    return false;
  }
  auto reference = [&] {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(stream.data(), std::streamsize(stream.size()));
  };
  const benchutil::Interleaved m = benchutil::MeasureInterleaved(reference, [&] { job.LabelsOfOneLayout(labels); }, 5);
  std::printf("DriverThroughputBench: %.0f labels/s through the driver host and %s (a job of %d labels of one "
              "layout, 8 variable texts, %zu bytes a job), %.2fx the time of writing the captured stream (%.0f labels/s)\n",
              1e9 * labels / m.bNanos, row.name, labels, stream.size(), m.ratio, 1e9 * labels / m.aNanos);
  return true;
}

bool Run(const DriverRow& row, const std::filesystem::path& dir, HBITMAP picture) {
  const std::string file = (dir / (std::string(row.name) + ".prn")).string();
  DriverJob job(row, file);
  if (row.passes) job.WholeLabelNext();
  const bool fields =
      Measure(row, "10 fields", file, {row.textMark, row.barcodeMark}, 200, [&] { job.TenFields(); });
  if (row.passes) job.WholeLabelNext();
  job.NewLayout();
  const bool image =
      Measure(row, "100 x 150 mm picture at 300 dpi", file, {row.pictureMark}, 10, [&] { job.Picture(picture); });
  bool large = true;
  job.NewLayout();
  if (row.largeFormatPictures > 0)
    large = Measure(row, "format of many pictures", file, {row.pictureMark}, 3,
                    [&] { job.Picture(picture, row.largeFormatPictures); });
  return fields && image && large && (row.labelsOfOneLayout == 0 || RunLabelsOfOneLayout(row, dir));
}


// The card printer's cards: double-sided YMCKO cards with a full-card colour picture on each
// side, and a monochrome card with a one-bit picture, each card a whole job.
bool RunCards(const std::filesystem::path& dir) {
  const std::string file = (dir / "DrvCardPrint.prn").string();
  const std::u16string port(file.begin(), file.end());
  HBITMAP front = TestColourBitmap(1016, 648, [](int x, int y) { return RGB(x % 256, y % 256, (x + y) % 256); });
  HBITMAP back = TestColourBitmap(1016, 648, [](int x, int y) { return RGB(255 - x % 256, (x * y) % 256, 90); });
  HBITMAP mono = MakePicture();
  struct Card {
    const char16_t* params;
    const char* label;
    const char* mark;
    bool twoSides;
  } cards[] = {{u"DUALYS C0 BR DS", "double-sided YMCKO card", "\x1bSv\r", true},
               {u"TATTOO M", "monochrome card", "\x1b" "Db;k;2;", false}};
  bool ok = true;
  for (const Card& c : cards) {
    testsupport::TestPrinterLabel host;
    host.printer.SetDriverFolder(OVN_BIN_DIR);
    if (host.printer.LoadLabelDriver(u"DrvCardPrint", nullptr) != 1) return false;
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(c.params), subcode::DriverParameters, 0);
    auto print = [&] {
      host.printer.IO_StartPrintLabel(port.c_str(), u"bench", 1, 0, 0, 0, 0, 0, 1);
      host.printer.IO_pBitBlt(0, 0, c.twoSides ? front : mono);
      if (c.twoSides) {
        host.printer.IO_GetPrinterName(1, subcode::PageSide, 0);
        host.printer.IO_pBitBlt(0, 0, back);
        host.printer.IO_GetPrinterName(0, subcode::PageSide, 0);
      }
      host.printer.IO_EndPrintLabel(0);
    };
    print();
    const std::string stream = ReadFile(file);
    if (stream.find(c.mark) == std::string::npos) {
      std::fprintf(stderr, "DriverThroughputBench: the %s lacks its mark through DrvCardPrint\n", c.label);
      ok = false;
      continue;
    }
    auto reference = [&] {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(stream.data(), std::streamsize(stream.size()));
    };
    const benchutil::Interleaved m = benchutil::MeasureInterleaved(reference, print, 10);
    std::printf("DriverThroughputBench: %.1f cards/s through the driver host and DrvCardPrint (%s, %zu bytes a card), "
                "%.2fx the time of writing the captured stream (%.0f cards/s)\n",
                1e9 / m.bNanos, c.label, stream.size(), m.ratio, 1e9 / m.aNanos);
    host.printer.FreeLabelDriver(nullptr);
  }
  DeleteObject(front);
  DeleteObject(back);
  DeleteObject(mono);
  return ok;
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
  if (!RunCards(dir)) failed = 1;
  std::filesystem::remove_all(dir);
  return failed;
}
