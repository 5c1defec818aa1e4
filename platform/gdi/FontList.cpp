#include "platform/gdi/FontList.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Codepage.h"

namespace {

struct FcHolder {
  FcPattern* pattern = nullptr;
  FcObjectSet* objects = nullptr;
  FcFontSet* fonts = nullptr;
  ~FcHolder() {
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
  }
};

bool Outline(FcPattern* font) {
  FcBool outline = FcFalse;
  return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || outline;
}

}  // namespace

int EnumFontFamiliesExW(HDC, const LOGFONTW*, FONTENUMPROCW proc, LPARAM user, DWORD) {
  if (!proc || !FcInit()) return 0;
  FcHolder h;
  h.pattern = FcPatternCreate();
  h.objects = FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, nullptr);
  h.fonts = FcFontList(nullptr, h.pattern, h.objects);
  if (!h.fonts) return 0;
  // One call per family, in a fixed order.
  std::set<std::pair<std::string, bool>> families;
  for (int i = 0; i < h.fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(h.fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
    families.emplace(reinterpret_cast<const char*>(family), Outline(h.fonts->fonts[i]));
  }
  int result = 1;
  for (const auto& [name, outline] : families) {
    LOGFONTW lf;
    std::u16string wide = plat::Utf8ToUtf16(name);
    std::size_t n = std::min<std::size_t>(wide.size(), LF_FACESIZE - 1);
    std::copy_n(wide.begin(), n, lf.lfFaceName);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = FW_NORMAL;
    TEXTMETRICW tm{};
    tm.tmWeight = FW_NORMAL;
    result = proc(&lf, &tm, outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, user);
    if (!result) break;
  }
  return result;
}

namespace plat::gdi {

DWORD FontCodePageRange(const WCHAR* face) {
  if (!face || !*face || !FcInit()) return 0;
  std::string family = plat::Utf16ToUtf8(std::u16string_view(face, plat::WideLength(face)));
  // A language whose coverage stands for each script of the code-page bits.
  static const struct {
    DWORD bit;
    const char* lang;
  } kScripts[] = {{0x1, "en"},     {0x2, "pl"},        {0x4, "ru"},     {0x8, "el"},        {0x10, "tr"},
                  {0x20, "he"},    {0x40, "ar"},       {0x80, "lt"},    {0x100, "vi"},      {0x10000, "th"},
                  {0x20000, "ja"}, {0x40000, "zh-cn"}, {0x80000, "ko"}, {0x100000, "zh-tw"}};
  DWORD bits = 0;
  bool known = false;
  for (const auto& s : kScripts) {
    FcHolder h;
    h.pattern = FcPatternCreate();
    FcPatternAddString(h.pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (s.bit == 0x1) {
      h.objects = FcObjectSetBuild(FC_FAMILY, nullptr);
      h.fonts = FcFontList(nullptr, h.pattern, h.objects);
      known = h.fonts && h.fonts->nfont > 0;
      if (!known) return 0;
      FcFontSetDestroy(h.fonts);
      h.fonts = nullptr;
      FcObjectSetDestroy(h.objects);
      h.objects = nullptr;
    }
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(s.lang));
    FcPatternAddLangSet(h.pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    h.objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    h.fonts = FcFontList(nullptr, h.pattern, h.objects);
    if (h.fonts && h.fonts->nfont > 0) bits |= s.bit;
  }
  return bits;
}

BYTE FontPitchAndFamily(const char* familyUtf8) {
  constexpr BYTE kVariablePitch = 0x01, kVector = 0x02, kTrueType = 0x04, kModern = 0x30;
  std::string family = familyUtf8 ? familyUtf8 : "";
  // A match costs more than drawing a short text, and the answer never changes.
  static std::mutex lock;
  static std::map<std::string, BYTE> known;
  std::lock_guard<std::mutex> hold(lock);
  if (auto it = known.find(family); it != known.end()) return it->second;
  int spacing = FC_PROPORTIONAL;
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch) spacing = FC_PROPORTIONAL;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  const bool fixed = spacing == FC_MONO || spacing == FC_CHARCELL;
  BYTE v = BYTE(kVector | kTrueType | (fixed ? kModern : kVariablePitch));
  known.emplace(family, v);
  return v;
}

}  // namespace plat::gdi

std::vector<std::string> plat::gdi::TrueTypeFontFiles() {
  std::set<std::string> files;
  if (FcInit()) {
    FcHolder h;
    h.pattern = FcPatternCreate();
    FcPatternAddString(h.pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    h.objects = FcObjectSetBuild(FC_FILE, nullptr);
    h.fonts = FcFontList(nullptr, h.pattern, h.objects);
    for (int i = 0; h.fonts && i < h.fonts->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(h.fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
      const std::string path(reinterpret_cast<const char*>(file));
      const auto dot = path.rfind('.');
      // the ".tt?" files of a fonts folder: TrueType faces and collections
      if (dot == std::string::npos || path.size() - dot != 4 || (path.compare(dot, 3, ".tt") != 0 &&
                                                                  path.compare(dot, 3, ".TT") != 0))
        continue;
      files.insert(path);
    }
  }
  return {files.begin(), files.end()};
}

std::vector<std::string> plat::gdi::FontFolders() {
  std::vector<std::string> folders;
  if (!FcInit()) return folders;
  FcStrList* list = FcConfigGetFontDirs(nullptr);
  if (!list) return folders;
  std::set<std::string> seen;
  for (FcChar8* dir = FcStrListNext(list); dir; dir = FcStrListNext(list)) {
    std::string folder(reinterpret_cast<const char*>(dir));
    if (seen.insert(folder).second) folders.push_back(std::move(folder));
  }
  FcStrListDone(list);
  return folders;
}
