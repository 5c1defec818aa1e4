// Printer contexts for spooler queues and the documents drawn on them: pages are collected
// into a PDF file as they end, which EndDoc hands to the queue (or moves to the output file
// the document names); an aborted document leaves neither a job nor a file.
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/WinMath.h"
#include "platform/gdi/PageDiscard.h"
#include "platform/gdi/PrintQueue.h"
#include "platform/gdi/detail/DcImpl.h"
#include "platform/text/Codepage.h"

namespace plat::gdi {

struct PrintDoc {
  std::string temp;    // the PDF being written
  std::string output;  // final file; empty: the queue
  std::string title;
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QPainter> painter;
  int pages = 0;
  ~PrintDoc() {
    Close();
    if (!temp.empty()) std::remove(temp.c_str());
  }
  void Close() {
    if (painter) painter->end();
    painter.reset();
    writer.reset();  // writes the file's end
  }
};

void PrintDocDeleter::operator()(PrintDoc* d) const { delete d; }

namespace {

std::string Narrow(const WCHAR* s) {
  return s ? plat::Utf16ToUtf8(std::u16string_view(s, plat::WideLength(s))) : std::string();
}

// The page a context prints, from its queue's default page and the caller's settings.
struct Geometry {
  int dpiX, dpiY;
  int physW, physH;  // pixels
  int offX, offY;    // printable area within the sheet
  int printW, printH;
  int copies = 1;
  int source = 0;
  bool monochrome = false;
};

bool GeometryOf(const QueuePage& queuePage, const DEVMODEW* mode, Geometry* g) {
  QueuePage p = queuePage;
  int copies = 1, source = 0;
  bool monochrome = false;
  if (mode) {
    const DWORD f = mode->dmFields;
    if ((f & DM_PRINTQUALITY) && mode->dmPrintQuality > 0) p.dpiX = p.dpiY = mode->dmPrintQuality;
    if ((f & DM_YRESOLUTION) && mode->dmYResolution > 0) p.dpiY = mode->dmYResolution;
    if ((f & DM_PAPERWIDTH) && mode->dmPaperWidth > 0) p.width = mode->dmPaperWidth * 10;
    if ((f & DM_PAPERLENGTH) && mode->dmPaperLength > 0) p.length = mode->dmPaperLength * 10;
    if ((f & DM_COPIES) && mode->dmCopies > 0) copies = mode->dmCopies;
    if ((f & DM_DEFAULTSOURCE) && mode->dmDefaultSource > 0) source = mode->dmDefaultSource;
    if (f & DM_COLOR) monochrome = mode->dmColor == DMCOLOR_MONOCHROME;
    if ((f & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE) {
      std::swap(p.width, p.length);
      p = QueuePage{p.dpiY, p.dpiX, p.width, p.length, p.top, p.right, p.bottom, p.left};
    }
  }
  if (p.dpiX <= 0 || p.dpiY <= 0 || p.dpiX > 4800 || p.dpiY > 4800) return false;
  auto px = [](int hundredthsMm, int dpi) { return plat::MulDiv(hundredthsMm, dpi, 2540); };
  g->dpiX = p.dpiX;
  g->dpiY = p.dpiY;
  g->physW = px(p.width, p.dpiX);
  g->physH = px(p.length, p.dpiY);
  g->offX = px(p.left, p.dpiX);
  g->offY = px(p.top, p.dpiY);
  g->printW = g->physW - g->offX - px(p.right, p.dpiX);
  g->printH = g->physH - g->offY - px(p.bottom, p.dpiY);
  g->copies = copies;
  g->source = source;
  g->monochrome = monochrome;
  return g->printW > 0 && g->printH > 0;
}

void Apply(DeviceContext& dc, const Geometry& g) {
  dc.dpiX = g.dpiX;
  dc.dpiY = g.dpiY;
  dc.pageW = g.printW;
  dc.pageH = g.printH;
  dc.offsetX = g.offX;
  dc.offsetY = g.offY;
  dc.physW = g.physW;
  dc.physH = g.physH;
  dc.copies = g.copies;
  dc.source = g.source;
  dc.monochrome = g.monochrome;
}

// One bit a pixel, dark below mid-grey, with black as its first colour and white as its
// second: the PDF writer keeps such a picture as bits, any other (white first, as Qt's
// conversion gives it) as colour. Made here rather than by Qt's conversion, which would leave
// threads of its own running in the program.
QImage OneBit(const QImage& page) {
  QImage bits(page.size(), QImage::Format_Mono);
  bits.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < page.height(); ++y) {
    auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    uchar* out = bits.scanLine(y);
    std::fill(out, out + bits.bytesPerLine(), uchar(0));
    for (int x = 0; x < page.width(); ++x)
      if (qGray(row[x]) >= 128) out[x >> 3] |= uchar(0x80 >> (x & 7));
  }
  return bits;
}

// A page of only black and white goes into the file as one bit a pixel, without loss; so
// does every page of a one-colour printer, its grey edges of text and shapes made black or
// white as the printer would print them.
QImage PageImage(const QImage& page, bool monochrome) {
  if (monochrome) return OneBit(page);
  for (int y = 0; y < page.height(); ++y) {
    auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      QRgb c = row[x] & 0xFFFFFF;
      if (c != 0 && c != 0xFFFFFF) return page;
    }
  }
  return OneBit(page);
}

bool WritePage(DeviceContext& dc) {
  PrintDoc& doc = *dc.doc;
  const int physW = dc.physW ? dc.physW : dc.pageW + 2 * dc.offsetX;
  const int physH = dc.physH ? dc.physH : dc.pageH + 2 * dc.offsetY;
  const QPageSize size(QSizeF(physW * 25.4 / dc.dpiX, physH * 25.4 / dc.dpiY), QPageSize::Millimeter);
  if (!doc.painter) {
    doc.writer->setResolution(dc.dpiX);
    doc.writer->setPageSize(size);
    doc.writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    doc.painter = std::make_unique<QPainter>();
    if (!doc.painter->begin(doc.writer.get())) return false;
  } else {
    doc.writer->setPageSize(size);
    if (!doc.writer->newPage()) return false;
  }
  // The painter counts in pixels across; the other axis may have its own resolution.
  const double sy = double(dc.dpiX) / dc.dpiY;
  const QImage& page = dc.page->data->img;
  doc.painter->drawImage(QRectF(dc.offsetX, dc.offsetY * sy, page.width(), page.height() * sy),
                         PageImage(page, dc.monochrome));
  ++doc.pages;
  return true;
}

std::string TempPdf(const std::string& nextTo) {
  std::string pattern;
  if (nextTo.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ovn-print-XXXXXX";
  } else {
    pattern = nextTo + ".part-XXXXXX";
  }
  std::string buf = pattern;
  int fd = mkstemp(buf.data());
  if (fd < 0) return {};
  close(fd);
  return buf;
}

std::atomic<int> g_docs{0};

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

HDC CreateDCW(const WCHAR* driver, const WCHAR* device, const WCHAR*, const DEVMODEW* mode) {
  if (driver && std::u16string_view(driver, plat::WideLength(driver)) == u"DISPLAY") return GetDC(nullptr);
  const std::string queue = Narrow(device);
  QueuePage page;
  Geometry g;
  if (!QueryQueuePage(queue, &page) || !GeometryOf(page, mode, &g)) return nullptr;
  HDC dc = CreatePrinterDC(g.dpiX, g.dpiY, g.printW, g.printH, g.offX, g.offY);
  if (!dc) return nullptr;
  Apply(*dc, g);
  dc->queue = queue;
  dc->queuePage = page;
  return dc;
}

HDC ResetDCW(HDC dcArg, const DEVMODEW* mode) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || dc->type != DeviceType::Printer || dc->inPage || !mode) return nullptr;
  QueuePage page = dc->queuePage;
  if (dc->queue.empty()) {
    // A context made without a queue: its own page stands for the queue's.
    page = QueuePage{dc->dpiX,
                     dc->dpiY,
                     plat::MulDiv(dc->physW ? dc->physW : dc->pageW + 2 * dc->offsetX, 2540, dc->dpiX),
                     plat::MulDiv(dc->physH ? dc->physH : dc->pageH + 2 * dc->offsetY, 2540, dc->dpiY),
                     plat::MulDiv(dc->offsetX, 2540, dc->dpiX),
                     plat::MulDiv(dc->offsetY, 2540, dc->dpiY),
                     plat::MulDiv(dc->offsetX, 2540, dc->dpiX),
                     plat::MulDiv(dc->offsetY, 2540, dc->dpiY)};
  }
  Geometry g;
  if (!GeometryOf(page, mode, &g)) return nullptr;
  HBITMAP fresh = NewBitmap(g.printW, g.printH, 32);
  if (!fresh) return nullptr;
  if (dc->page) {
    ForgetHandle(dc->page, nullptr, nullptr);
    delete dc->page;
  }
  dc->page = fresh;
  Apply(*dc, g);
  return dc;
}

int StartDocW(HDC dcArg, const DOCINFOW* info) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || dc->type != DeviceType::Printer || dc->doc || !info) return SP_ERROR;
  const std::string output = Narrow(info->lpszOutput);
  if (output.empty() && dc->queue.empty()) return SP_ERROR;  // nowhere to print
  std::unique_ptr<PrintDoc, PrintDocDeleter> doc(new PrintDoc);
  doc->output = output;
  doc->title = info->lpszDocName ? Narrow(info->lpszDocName) : std::string("Orvane");
  doc->temp = TempPdf(output);
  if (doc->temp.empty()) return SP_ERROR;
  EnsureGuiApplication();
  doc->writer = std::make_unique<QPdfWriter>(QString::fromStdString(doc->temp));
  doc->writer->setCreator(QStringLiteral("Orvane"));
  doc->writer->setTitle(QString::fromStdString(doc->title));
  dc->doc = std::move(doc);
  return ++g_docs;
}

int StartPage(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !dc->doc || dc->inPage || !dc->page) return SP_ERROR;
  dc->page->data->img.fill(qRgb(255, 255, 255));
  dc->inPage = true;
  return 1;
}

int EndPage(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !dc->doc || !dc->inPage) return SP_ERROR;
  dc->inPage = false;
  return WritePage(*dc) ? 1 : SP_ERROR;
}

int DiscardPage(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !dc->doc || !dc->inPage) return SP_ERROR;
  dc->inPage = false;
  return 1;
}

int EndDoc(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !dc->doc) return SP_ERROR;
  if (dc->inPage && EndPage(dc) <= 0) {
    AbortDoc(dc);
    return SP_ERROR;
  }
  std::unique_ptr<PrintDoc, PrintDocDeleter> doc = std::move(dc->doc);
  doc->Close();
  if (doc->pages == 0) return 1;  // nothing to print
  if (!doc->output.empty()) {
    std::error_code ec;
    std::filesystem::rename(doc->temp, doc->output, ec);
    if (ec) return SP_ERROR;
    doc->temp.clear();
    return 1;
  }
  // the context cannot feed paper itself: the source goes to the spooler as a job option
  std::string source;
  if (dc->source > 0) {
    const std::vector<std::string> sources = QueueSources(dc->queue);
    if (std::size_t(dc->source) <= sources.size()) source = sources[std::size_t(dc->source) - 1];
  }
  return SubmitPdf(dc->queue, doc->temp, doc->title, dc->copies, source) > 0 ? 1 : SP_ERROR;
}

int AbortDoc(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !dc->doc) return SP_ERROR;
  dc->doc.reset();  // the file goes with it; nothing was handed to the spooler
  dc->inPage = false;
  return 1;
}
