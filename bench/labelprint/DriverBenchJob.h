// One driver's jobs for the throughput benchmarks: the driver loaded by the engine's driver
// host with its parameter words, and the two labels they time (ten fields, a full-width
// picture), each a whole job on the port the benchmark names.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/TestPrinterLabel.h"

namespace driverbench {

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
  int textFont = 102;           // the printer font of the texts
  // the job's switches as the engine sends them: the first-label flag for a layout's first
  // job only, then the layout's text (sub-code 37)
  bool jobSwitches = false;
  // a job of that many labels of one layout, its texts variables, is timed too (0: none)
  int labelsOfOneLayout = 0;
};

// 100 x 150 mm at 300 dpi.
constexpr int kPictureWidth = 1181, kPictureHeight = 1772;

class DriverJob {
 public:
  DriverJob(const DriverRow& row, std::string port)
      : port_(port.begin(), port.end()), passes_(row.passes), textFont_(row.textFont), jobSwitches_(row.jobSwitches) {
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
        host_.printer.IO_pText(&box, text.c_str(), 1561, 0, 302, 353, textFont_, 0, 402, 0);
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

  // One job of `labels` labels of one layout whose eight texts are variables, each label with
  // other values: a driver that keeps the layout on the printer sends it once.
  void LabelsOfOneLayout(int labels) {
    Start();
    for (int n = 0; n < labels; ++n) {
      if (n > 0) host_.printer.IO_NextLabel();
      for (int i = 0; i < 8; ++i) {
        const std::string name = "line" + std::to_string(i + 1);
        const std::u16string wideName(name.begin(), name.end());
        host_.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(wideName.c_str()), subcode::FieldName, 0);
        host_.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(wideName.c_str()), subcode::VariableField, 0);
        RECT box{50, 40 + 60 * i, 450, 90 + 60 * i};
        const std::string t = "Lot " + std::to_string(1000 + n) + " line " + std::to_string(i + 1);
        const std::u16string text(t.begin(), t.end());
        host_.printer.IO_pText(&box, text.c_str(), 1561, 0, 302, 353, textFont_, 0, 402, 0);
      }
    }
    host_.printer.IO_EndPrintLabel(0);
  }

  // The next job sends the whole label again (the printer keeps no earlier one).
  void WholeLabelNext() { host_.printer.IO_GetPrinterName(0, subcode::JobDriverText, 0); }
  // The next job is the first of its layout.
  void NewLayout() { newLayout_ = true; }

 private:
  void Start() {
    host_.printer.IO_GetPrinterName(!jobSwitches_ || newLayout_ ? 1 : 0, subcode::FirstPass, 0);
    if (jobSwitches_) host_.printer.IO_GetPrinterName(0, subcode::JobDriverText, 0);
    newLayout_ = false;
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
  int textFont_;
  bool jobSwitches_;
  bool newLayout_ = true;
};

// A one-bit picture with stripes and a frame, so that its rows do not all compress alike.
inline HBITMAP MakePicture(int width = kPictureWidth, int height = kPictureHeight) {
  const int stride = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(stride) * height, 0xFF);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x / 40 + y / 40) % 3 == 0 || x < 8 || y < 8 || x >= width - 8 || y >= height - 8)
        bits[std::size_t(y) * stride + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  return CreateBitmap(width, height, 1, 1, bits.data());
}

}  // namespace driverbench
