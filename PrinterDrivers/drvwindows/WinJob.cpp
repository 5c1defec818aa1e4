// Documents and pages of a label job on the session's printer device context.
#include <cstdio>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "platform/gdi/PageDiscard.h"
#include "platform/text/Codepage.h"

namespace {

// Raised for the span of one drawing operation or job step.
struct WinJobDrawing {
  explicit WinJobDrawing(WinState& z) : z(z) { ++z.drawing; }
  ~WinJobDrawing() { --z.drawing; }
  WinState& z;
};

void Fail(WinState& z, const char* what) {
  if (!z.failed) DriverTrace("DrvWindows: %s failed on \"%s\"", what, z.device.c_str());
  z.failed = true;
}

bool BeginPage(WinState& z) {
  if (StartPage(z.dc) <= 0) return false;
  z.pageOpen = true;
  SetMapMode(z.dc, MM_TEXT);
  // shapes merge as inks do on paper: a black pen merged onto white by OR would vanish
  SetROP2(z.dc, R2_MASKPEN);
  return true;
}

void MakePageImage(WinState& z) {
  if (!z.settings.singleImage || z.pageImage) return;
  // the page's picture lies as the label does on the page, turned or not
  const bool across = z.settings.rotation == 90 || z.settings.rotation == 270;
  const int w = std::max(1, WinToDotsX(z, across ? z.labelHeight : z.labelWidth));
  const int h = std::max(1, WinToDotsY(z, across ? z.labelWidth : z.labelHeight));
  z.pageImage.emplace();
  if (!z.pageImage->Hold(CreateCompatibleDC(z.dc),
                         z.settings.colour ? CreateCompatibleBitmap(z.dc, w, h) : CreateBitmap(w, h, 1, 1, nullptr))) {
    z.pageImage.reset();
    Fail(z, "the page image");
    return;
  }
  PatBlt(z.pageImage->dc(), 0, 0, w, h, WHITENESS);
}

// The page image onto the page, then freed.
void FlushPageImage(WinState& z) {
  if (!z.pageImage) return;
  BITMAP bm{};
  GetObjectW(z.pageImage->bitmap(), sizeof bm, &bm);
  if (z.pageOpen && !BitBlt(z.dc, 0, 0, bm.bmWidth, bm.bmHeight, z.pageImage->dc(), 0, 0, SRCAND))
    Fail(z, "the page image");
  z.pageImage.reset();
}

bool StartDocument(WinState& z) {
  char name[16];
  std::snprintf(name, sizeof name, "LAB%u", z.docCounter & 0xFFFFu);
  z.docCounter = (z.docCounter + 1) & 0xFFFFu;
  const std::u16string title = plat::AnsiToUtf16(name);
  DOCINFOW info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title.c_str();
  if (StartDocW(z.dc, &info) <= 0) return false;
  z.docOpen = true;
  return BeginPage(z);
}

bool EndDocument(WinState& z) {
  bool ok = true;
  if (z.pageOpen) {
    z.pageOpen = false;
    ok = EndPage(z.dc) > 0;
  }
  if (!ok || z.failed) {
    AbortDoc(z.dc);  // a page drawn wrong is not printed
    z.docOpen = false;
    return false;
  }
  z.docOpen = false;
  return EndDoc(z.dc) > 0;
}

// One document of one page with two blanks on it.
bool BlankDocument(WinState& z) {
  if (!StartDocument(z)) return false;
  TextOutW(z.dc, WinToDotsX(z, 10), WinToDotsY(z, 10), u"  ", 2);
  return EndDocument(z);
}

}  // namespace

PrnWord WinStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  WinJobDrawing busy(z);
  const char* text = FromPrnWord<const char>(a[0]);
  const bool labelNamed = a[1] != 0 && *FromPrnWord<const char>(a[1]) != 0;
  const std::string jobText = text && *text ? std::string(text) : z.portText;
  z.copies = int(std::max<PrnWord>(a[2], 1));
  z.failed = false;
  z.firstError = 0;
  bool newDocument = !z.docOpen;
  if (z.printDialogArmed) {
    newDocument = true;
    if (z.dc && !z.keepOpen) WinFreeDc(z);
  }
  if (!z.dc) {
    const bool dialog = z.printDialogArmed && labelNamed && z.settings.select != WinSelect::Default;
    if (dialog && z.settings.select == WinSelect::OnPort)
      z.firstError = WinChoosePrinter(z, WinChoice::PortOnly, jobText);
    else
      z.firstError = WinChoosePrinter(z, dialog ? WinChoice::PrintTimeDialog : WinChoice::WithFallback, jobText);
  } else if (!z.pageOpen) {
    // the label's size may have changed since the context was made, as may the copies
    WinApplyLabelSize(z, z.copies);
  }
  if (z.dc && newDocument) {
    if (z.docOpen) EndDocument(z);
    if (!StartDocument(z)) {
      Fail(z, "starting the document");
      if (!z.firstError) z.firstError = SP_ERROR;
    }
  }
  z.transparent = CLR_INVALID;
  if (z.dc) MakePageImage(z);
  if (z.firstError) return z.firstError;
  return z.dc && z.docOpen ? 1 : 0;
}

PrnWord WinNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  WinState& z = State(s);
  WinJobDrawing busy(z);
  if (!z.dc || !z.docOpen) return 0;
  FlushPageImage(z);
  if (z.pageOpen) {
    z.pageOpen = false;
    if (EndPage(z.dc) <= 0) Fail(z, "ending the page");
  }
  if (!BeginPage(z)) Fail(z, "starting the page");
  MakePageImage(z);
  z.printDialogArmed = false;
  return z.failed ? 0 : 1;
}

PrnWord WinEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  WinJobDrawing busy(z);
  if (!z.dc) return 0;
  z.printDialogArmed = false;
  FlushPageImage(z);
  bool ok = !z.docOpen || EndDocument(z);
  const int n = int(a[0]);
  if (ok && n > 0) {
    const bool oneDocument = z.haveMode && z.settings.maxCopies > 0 && n <= z.settings.maxCopies;
    if (oneDocument) {
      ok = WinApplyLabelSize(z, n) && BlankDocument(z);
    } else {
      for (int i = 0; ok && i < n; ++i) ok = BlankDocument(z);
    }
  }
  if (!ok) Fail(z, "ending the document");
  if (!z.keepOpen) WinFreeDc(z);
  z.failed = false;
  return ok ? 1 : 0;
}

PrnWord WinDropLabel(PRNIO_SESSION* s) {
  WinState& z = State(s);
  {
    WinJobDrawing busy(z);
    z.pageImage.reset();
    if (z.pageOpen) {
      z.pageOpen = false;
      if (z.dc) DiscardPage(z.dc);
    }
  }
  const PrnWord none[1] = {0};
  return WinEndPrintLabel(s, none);
}

void WinEndJob(WinState& z) {
  FlushPageImage(z);
  if (z.dc && z.docOpen) EndDocument(z);
  WinFreeDc(z);
}
