// Every conversion runs the checks of IMB_bCheck first, and a failed encoding leaves the
// session without a bitmap, so an error never hands back the previous mail piece's bars.
#include "modules/barcode/1DBarDll/MailCodeEnc/MailCodeEnc.h"

#include <cstring>
#include <memory>
#include <new>

#include "modules/barcode/1DBarDll/MailCodeEnc/ImbConvert.h"
#include "modules/barcode/common/GdiBitmap.h"
#include "platform/module/EntryGuard.h"

namespace {

constexpr const char* kModule = "MailCodeEnc";

bool Live(const ImbSession* s) { return s && s->check == kImbCheckWord && s->size == sizeof(ImbSession); }

std::string_view TextOf(const char* text) {
  if (!text) return {};
  const void* end = std::memchr(text, 0, 64);
  return std::string_view(text, end ? std::size_t(static_cast<const char*>(end) - text) : 64);
}

enum class Stop { Binary, Codewords, Bars };

// The conversion into the session, up to a step; false on error (kept in the session).
bool Run(ImbSession* s, const char* text, Stop stop) {
  imb::Conversion c;
  s->error = imb::Convert(TextOf(text), c);
  std::memset(s->binary, 0, sizeof s->binary);
  if (s->error) return false;
  std::memcpy(s->binary, c.binary, sizeof s->binary);
  s->fcs = c.fcs;
  std::memcpy(s->codewords, c.codewords, sizeof s->codewords);
  if (stop == Stop::Binary || stop == Stop::Codewords) return true;
  std::memcpy(s->codewords, c.characters, sizeof s->codewords);
  char* p = s->bars;
  for (int i = 0; i < 65; ++i) {
    *p++ = c.bars[i];
    if (i % 5 == 4) *p++ = ' ';
  }
  *p = 0;
  return true;
}

void DropBitmap(ImbSession* s) {
  if (s->bitmap) DeleteObject(s->bitmap);
  s->bitmap = nullptr;
}

}  // namespace

OVN_EXPORT ImbSession* IMB_InitSession() {
  return plat::GuardEntry(kModule, __func__, static_cast<ImbSession*>(nullptr), [&]() -> ImbSession* {
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, sizeof(ImbSession));
    if (!h) return nullptr;
    auto* s = static_cast<ImbSession*>(plat::GlobalLock(h));
    if (!s) {
      plat::GlobalFree(h);
      return nullptr;
    }
    s->self = h;
    s->barWidth = 5;
    s->heightUnit = 10;
    s->gap = 5;
    s->size = sizeof(ImbSession);
    s->check = kImbCheckWord;
    return s;
  });
}

OVN_EXPORT int IMB_ExitSession(ImbSession* s) {
  return plat::GuardEntry(kModule, __func__, int(imb::kNoSession), [&]() -> int {
    if (!Live(s)) return imb::kNoSession;
    DropBitmap(s);
    s->check = 0;
    plat::HGLOBAL h = s->self;
    plat::GlobalUnlock(h);
    plat::GlobalFree(h);
    return 0;
  });
}

OVN_EXPORT void IMB_SetModuleSizes(ImbSession* s, std::uint8_t barWidth, std::uint8_t heightUnit, std::uint8_t gap) {
  plat::GuardEntry(kModule, __func__, [&] {
    if (!Live(s)) return;
    s->barWidth = barWidth;
    s->heightUnit = heightUnit;
    s->gap = gap;
  });
}

OVN_EXPORT int IMB_bCheck(ImbSession* s, const char* text) {
  return plat::GuardEntry(kModule, __func__, 0, [&] {
    if (!Live(s)) return 0;
    s->error = imb::Check(TextOf(text));
    return s->error ? 0 : 1;
  });
}

OVN_EXPORT const std::uint8_t* IMB_binaryCode(ImbSession* s, const char* text) {
  return plat::GuardEntry(kModule, __func__, static_cast<const std::uint8_t*>(nullptr), [&]() -> const std::uint8_t* {
    if (!Live(s)) return nullptr;
    Run(s, text, Stop::Binary);
    return s->binary;
  });
}

OVN_EXPORT ImbSession* IMB_codeWords(ImbSession* s, const char* text) {
  return plat::GuardEntry(kModule, __func__, static_cast<ImbSession*>(nullptr), [&]() -> ImbSession* {
    if (!Live(s)) return nullptr;
    Run(s, text, Stop::Codewords);
    return s;
  });
}

OVN_EXPORT const char* IMB_mailBarcode(ImbSession* s, const char* text) {
  return plat::GuardEntry(kModule, __func__, static_cast<const char*>(nullptr), [&]() -> const char* {
    if (!Live(s)) return nullptr;
    if (!Run(s, text, Stop::Bars)) s->bars[0] = 0;
    return s->bars;
  });
}

OVN_EXPORT HBITMAP IMB_encode(ImbSession* s, const char* text) {
  return plat::GuardEntry(kModule, __func__, static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
    if (!Live(s)) return nullptr;
    DropBitmap(s);
    if (!Run(s, text, Stop::Bars)) return nullptr;
    const int step = s->barWidth + s->gap;
    const int unit = s->heightUnit;
    try {
      auto b = std::make_unique<ovnbar::MonoBitmap>(step * 65, 3 * unit);
      int i = 0;
      for (const char* p = s->bars; *p; ++p) {
        if (*p == ' ') continue;
        const int top = (*p == 'F' || *p == 'A') ? 0 : unit;
        const int bottom = (*p == 'F' || *p == 'D') ? 3 * unit : 2 * unit;
        b->FillBlack(step * i, top, step * i + s->barWidth, bottom);
        ++i;
      }
      s->bitmap = ovnbar::ToGdiBitmap(*b);
    } catch (...) {
      s->bitmap = nullptr;
    }
    if (!s->bitmap) {
      s->error = imb::kNoBitmap;
      return nullptr;
    }
    return s->bitmap;
  });
}

OVN_EXPORT int IMB_getErrorCode(ImbSession* s) {
  return plat::GuardEntry(kModule, __func__, 0, [&] { return Live(s) ? s->error : 0; });
}
