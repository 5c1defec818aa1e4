/*
 * Loads the barcode encoder modules at run time and calls their entry points on behalf of the
 * label code. Each wrapper binds its module through BindModule, holds the result in module_ and
 * reaches a function by its index in symbols, cast back to the type the module defines. That index
 * is the position of the name in the list given at binding, so list and index must change
 * together. A single EncoderModules object serves the whole process: BindEncoderModules fills it
 * from one folder, UnbindEncoderModules releases the bindings, and a wrapper without its module
 * answers null, 0 or a negative value.
 */
#include "engine/label/barcode/SymbolModules.h"

#include <mutex>

#include "engine/core/graphics/GraphUtils.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DataBarEnc.h"
#include "modules/barcode/1DBarDll/MailCodeUi/MailCodeUi.h"
#include "modules/barcode/1DBarDll/PillCodeEnc/PillCodeEnc.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

// Each entry point is called through the exact type the module defines it with (a call
// through another type, even one passing the same bytes, is undefined and trips clang's
// function type check).
using RssEncode = decltype(&RSS14_Encode);
using RssLimited = decltype(&RSS_Limited_Encode);
using RssExpanded = decltype(&RSS_Enhanced_Encode);
using PharmaEncode = decltype(&PHARMA_Encode);
using PharmaSize = decltype(&PHARMA_GetBitmapSize);
using PharmaVersion = decltype(&PHARMA_GetVersion);

using symbols::BindModule;

// The structure starts zeroed, so a handle GetObject cannot read gives 0 x 0.
SIZE SizeOf(HBITMAP bitmap) {
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

// --- DataBar ---

void* CRSSBarcode::RssInit(const std::filesystem::path& modulePath) {
  // The new module is bound before the assignment destroys the previous binding. The three names
  // become symbols 0, 1 and 2, the indices GetRssBitmap uses.
  module_ = BindModule(modulePath, {"RSS14_Encode", "RSS_Limited_Encode", "RSS_Enhanced_Encode"});
  return module_ ? module_->module.get() : nullptr;
}

void CRSSBarcode::RssExit() { module_.reset(); }

// Makes the picture with at most two encoder calls: one at the asked height and, if that fails,
// one at the limit the first call reported. Only then is the result turned.
HBITMAP CRSSBarcode::GetRssBitmap(int kind, int moduleWidth, int separatorHeight, int segmentsPerRow, int barHeight,
                                  int option1, int option2, const std::string& data, int humanReadable,
                                  int textHeight, int textFlag1Inverted, int textFlag2, int textPosition,
                                  int rotation, int* minHeight, int* maxHeight) {
  if (!module_ || kind < 0 || kind > 6) return nullptr;
  // Must outlive both encoder calls, since they receive its address; textBlock stays null when no
  // text is wanted.
  tagRSSTEXT text{};
  const tagRSSTEXT* textBlock = nullptr;
  if (humanReadable) {
    text.showText = 1;
    text.textAbove = textPosition;
    // Two flags packed into one value: bit 0 for the first, bit 1 for the second, so both set give
    // 3.
    text.format = std::uint32_t((textFlag1Inverted ? 1 : 0) | (textFlag2 ? 2 : 0));
    std::snprintf(text.font.lfFaceName, sizeof text.font.lfFaceName, "%s", "Arial");
    text.font.lfHeight = textHeight;
    textBlock = &text;
  }
  int minimum = 0, maximum = 0;
  // The limits are captured by reference, so what one call writes there decides the retry below
  // and reaches the caller. A null result is the only failure sign used; the error value stays
  // inside.
  auto make = [&](int height) -> HBITMAP {
    int error = 0;
    const int length = int(data.size());
    // Kinds 0 to 3 share one entry point and are told apart by the kind passed on. The separator
    // height goes out one larger than given, so 0 becomes 1.
    if (kind <= 3)
      return module_->symbols.size() > 0
                 ? reinterpret_cast<RssEncode>(module_->symbols[0])(&error, &minimum, &maximum, moduleWidth,
                                                                     separatorHeight + 1, height, option1, kind,
                                                                     data.c_str(), length, textBlock)
                 : nullptr;
    // This entry point takes no maximum, so for kind 4 maximum stays 0, which the code below reads
    // as no upper limit.
    if (kind == 4)
      return reinterpret_cast<RssLimited>(module_->symbols[1])(&error, &minimum, moduleWidth, height, option1,
                                                               data.c_str(), length, textBlock);
    // Kind 5 passes 0 segments. Kind 6 turns the caller's value into an even count from 2 up: 0
    // gives 2, 1 gives 4, 10 gives 22.
    const int segments = kind == 5 ? 0 : 2 * segmentsPerRow + 2;
    return reinterpret_cast<RssExpanded>(module_->symbols[2])(&error, &minimum, &maximum, moduleWidth,
                                                              separatorHeight + 1, segments, height, option1,
                                                              option2, data.c_str(), length, textBlock);
  };
  HBITMAP picture = make(barHeight);
  if (!picture) {
    // one retry within the module's limits
    int height = barHeight;
    // With bar height 20 and a reported minimum of 33 the second call uses 33. If no limit was
    // reported, a non-negative height stays as it is and no second call is made.
    if (barHeight < minimum)
      height = minimum;
    else if (kind != 4 && maximum > 0 && barHeight > maximum)
      height = maximum;
    if (height != barHeight) picture = make(height);
  }
  // Handed out before the null test, so a caller gets the reported limits even when no picture was
  // made.
  if (minHeight) *minHeight = minimum;
  if (maxHeight) *maxHeight = maximum;
  if (!picture) return nullptr;
  plat::gdi::OwnedBitmap owned(picture);
  // Counts quarter turns, not degrees, and only the low two bits matter: 5 turns once, -1 three
  // times. A turn that fails ends the loop and the answer is null.
  for (int turn = 0; owned && turn < (rotation & 3); ++turn) owned.reset(CGraphUtils::BitmapRotate(owned, 90));
  return owned.release();
}

// Makes a real picture without text or rotation, measures it and drops it, so a size request costs
// as much as an encoding.
int CRSSBarcode::RssCalcSize(SIZE* size, int kind, int moduleWidth, int separatorHeight, int segmentsPerRow,
                             int barHeight, int option1, int option2, const std::string& data) {
  if (size) *size = SIZE{0, 0};
  int minimum = 0, maximum = 0;
  HBITMAP picture = GetRssBitmap(kind, moduleWidth, separatorHeight, segmentsPerRow, barHeight, option1, option2, data,
                                 0, 0, 0, 0, 0, 0, &minimum, &maximum);
  if (!picture) return 0;
  // The temporary owner lives until the end of this statement, so the bitmap is measured before it
  // is freed.
  SIZE s = SizeOf(plat::gdi::OwnedBitmap(picture));
  // Holds the height within the reported limits: a picture 30 high with a minimum of 33 answers
  // 33. A limit of 0 is skipped.
  if (minimum > 0 && s.cy < minimum) s.cy = minimum;
  if (maximum > 0 && s.cy > maximum) s.cy = maximum;
  if (size) *size = s;
  return 1;
}

// --- Pharmacode ---

void* CPharmaBarcode::PHARMAInit(const std::filesystem::path& modulePath) {
  module_ = BindModule(modulePath, {"PHARMA_Encode", "PHARMA_GetBitmapSize", "PHARMA_GetVersion"});
  return module_ ? module_->module.get() : nullptr;
}

void CPharmaBarcode::PHARMAExit() { module_.reset(); }

int CPharmaBarcode::PHARMADrawCode(HDC dc, int rotation, int moduleWidth, int height, int x, int y,
                                   const std::string& data, COLORREF colour) {
  if (!module_) return -1;
  return reinterpret_cast<PharmaEncode>(module_->symbols[0])(dc, data.c_str(), rotation, moduleWidth, height, x, y, 0,
                                                             colour);
}

int CPharmaBarcode::PHARMACalcSize(SIZE* size, int moduleWidth, int height, const std::string& data, int length,
                                   COLORREF colour) {
  if (size) *size = SIZE{0, 0};
  if (!module_) return -1;
  int w = 0, h = 0;
  const int answer =
      reinterpret_cast<PharmaSize>(module_->symbols[1])(data.c_str(), moduleWidth, height, length, colour, &w, &h);
  // Any other answer leaves the size at the 0 x 0 set on entry.
  if (answer == 0 && size) *size = SIZE{w, h};
  return answer;
}

int CPharmaBarcode::GetVersion() { return module_ ? reinterpret_cast<PharmaVersion>(module_->symbols[2])() : 0; }

// --- Intelligent Mail ---

namespace {
// Positions in the name list of IMB_Init; a name added or moved there must be added or moved here
// too.
enum ImbEntry { kOpen, kClose, kActivate, kGetData, kDeactivate, kCheck, kBitmap, kUpdate };
using ImbOpen = decltype(&IMB_OpenSession);
using ImbClose = decltype(&IMB_CloseSession);
using ImbActivateFn = decltype(&IMB_Activate);
using ImbGetData = decltype(&IMB_GetImbData);
using ImbDeactivate = decltype(&IMB_Deactivate);
using ImbCheck = decltype(&IMB_CheckifOkBarcodeData);
using ImbBitmap = decltype(&IMB_GetBitmapFromData);
using ImbUpdate = decltype(&IMB_UpdateData);
// The session the module handed out, as its own type.
ImbUiSession* Imb(void* session) { return static_cast<ImbUiSession*>(session); }
}  // namespace

void* CIMBbarcode::IMB_Init(const std::filesystem::path& modulePath, Callback callback) {
  // Ends an earlier session while its own module is still bound; replacing module_ first would
  // leave nothing to close it with.
  IMB_Exit();
  module_ = BindModule(modulePath, {"IMB_OpenSession", "IMB_CloseSession", "IMB_Activate", "IMB_GetImbData",
                              "IMB_Deactivate", "IMB_CheckifOkBarcodeData", "IMB_GetBitmapFromData", "IMB_UpdateData"});
  if (!module_) return nullptr;
  session_ = reinterpret_cast<ImbOpen>(module_->symbols[kOpen])(callback);
  // A module without a session is released again. A session therefore implies a bound module,
  // which is why the calls below test session_ alone.
  if (!session_) {
    ClearFunctionPointers();
    return nullptr;
  }
  return module_->module.get();
}

void CIMBbarcode::LoadFunctionPointers() {}

void CIMBbarcode::ClearFunctionPointers() { module_.reset(); }

void CIMBbarcode::IMB_Exit() {
  // The close function lives in the module, so the session must end before the module is released.
  // With both members cleared afterwards, a second call, such as the destructor's, does nothing.
  if (module_ && session_) reinterpret_cast<ImbClose>(module_->symbols[kClose])(Imb(session_));
  session_ = nullptr;
  ClearFunctionPointers();
}

int CIMBbarcode::IMB_Activate(void* frame, const char* data, TextCallback onText, void* context) {
  return session_ ? reinterpret_cast<ImbActivateFn>(module_->symbols[kActivate])(Imb(session_), frame, data, onText,
                                                                                 context)
                  : 0;
}

int CIMBbarcode::IMB_GetImbData(char* out, int capacity) {
  return session_ ? reinterpret_cast<ImbGetData>(module_->symbols[kGetData])(Imb(session_), out, capacity) : 0;
}

int CIMBbarcode::IMB_Deactivate() {
  return session_ ? reinterpret_cast<ImbDeactivate>(module_->symbols[kDeactivate])(Imb(session_)) : 0;
}

int CIMBbarcode::IMB_CheckifOkBarcodeData(const char* data) {
  return session_ ? reinterpret_cast<ImbCheck>(module_->symbols[kCheck])(Imb(session_), data) : 0;
}

HBITMAP CIMBbarcode::IMB_GetBitmapFromData(const char* data, int barHeight, int spacing, int moduleWidth) {
  if (!session_) return nullptr;
  int error = 0;
  return reinterpret_cast<ImbBitmap>(module_->symbols[kBitmap])(Imb(session_), data, barHeight, spacing, moduleWidth,
                                                                &error);
}

int CIMBbarcode::IMB_UpdateData(const char* data) {
  return session_ ? reinterpret_cast<ImbUpdate>(module_->symbols[kUpdate])(Imb(session_), data) : 0;
}

// --- The process's modules ---

namespace symbols {

std::unique_ptr<plat::BoundModule> BindModule(const std::filesystem::path& file,
                                              std::initializer_list<const char*> names) {
  // The overloads taking an error code report failure without throwing; a path that cannot be
  // examined counts as no regular file and gives null.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  return plat::OpenWithSymbols(std::filesystem::absolute(file, ec), names);
}

EncoderModules& Encoders() {
  // Built on first use and destroyed at normal process exit, when the destructor of the mail
  // wrapper closes a session still open.
  static EncoderModules modules;
  return modules;
}

void BindEncoderModules(const std::filesystem::path& folder) {
  // Keeps two bindings from overlapping. UnbindEncoderModules and the encoding calls do not take
  // this lock, so callers must keep them apart from a rebind.
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  EncoderModules& m = Encoders();
  // The answers are not examined: a module that fails to bind leaves its own wrapper without one
  // and does not stop those after it. Callers ask OkLoaded.
  m.dataBar.RssInit(folder / plat::ModuleFileName("DataBarEnc.dll"));
  m.pharma.PHARMAInit(folder / plat::ModuleFileName("PillCodeEnc.dll"));
  m.mail.IMB_Init(folder / plat::ModuleFileName("MailCodeUi.dll"), nullptr);
  m.qr.QRCodeInit(folder / plat::ModuleFileName("QuickRespEnc.dll"));
  m.dataMatrix.DatamatrixInit(folder / plat::ModuleFileName("DmEnc.dll"));
  m.maxi.MaxiCodeInit(folder / plat::ModuleFileName("UpsCodeEnc.dll"));
  m.pdf.pdf_init(folder / plat::ModuleFileName("StackedEnc.dll"));
}

// Releases the bindings but keeps the wrapper objects, so references from Encoders() stay valid
// and a later BindEncoderModules can fill them again.
void UnbindEncoderModules() {
  EncoderModules& m = Encoders();
  m.dataBar.RssExit();
  m.pharma.PHARMAExit();
  m.mail.IMB_Exit();
  m.qr.QRCodeExit();
  m.dataMatrix.DatamatrixExit();
  m.maxi.MaxiCodeExit();
  m.pdf.pdf_exit();
}

std::intptr_t QrSegmentsRequest(void*, std::intptr_t parameter) {
  // The integer carries a pointer; a null one answers 0 without reaching the encoder.
  auto* block = reinterpret_cast<tagQR_PARAMDATABLOCK*>(parameter);
  return block ? Encoders().qr.QRCodeMakeDataBlocks(block) : 0;
}

}  // namespace symbols
