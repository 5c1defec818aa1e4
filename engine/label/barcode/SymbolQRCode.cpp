/*
 * Turns field data into encoder bytes, has the module make the symbol and keeps recent pictures so
 * that a repeated request needs no second encoding. Sizing and drawing build the same key from
 * settings and bytes; Encode answers from made_ when the key is there, otherwise it calls the
 * module and stores the result. The kept pictures and the module's version setting are shared
 * between calls and used under lock_.
 */
#include "engine/label/barcode/SymbolQRCode.h"

#include "engine/core/graphics/Rotate.h"
#include "engine/core/util/EngineText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

namespace {
// Positions in the name list of QRCodeInit; both must keep the same order.
enum QrEntry { kSymbolQRCodeEncode, kSplitDataIntoBlocks, kSetVersionAndParams };
using EncodeFn = HBITMAP (*)(int*, int, unsigned, int, unsigned, unsigned, const char*, unsigned);
using SplitDataIntoBlocks = int (*)(tagQR_PARAMDATABLOCK*);
using SetVersionAndParams = int (*)(unsigned, unsigned);

// Answers -1 for anything but a hex digit, blanks included, and EncoderBytes then refuses the
// whole text.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}
}  // namespace

void* CQRCode::QRCodeInit(const std::filesystem::path& modulePath) {
  // Pictures made by the previous module must not answer for the new one.
  Forget();
  module_ = symbols::BindModule(modulePath, {"QrCode_Encode", "QrCode_SplitDataIntoBlocks", "QRCode_SetVersionAndParams"});
  return module_ ? module_->module.get() : nullptr;
}

void CQRCode::QRCodeExit() {
  Forget();
  module_.reset();
}

void CQRCode::Forget() {
  std::lock_guard<std::mutex> hold(lock_);
  made_.Clear();
}

bool CQRCode::EncoderBytes(std::u16string_view data, int structured, int hex, std::string& out) {
  out.clear();
  // Tested first, so structured data is never read as hex, even with both flags set.
  if (structured) {
    out = plat::Utf16ToUtf8(ovn::TildeToControls(ovn::BuildIso15434Message(data, u"05")));
    return true;
  }
  if (!hex) {
    out = plat::Utf16ToUtf8(data);
    return true;
  }
  // every pair stands for one byte; anything else would change the data silently
  int high = -1;
  // For "4A6" the 4 waits in high, A completes 4 * 16 + 10 = 74, and 6 is left waiting. Line
  // breaks are skipped even inside a pair.
  for (char16_t c : data) {
    if (c == u'\r' || c == u'\n') continue;
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(char(high * 16 + digit));
      high = -1;
    }
  }
  // A digit still waiting means an odd count, so the text is refused; out then holds the bytes
  // completed before it.
  return high < 0;
}

bool CQRCode::KeyOf(int moduleWidth, int model, int errorLevel, int characterMode, int version,
                    std::u16string_view data, int structured, int hex, std::string& key) {
  key.clear();
  std::string bytes;
  if (data.empty() || !EncoderBytes(data, structured, hex, bytes) || bytes.empty()) return false;
  // Each setting takes a fixed number of bytes, so settings and data cannot run together. Encode
  // cuts the data off at kSettingsBytes, which must grow with any setting added here.
  for (int setting : {moduleWidth, model, errorLevel, characterMode, version})
    key.append(reinterpret_cast<const char*>(&setting), sizeof setting);
  key += bytes;
  return true;
}

HBITMAP CQRCode::Encode(int moduleWidth, int model, int errorLevel, int characterMode, int version,
                        std::u16string_view data, int structured, int hex) {
  std::string key;
  if (!module_ || !KeyOf(moduleWidth, model, errorLevel, characterMode, version, data, structured, hex, key))
    return nullptr;
  // A view into key, not a copy: it must not be used once key has been moved into made_.
  const std::string_view bytes = std::string_view(key).substr(kSettingsBytes);
  // Held from the lookup to the storing, so no other thread can drop the found entry or set
  // another version in between.
  std::lock_guard<std::mutex> hold(lock_);
  if (const Made* m = made_.Find(key))
    // the same symbol again (its size, then its drawing): a copy of the picture
    return CreateBitmap(m->bm.bmWidth, m->bm.bmHeight, m->bm.bmPlanes, m->bm.bmBitsPixel, m->bits.data());
  // The encode call takes no version of its own, so it must be set before each encoding.
  reinterpret_cast<SetVersionAndParams>(module_->symbols[kSetVersionAndParams])(unsigned(version), 0);
  int error = 0;
  HBITMAP made = reinterpret_cast<EncodeFn>(module_->symbols[kSymbolQRCodeEncode])(
      &error, moduleWidth, unsigned(errorLevel), model, unsigned(characterMode), unsigned(-1), bytes.data(),
      unsigned(bytes.size()));
  BITMAP bm{};
  // A one-bit picture 29 pixels square has rows of 4 bytes and needs 116. A picture that cannot be
  // read back in full is still returned, just not kept.
  if (made && GetObject(made, sizeof bm, &bm) == sizeof bm && bm.bmWidthBytes > 0 && bm.bmHeight > 0) {
    std::vector<unsigned char> bits(std::size_t(bm.bmWidthBytes) * std::size_t(bm.bmHeight));
    if (GetBitmapBits(made, long(bits.size()), bits.data()) == long(bits.size())) {
      // The kept header must not point into a bitmap that the caller receives and may delete.
      bm.bmBits = nullptr;
      made_.Keep(std::move(key), Made{bm, std::move(bits)});
    }
  }
  return made;
}

int CQRCode::QRCodeDrawCode(HDC dc, int rotation, int moduleWidth, int, int model, int errorLevel,
                            int characterMode, int version, int, int x, int y, int width, int height,
                            std::u16string_view data, int structured, int hex) {
  HBITMAP symbol = Encode(moduleWidth, model, errorLevel, characterMode, version, data, structured, hex);
  if (!symbol) return -1;
  // Degrees become quarter turns: 270 gives three, 450 gives one. The handle changes with each
  // turn, so the owner below takes only the last.
  for (int turn = 0; turn < ((rotation / 90) & 3); ++turn) symbol = CRotate::RotateBWbitmap90Degrees(symbol);
  plat::gdi::OwnedBitmap picture(symbol);
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  plat::gdi::OwnedDC memory(CreateCompatibleDC(nullptr));
  // Declared last, so it goes first: the selection ends before the memory context and the bitmap
  // are deleted.
  plat::gdi::SelectedObject source(memory, picture);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  return 0;
}

int CQRCode::QRCodeCalcSize(SIZE* size, int moduleWidth, int, int model, int errorLevel, int characterMode,
                            int version, int, std::u16string_view data, int structured, int hex) {
  if (!size) return 0;
  *size = SIZE{0, 0};
  // a symbol made lately answers without a copy of its picture
  std::string key;
  if (module_ && KeyOf(moduleWidth, model, errorLevel, characterMode, version, data, structured, hex, key)) {
    // Released at the end of this block, because Encode below locks the same non-recursive mutex
    // and would otherwise wait forever.
    std::lock_guard<std::mutex> hold(lock_);
    if (const Made* m = made_.Find(key)) {
      *size = SIZE{m->bm.bmWidth, m->bm.bmWidth};
      return 1;
    }
  }
  plat::gdi::OwnedBitmap picture(Encode(moduleWidth, model, errorLevel, characterMode, version, data, structured, hex));
  if (!picture) return 0;
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  *size = SIZE{bm.bmWidth, bm.bmWidth};
  return 1;
}

int CQRCode::QRCodeMakeDataBlocks(tagQR_PARAMDATABLOCK* block) {
  if (!module_) return 0;
  return reinterpret_cast<SplitDataIntoBlocks>(module_->symbols[kSplitDataIntoBlocks])(block);
}
