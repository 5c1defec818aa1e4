// The Fingerprint driver module: the text-printer layer with the Fingerprint keyword tables,
// printer functions, state and hooks. Its family comes from the module's own name.
#include <new>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/shared/FontFiles.h"

namespace {

int Attach(const std::filesystem::path& file) { return FpFamilyAccepted(file.filename().string(), nullptr); }

int StateOpen(TextPrinterSession* s) {
  auto* z = new (std::nothrow) FpState;
  if (!z) return 0;
  z->family = ModuleFamily();
  s->driver = z;
  s->tp->repeatCount = 1;
  return 1;
}
void StateClose(TextPrinterSession* s) {
  auto* z = static_cast<FpState*>(s->driver);
  if (z) FpDropParamsPage(*z);
  if (z && z->fontList) FreeFontFileList(z->fontList);
  delete z;
  s->driver = nullptr;
}

int BitmapAccept(TextPrinterSession*, int, int) { return 1; }
int BlankLabel(TextPrinterSession* s, int* font) {
  *font = Fp(s).model.defaultFont;
  return 1;
}
int Yes(TextPrinterSession*) { return 1; }
int No(TextPrinterSession*) { return 0; }
int NoCircle(TextPrinterSession*, PrnioItem&) { return 1; }
int JobBegin(TextPrinterSession*) { return 1; }
// A text in font 0 keeps the TrueType face of the last sub-code 108.
void TextStored(TextPrinterSession* s, PrnioItem* item) {
  if (!item || item->text.font != 0 || !s->driver) return;
  FpState& z = Fp(s);
  const std::size_t i = std::size_t(item - s->tp->items.data());
  if (z.itemFaces.size() <= i) z.itemFaces.resize(i + 1);
  z.itemFaces[i] = z.trueTypeFace;
  if (z.trueTypeInverse) item->text.inverse = true;
  item->text.style |= z.trueTypeStyle;
}
int MaxWidth(TextPrinterSession* s) { return s->driver ? Fp(s).model.maxWidth : 0; }
int MaxHeight(TextPrinterSession* s) { return s->driver ? Fp(s).model.maxLength : 0; }

TextPrinterDriver MakeDriver() {
  TextPrinterDriver d;
  d.keywords = FpKeywords(ModuleFamily());
  d.policy.exactOnly = {};
  d.policy.quotedWords = false;
  std::size_t count = 0;
  d.functions = FpFunctions(&count);
  d.functionCount = count;
  d.factor = FpModels().front().dotsPerCm;
  TextPrinterHooks& h = d.hooks;
  h.stateOpen = &StateOpen;
  h.stateClose = &StateClose;
  h.words = FpWordHooks();
  h.formatStart = &FpFormatStart;
  h.jobStart = &FpJobStart;
  h.sendLabel = &FpSendLabel;
  h.writeItem[std::size_t(ItemKind::Text)] = &FpWriteText;
  h.writeItem[std::size_t(ItemKind::Barcode)] = &FpWriteBarcode;
  h.writeItem[std::size_t(ItemKind::Bitmap)] = &FpWritePicture;
  h.writeItem[std::size_t(ItemKind::Line)] = &FpWriteLine;
  h.writeItem[std::size_t(ItemKind::Rectangle)] = &FpWriteBox;
  h.writeItem[std::size_t(ItemKind::Circle)] = &NoCircle;
  h.bitmapAccept = &BitmapAccept;
  h.jobBegin = &JobBegin;
  h.graphic = &FpWriteImageLoad;
  h.blankLabel = &BlankLabel;
  h.nativeRectangle = &Yes;
  h.circleAccepted = &No;
  h.textStored = &TextStored;
  h.sanitise = &FpSanitise;
  h.barcodeHeight = &FpBarcodeHeight;
  h.charStep = &FpFieldCharStep;
  h.fieldFont = &FpFieldFont;
  h.barcodeWidth = &FpBarcodeWidth;
  h.enumFonts = &FpEnumFonts;
  h.maxWidth = &MaxWidth;
  h.maxHeight = &MaxHeight;
  return d;
}

const DriverOps& Ops() {
  static const TextPrinterDriver driver = MakeDriver();
  static const DriverOps ops = [] {
    DriverOps o = MakeTextPrinterOps(driver);
    o.processAttach = &Attach;
    return o;
  }();
  return ops;
}

}  // namespace

OVN_DRIVER_MODULE(Ops())
