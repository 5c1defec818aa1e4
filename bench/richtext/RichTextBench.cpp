// Labels per second of one rich-text field (three paragraphs, two faces, one colour)
// printed through the engine and the ZPL driver (a 203-dpi model) to a file port, each
// label a whole job. The reference, measured in alternating rounds of the same run, builds
// the same styled text directly in a QTextDocument (no RTF read), draws it into a bitmap of
// the same size and sends it through the same print job's bitmap output to the same file.
// Goal: at most 1.5 times the reference's time.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "bench/common/Interleaved.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/LabelJob.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include "platform/gdi/QtBridge.h"

namespace {

const char kRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}{\\f1\\froman Liberation Serif;}}"
    "{\\colortbl;\\red200\\green0\\blue0;}"
    "\\pard\\fs36 Shipping label {\\b Express}\\par"
    "\\pard{\\f1\\fs28 Lot 4711, best before 2027-06-30}\\par"
    "\\pard\\fs28{\\cf1 Keep dry} and upright\\par}";

std::filesystem::path BenchFolder() {
  if (const char* named = std::getenv("ORVANE_BENCH_DIR"); named && *named) return named;
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// The same text built in the text layout directly.
void BuildDirect(QTextDocument& doc) {
  doc.clear();
  doc.setDocumentMargin(0);
  QTextCursor c(&doc);
  QTextCharFormat sans, bold, serif, red;
  QFont s("Liberation Sans");
  s.setPointSizeF(18);
  sans.setFont(s);
  bold = sans;
  QFont b = s;
  b.setBold(true);
  bold.setFont(b);
  QFont r("Liberation Serif");
  r.setPointSizeF(14);
  serif.setFont(r);
  QFont s14("Liberation Sans");
  s14.setPointSizeF(14);
  QTextCharFormat sans14;
  sans14.setFont(s14);
  red = sans14;
  red.setForeground(QColor(200, 0, 0));
  c.insertText("Shipping label ", sans);
  c.insertText("Express", bold);
  c.insertBlock();
  c.insertText("Lot 4711, best before 2027-06-30", serif);
  c.insertBlock();
  c.insertText("Keep dry", red);
  c.insertText(" and upright", sans14);
}

struct Printed {
  testsupport::TestPrinterLabel host;
  CPrinterBinding binding{host.printer};
  std::unique_ptr<CLabel> label;
  CFldRtfText* field = nullptr;
  std::string port;

  explicit Printed(std::string file) : port(std::move(file)) {
    RegisterRtfTextFieldType();
    host.printer.SetDriverFolder(OVN_BIN_DIR);
    if (host.printer.LoadLabelDriver(u"DrvZpl", nullptr) != 1) throw std::runtime_error("driver not loaded");
    const std::u16string params = u"105SL sb";
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    // the label's size in dots (8 a millimetre), for the label image the pictures go into
    host.printer.IO_GetPrinterName(PrnWord(100 * 8) | (PrnWord(70 * 8) << 16), subcode::PaperSize, 0);
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    label->SetDriver(&binding);
    label->Record().width = 1000;
    label->Record().height = 700;
    label->Data().formatDefined = 1;
    field = new CFldRtfText(label.get());
    field->SetContent(kRtf);
    field->Record().box = RECT{50, 50, 50, 50};
    field->UpdateFieldSizeFromData();
    label->AddFieldEx(field, 0, 0);
  }
  ~Printed() {
    label.reset();
    host.printer.FreeLabelDriver(nullptr);
  }
  RECT Dots() {
    RECT dots{};
    binding.ActualToPrinter(&field->Record().box, &dots);
    return dots;
  }
  template <class Each>
  void Job(Each&& each) {
    const std::u16string target(port.begin(), port.end());
    host.printer.IO_StartPrintLabel(target.c_str(), nullptr, 1, 0, 0, 99, 0, 0, 0);
    while (host.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1) each();
    host.printer.IO_EndPrintLabel(0);
  }
};

}  // namespace

int main() {
  const std::filesystem::path dir = BenchFolder() / "orvane-richtext-bench";
  std::filesystem::create_directories(dir);
  Printed p((dir / "label.zpl").string());
  const RECT dots = p.Dots();
  const int w = dots.right - dots.left, h = dots.bottom - dots.top;
  QTextDocument doc;
  auto engine = [&] {
    p.Job([&] {
      RECT at = p.Dots();
      p.field->Print(nullptr, &at, 0);
    });
  };
  auto reference = [&] {
    p.Job([&] {
      BuildDirect(doc);
      QImage img(w, h, QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter painter(&img);
      const qreal zoom = qreal(h) / doc.size().height();
      painter.scale(zoom, zoom);
      doc.documentLayout()->draw(&painter, QAbstractTextDocumentLayout::PaintContext());
      painter.end();
      plat::gdi::OwnedBitmap bitmap(plat::gdi::BitmapFromImage(img, true));
      RECT at = dots;
      plat::gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
      p.label->Job().SendBitmapToPrinter(&at, bitmap, dc, 0, 0, 0, 0, 0);
    });
  };
  engine();
  std::ifstream in(dir / "label.zpl", std::ios::binary);
  const std::string stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stream.find("^GFA") == std::string::npos) {
    std::fprintf(stderr, "RichTextBench: the rich-text label printed no picture (%zu bytes, field %ld x %ld): %.300s\n",
                 stream.size(), long(w), long(h), stream.c_str());
    return 1;
  }
  const benchutil::Interleaved m = benchutil::MeasureInterleaved(reference, engine, 50);
  std::printf("RichTextBench: %.0f labels/s of one rich-text field through the engine and DrvZpl at %d x %d dots, "
              "%.2fx the time of the same text laid out directly in QTextDocument (%.0f labels/s); goal: at most 1.5x\n",
              1e9 / m.bNanos, w, h, m.ratio, 1e9 / m.aNanos);
  std::filesystem::remove_all(dir);
  return 0;
}
