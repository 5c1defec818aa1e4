// The Sato driver module: the text-printer layer with the Sato keyword table, printer
// functions, state and hooks.
#include <cctype>
#include <new>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"

namespace {

// The module loads under its own name or its older one, never under another.
int Attach(const std::filesystem::path& file) {
  // Only the stem counts, without regard to case: p8400.dll becomes P8400 and gives 1.
  std::string name = file.stem().string();
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name == "DRVESCLABEL" || name == "P8400" ? 1 : 0;
}

int StateOpen(TextPrinterSession* s) {
  // The nothrow form turns a failed allocation into the answer 0 instead of an exception; the
  // session holds the state until StateClose.
  s->driver = new (std::nothrow) SatoState;
  return s->driver ? 1 : 0;
}
void StateClose(TextPrinterSession* s) {
  // The page is dropped first, while the state it is reached through still exists. The cast gives
  // delete the type StateOpen made, and the null afterwards lets a second close do nothing.
  if (s->driver) SatoDropParamsPage(Sato(s));
  delete static_cast<SatoState*>(s->driver);
  s->driver = nullptr;
}

// Bitmaps are written when they arrive: the stored item writes nothing more.
int WriteBitmap(TextPrinterSession*, PrnioItem&) { return 1; }
int BitmapAccept(TextPrinterSession* s, int serial, int variable) {
  return serial || variable || s->tp->formatMode || SatoModelOf(s).family == 1 ? 1 : 0;
}
int BlankLabel(TextPrinterSession* s, int* font) {
  *font = SatoModelOf(s).defaultFont;
  return 1;
}
int Yes(TextPrinterSession*) { return 1; }
int MaxWidth(TextPrinterSession* s) { return DotsToActual(SatoModelOf(s).maxWidth, &s->base); }
int MaxHeight(TextPrinterSession* s) {
  // The result is dropped: the call stands here only for any effect on the session's state, so
  // keep it ahead of the read of maxLength.
  SatoModelOf(s);
  return DotsToActual(Sato(s).maxLength, &s->base);
}

TextPrinterDriver MakeDriver() {
  TextPrinterDriver d;
  d.keywords = kSatoKeywords;
  d.policy.exactOnly = {};
  std::size_t count = 0;
  // SatoFunctions reports the table's length through count, so it has to run before functionCount
  // is set.
  d.functions = SatoFunctions(&count);
  d.functionCount = count;
  d.factor = SatoModels().front().factor;
  TextPrinterHooks& h = d.hooks;
  h.stateOpen = &StateOpen;
  h.stateClose = &StateClose;
  h.words = SatoWordHooks();
  h.formatStart = &SatoStartFormat;
  h.jobStart = &SatoStartJob;
  h.sendLabel = &SatoSendLabel;
  h.writeItem[std::size_t(ItemKind::Text)] = &SatoWriteText;
  h.writeItem[std::size_t(ItemKind::Barcode)] = &SatoWriteBarcode;
  h.writeItem[std::size_t(ItemKind::Bitmap)] = &WriteBitmap;
  h.writeItem[std::size_t(ItemKind::Line)] = &SatoWriteLine;
  h.writeItem[std::size_t(ItemKind::Rectangle)] = &SatoWriteBox;
  h.bitmapAccept = &BitmapAccept;
  h.jobBegin = &SatoBeginJob;
  h.graphic = &SatoWriteGraphic;
  h.blankLabel = &BlankLabel;
  h.nativeRectangle = &Yes;
  h.sanitise = &SatoSanitise;
  h.barcodeWidth = &SatoBarcodeWidth;
  h.barcodeHeight = &SatoBarcodeHeight;
  h.charStep = &SatoFieldCharStep;
  h.fieldFont = &SatoFieldFont;
  h.enumFonts = &SatoEnumFonts;
  h.maxWidth = &MaxWidth;
  h.maxHeight = &MaxHeight;
  return d;
}

const DriverOps& Ops() {
  // Both objects are built once, at the first call, and stay for later calls; driver comes first
  // because ops is made from it.
  static const TextPrinterDriver driver = MakeDriver();
  static const DriverOps ops = [] {
    DriverOps o = MakeTextPrinterOps(driver);
    // Set after the text-printer layer has filled the table, so the module's own name check stands
    // whatever the layer put there.
    o.processAttach = &Attach;
    return o;
  }();
  return ops;
}

}  // namespace

OVN_DRIVER_MODULE(Ops())
