// The choice of the spooler queue a session prints on, its device mode with the label's
// size, copies and paper bin, and the page it prints.
#include <cstring>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/drvwindows/WinPrintDialog.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "platform/WinMath.h"
#include "platform/gdi/PrintQueue.h"
#include "platform/text/Codepage.h"

namespace {

// What a failed choice reports as the job start's result.
constexpr int kNoPrinterForPort = 26;
constexpr int kPrinterNotOpened = 1801;  // the queue is known but gives no context

// The queue for a printer or port text: by its device, then by its name.
std::string FindQueue(const std::string& text) {
  std::string queue;
  return !text.empty() && FindPrinterByPort(&queue, text.c_str()) ? queue : std::string();
}

void TakeResolution(WinState& z) {
  z.dpiX = GetDeviceCaps(z.dc, LOGPIXELSX);
  z.dpiY = GetDeviceCaps(z.dc, LOGPIXELSY);
  z.mulX = plat::MulDiv(z.dpiX, 100, 254);
  z.mulY = plat::MulDiv(z.dpiY, 100, 254);
}

int OpenQueue(WinState& z, const std::string& queue, int copies) {
  DEVMODEW mode{};
  const std::u16string wide = plat::Utf8ToUtf16(queue);
  std::memcpy(mode.dmDeviceName, wide.c_str(), std::min<std::size_t>(wide.size(), 31) * sizeof(WCHAR));
  mode.dmSize = sizeof(DEVMODEW);
  mode.dmFields = DM_COPIES;
  mode.dmCopies = short(std::max(copies, 1));
  plat::gdi::OwnedDC dc(CreateDCW(nullptr, wide.c_str(), nullptr, &mode));
  if (!dc) return kPrinterNotOpened;
  WinFreeDc(z);
  z.dc = std::move(dc);
  z.device = queue;
  z.mode = mode;
  z.haveMode = true;
  z.dcCopies = mode.dmCopies;
  z.bins = plat::gdi::QueueSources(queue);
  TakeResolution(z);
  z.fontsRead = z.settings.printerFonts;  // a spooler queue has no device fonts to read
  return 0;
}

}  // namespace

void WinFreeDc(WinState& z) {
  if (!z.dc) return;
  if (z.docOpen) AbortDoc(z.dc);
  z.docOpen = z.pageOpen = false;
  z.dc.reset();
}

int WinChoosePrinter(WinState& z, WinChoice how, const std::string& text) {
  const int copies = std::max(z.copies, 1);
  // step 1: the printer on the port, or the printer named with a port in parentheses
  if (how == WinChoice::PortOnly || z.settings.select == WinSelect::OnPort || !z.port.empty()) {
    const WinPortText split = SplitWinPortText(text);
    std::string queue = FindQueue(split.printer);
    if (queue.empty()) queue = FindQueue(split.port);
    if (!queue.empty()) {
      const int error = OpenQueue(z, queue, copies);
      if (!error) WinApplyLabelSize(z, copies);
      if (!error || how == WinChoice::PortOnly) return error;
    } else if (how == WinChoice::PortOnly) {
      return kNoPrinterForPort;
    }
  }
  // step 2: the print dialog, or without it the default printer
  WinPrintChoice choice;
  if (how == WinChoice::PrintTimeDialog) {
    choice.copies = copies;
    if (!WinAskPrinter(z, choice)) return kNoPrinterForPort;
    z.copies = choice.copies;
  } else {
    choice.queue = plat::gdi::DefaultQueue();
    if (choice.queue.empty()) return kNoPrinterForPort;
  }
  const int error = OpenQueue(z, choice.queue, z.copies);
  if (!error && z.labelWidth > 0 && z.labelHeight > 0) WinApplyLabelSize(z, z.copies);
  return error;
}

bool WinApplyLabelSize(WinState& z, int jobCopies) {
  if (!z.dc || !z.haveMode || z.pageOpen) return false;
  DEVMODEW mode = z.mode;
  mode.dmCopies = short(z.settings.copyLimit ? 1 : std::max(jobCopies, 1));
  mode.dmFields = DM_COPIES | DM_COLOR;
  // a one-colour printer's pages go out as black and white, not as colour pictures
  mode.dmColor = z.settings.colour ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  // a label turned by a quarter lies across the page: the paper is as wide as the label is long
  const bool across = z.settings.rotation == 90 || z.settings.rotation == 270;
  const int paperWidth = across ? z.labelHeight : z.labelWidth, paperLength = across ? z.labelWidth : z.labelHeight;
  if (!z.settings.keepSize && z.labelWidth > 0 && z.labelHeight > 0) {
    mode.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode.dmPaperWidth = short(paperWidth);
    mode.dmPaperLength = short(paperLength);
    if (z.settings.sendSize) {
      mode.dmFields |= DM_PAPERSIZE;
      mode.dmPaperSize = DMPAPER_USER;
    }
  }
  const int bin = z.settings.bin;
  if (bin > 0 && std::size_t(bin) <= z.bins.size()) {
    mode.dmFields |= DM_DEFAULTSOURCE;
    mode.dmDefaultSource = short(bin);
  }
  if (!ResetDCW(z.dc, &mode)) return false;  // the previous context stays
  // a page narrower than the label: widened by what it lacks
  const int pageWidth = GetDeviceCaps(z.dc, HORZSIZE) * 10;
  if ((mode.dmFields & DM_PAPERWIDTH) && pageWidth > 0 && pageWidth < paperWidth) {
    DEVMODEW wider = mode;
    wider.dmPaperWidth = short(2 * paperWidth - pageWidth);
    if (ResetDCW(z.dc, &wider)) mode = wider;
  }
  z.mode = mode;
  z.dcCopies = jobCopies;
  TakeResolution(z);
  return true;
}

void WinReadPage(WinState& z) {
  if (z.havePage) return;
  if (!z.dc) WinChoosePrinter(z, WinChoice::WithFallback, z.portText);
  if (!z.dc) return;
  z.pageWidth = GetDeviceCaps(z.dc, HORZSIZE) * 10;
  z.pageHeight = GetDeviceCaps(z.dc, VERTSIZE) * 10;
  z.landscape = z.pageWidth > z.pageHeight;
  z.havePage = true;
}
