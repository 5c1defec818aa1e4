#include "engine/core/fonts/TTfont.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>

#include "engine/core/graphics/GraphicsLabel.h"
#include "engine/core/util/AnsiText.h"
#include "platform/WinMath.h"
#include "platform/gdi/CharExtents.h"
#include "platform/gdi/FontList.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

const CharsetRow kCharsetTable[15] = {
    {0x1, u"Western", 0},
    {0x2, u"Central Europe", 238},
    {0x4, u"Cyrillic", 204},
    {0x8, u"Greek", 161},
    {0x10, u"Turkish", 162},
    {0x20, u"Hebrew", 177},
    {0x40, u"Arabic", 178},
    {0x80, u"Baltic", 186},
    {0x100, u"Vietnamese", 163},
    {0x20000, u"JIS/Japan", 128},
    {0x80000, u"Korean", 129},
    {0x100000, u"Chinese Tradisjonal", 136},
    {0x40000, u"Chinese Simplified", 134},
    {0x10000, u"Thai", 222},
    {0x80000000, u"Symbol", 2},
};

namespace {

bool HasPrefix(std::u16string_view s) { return s.size() >= 2 && s[0] == u':' && s[1] == u':'; }

std::u16string_view FaceOf(std::u16string_view s) {
  return HasPrefix(s) ? s.substr(std::min<std::size_t>(4, s.size())) : s;
}

int RoundDiv(long long num, long long den, long long above) {
  // Quotient rounded up when the remainder is above `above`; a negative product truncates.
  if (num < 0) return int(num / den);
  long long q = num / den, r = num % den;
  return int(r > above ? q + 1 : q);
}

}  // namespace

// ---- the list ----

std::u16string CTTfontCommon::Slot(int i) const {
  if (i < 0 || i >= count_) return {};
  const char16_t* p = slots_.data() + std::size_t(i) * kFontSlotChars;
  return std::u16string(p, std::find(p, p + kFontSlotChars, u'\0'));
}

namespace {
int EnumProc(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM user) {
  return reinterpret_cast<CTTfontCommon*>(user)->ClsFontCallBack(lf, tm, type);
}
}  // namespace

int CTTfontCommon::OpenFonts() {
  if (open_) return 1;
  // Slots are added as faces are listed: the whole capacity is 8 MB, a machine's fonts far less.
  slots_.clear();
  count_ = 0;
  readCharsets1_ = 0;
  readCharsets2_ = 1;
  LOGFONTW lf;
  lf.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  try {
    EnumFontFamiliesExW(screen, &lf, EnumProc, reinterpret_cast<LPARAM>(this), 0);
  } catch (const std::bad_alloc&) {
    ReleaseDC(nullptr, screen);
    slots_.clear();
    count_ = 0;
    return 0;
  }
  ReleaseDC(nullptr, screen);
  slots_.resize(std::size_t(count_) * kFontSlotChars);
  slots_.shrink_to_fit();
  Sort();
  open_ = true;
  return 1;
}

int CTTfontCommon::ClsFontCallBack(const LOGFONTW* lf, const TEXTMETRICW*, DWORD fontType) {
  if (!lf || !(fontType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE))) return 1;
  if (count_ >= kFontNameLimit) return 0;
  std::u16string face(lf->lfFaceName, std::find(lf->lfFaceName, lf->lfFaceName + LF_FACESIZE, u'\0'));
  for (int i = 0; i < count_; ++i)
    if (Slot(i) == face) return 1;
  auto write = [&](int slot, const std::u16string& name) {
    const std::size_t end = std::size_t(slot + 1) * kFontSlotChars;
    if (slots_.size() < end) slots_.resize(end, u'\0');
    char16_t* p = slots_.data() + std::size_t(slot) * kFontSlotChars;
    std::size_t n = std::min<std::size_t>(name.size(), kFontSlotChars - 1);
    std::copy_n(name.begin(), n, p);
    p[n] = u'\0';
  };
  write(count_, face);
  int slot = count_;
  if (readCharsets1_ || readCharsets2_) {
    // The scripts the face covers, as fontconfig reports them, stand in for the font's OS/2
    // code-page bits; Latin 1 is always taken.
    DWORD bits = plat::gdi::FontCodePageRange(face.c_str()) | 1;
    for (const CharsetRow& row : kCharsetTable) {
      if (!(bits & row.bit)) continue;
      // Slots beyond the list's room are not written.
      if (slot >= kFontSlotCapacity) break;
      write(slot++, row.charset == 0 ? face : CTTfont::PrefixCodePageInfo(row.charset, face));
    }
    count_ = slot;
  } else {
    ++count_;
  }
  return 1;
}

void CTTfontCommon::Sort() {
  std::vector<std::u16string> names;
  names.reserve(std::size_t(count_));
  for (int i = 0; i < count_; ++i) names.push_back(Slot(i));
  std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    std::u16string_view fa = FaceOf(a), fb = FaceOf(b);
    bool atA = !fa.empty() && fa[0] == u'@', atB = !fb.empty() && fb[0] == u'@';
    if (atA != atB) return atB;
    return plat::LstrCmpI(fa, fb) < 0;
  });
  for (int i = 0; i < count_; ++i) {
    char16_t* p = slots_.data() + std::size_t(i) * kFontSlotChars;
    std::fill(p, p + kFontSlotChars, u'\0');  // sorted names go back in place
    std::copy_n(names[std::size_t(i)].begin(), std::min<std::size_t>(names[std::size_t(i)].size(), kFontSlotChars - 1),
                p);
  }
}

void CTTfontCommon::SetNamesForTest(const std::vector<std::u16string>& names) {
  count_ = int(std::min<std::size_t>(names.size(), kFontSlotCapacity));
  readCharsets1_ = 0;
  readCharsets2_ = 1;
  slots_.assign(std::size_t(kFontSlotCapacity) * kFontSlotChars, u'\0');
  for (int i = 0; i < count_; ++i) {
    char16_t* p = slots_.data() + std::size_t(i) * kFontSlotChars;
    std::copy_n(names[std::size_t(i)].begin(), std::min<std::size_t>(names[std::size_t(i)].size(), kFontSlotChars - 1),
                p);
  }
  Sort();
  open_ = true;
}

int CTTfontCommon::FreeBuffers() {
  if (!open_) return 0;
  slots_.clear();
  slots_.shrink_to_fit();
  count_ = 0;
  open_ = false;
  return 1;
}

const char16_t* CTTfontCommon::GetTrueTypeFontnameBuffer(int* count) const {
  if (count) *count = count_;
  return count_ ? slots_.data() : nullptr;
}

std::u16string CTTfontCommon::GetNameFromCodePage(int charset) {
  for (const CharsetRow& row : kCharsetTable)
    if (row.charset != 0 && row.charset == charset) return row.name;
  return {};
}

int CTTfontCommon::GetCodePageFromName(const std::u16string& name) {
  for (const CharsetRow& row : kCharsetTable)
    if (name == row.name) return row.charset;
  return 0;
}

HFONT CTTfontCommon::TTCreateDummyFont(const std::u16string& face, int size) {
  return CreateFontW(-size, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
}

// ---- a label's fonts ----

CTTfont::CTTfont(IGraphicsLabel* label, const CTTfontCommon* common) : label_(label), common_(common) {}

void CTTfont::TTfontEntry() {
  slots_ = common_ ? common_->GetTrueTypeFontnameBuffer(&count_) : nullptr;
  if (!slots_) count_ = 0;
  entered_ = 1;
}

BYTE CTTfont::MakeTTfontChecksum(const std::string& name) {
  unsigned sum = 0;
  for (unsigned char c : name) sum += c;
  return BYTE((sum & 0xFF) | 0x80);
}

int CTTfont::matchTTfontName(const std::string& shortName, const std::string& listed) {
  if (shortName.empty()) return 0;
  for (std::size_t i = 0; i < 12; ++i) {
    if (i == shortName.size()) return listed.size() == i ? 1 : 0;
    if (i == listed.size()) return 0;
    // the short names are bytes of the ANSI code page
    char a = shortName[i], b = listed[i];
    if (a != b && ovn::CharToUpperA(a) != ovn::CharToUpperA(b)) return 0;
  }
  return 1;
}

int CTTfont::ttFullNameFromShortAndCheck(std::u16string* full, const char* shortName12, BYTE checksum, bool utf8) {
  std::string shortName = shortName12 ? std::string(shortName12, ::strnlen(shortName12, 12)) : std::string();
  if (cache_.valid && cache_.checksum == checksum && cache_.shortName == shortName) {
    if (full) *full = cache_.full;
    return cache_.result;
  }
  std::u16string out = u"Arial";
  if (full) *full = out;
  if (count_ == 0 || !entered_ || !slots_) return -1;
  std::u16string wide = utf8 ? plat::Utf8ToUtf16(shortName) : plat::AnsiToUtf16(shortName);
  const bool prefixed = HasPrefix(wide);
  const int result = PrefixCharset(wide);
  int taken = -1;
  for (int i = 0; i < count_; ++i) {
    const char16_t* p = slots_ + std::size_t(i) * kFontSlotChars;
    std::u16string slot(p, std::find(p, p + kFontSlotChars, u'\0'));
    std::string slot8 = utf8 ? plat::Utf16ToUtf8(slot) : plat::Utf16ToAnsi(slot);
    if (!matchTTfontName(shortName, slot8)) continue;
    if (taken < 0) taken = i;
    if ((checksum & 0x80) && checksum == MakeTTfontChecksum(slot8)) {
      taken = i;
      break;
    }
  }
  if (taken >= 0) {
    const char16_t* p = slots_ + std::size_t(taken) * kFontSlotChars;
    out = std::u16string(FaceOf(std::u16string_view(p, std::size_t(std::find(p, p + kFontSlotChars, u'\0') - p))));
  }
  if (prefixed && result >= 0) out = PrefixCodePageInfo(result, out);
  cache_ = Cache{true, shortName.substr(0, 50), checksum, out, result};
  if (full) *full = out;
  return result;
}

// ---- character sets and names ----

int CTTfont::DefaultCharsetForCountry(bool allow, int country) {
  if (!allow) return 1;
  static const struct {
    int charset;
    std::initializer_list<int> codes;
  } kRows[] = {
      {204, {7, 373, 375, 380}},
      {178, {20, 98, 213, 216, 962, 963, 964, 965, 967, 968, 971, 973, 974}},
      {161, {30}},
      {238, {36, 40, 48, 355, 381, 385, 386, 387, 420, 421}},
      {222, {66}},
      {128, {81}},
      {129, {82, 850}},
      {134, {86}},
      {162, {90}},
      {186, {370, 371, 372}},
      {177, {972}},
  };
  for (const auto& r : kRows)
    for (int c : r.codes)
      if (c == country) return r.charset;
  return 1;
}

namespace {
// The user's country as a calling code, from the territory of the locale settings.
int CountryOfLocale() {
  static const struct {
    const char* territory;
    int code;
  } kCodes[] = {{"RU", 7},   {"KZ", 7},   {"MD", 373}, {"BY", 375}, {"UA", 380}, {"EG", 20},  {"IR", 98},  {"DZ", 213},
                {"TN", 216}, {"JO", 962}, {"SY", 963}, {"IQ", 964}, {"KW", 965}, {"YE", 967}, {"OM", 968}, {"AE", 971},
                {"BH", 973}, {"QA", 974}, {"GR", 30},  {"HU", 36},  {"RO", 40},  {"PL", 48},  {"AL", 355}, {"RS", 381},
                {"HR", 385}, {"SI", 386}, {"BA", 387}, {"CZ", 420}, {"SK", 421}, {"TH", 66},  {"JP", 81},  {"KR", 82},
                {"KP", 850}, {"CN", 86},  {"TR", 90},  {"LT", 370}, {"LV", 371}, {"EE", 372}, {"IL", 972}, {"US", 1},
                {"GB", 44},  {"DE", 49},  {"FR", 33},  {"NO", 47},  {"SE", 46},  {"DK", 45}};
  const char* vars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* v : vars) {
    const char* value = std::getenv(v);
    if (!value || !*value) continue;
    std::string s(value);
    std::size_t u = s.find('_');
    if (u == std::string::npos || u + 3 > s.size()) return 0;
    std::string territory = s.substr(u + 1, 2);
    for (const auto& c : kCodes)
      if (territory == c.territory) return c.code;
    return 0;
  }
  return 0;
}

// The locale settings are the process's from its start; fonts ask for every text drawn.
int UserCountryCode() {
  static const int code = CountryOfLocale();
  return code;
}
}  // namespace

int CTTfont::GetDefaultCharset() {
  bool allow = label_ ? label_->AllowFontCharsets() : false;
  return DefaultCharsetForCountry(allow, UserCountryCode());
}

int CTTfont::GetCharSetFromName(std::u16string_view name) {
  std::size_t at = name.find(u"::");
  if (at != std::u16string::npos && at + 3 < name.size() + 0 && plat::HexDigitValue(name[at + 2]) >= 0 &&
      plat::HexDigitValue(name[at + 3]) >= 0)
    return plat::HexDigitValue(name[at + 2]) * 16 + plat::HexDigitValue(name[at + 3]);
  return GetDefaultCharset();
}

std::u16string CTTfont::StripOffCodePageInfo(const std::u16string& name) { return std::u16string(FaceOf(name)); }

int CTTfont::PrefixCharset(std::u16string_view name) {
  if (!HasPrefix(name) || name.size() < 4) return -1;
  const int high = plat::HexDigitValue(name[2]), low = plat::HexDigitValue(name[3]);
  return high >= 0 && low >= 0 ? high * 16 + low : -1;
}

std::u16string CTTfont::PrefixCodePageInfo(int charset, std::u16string_view face) {
  std::u16string s = u"::";
  s += char16_t(plat::HexDigitChar(unsigned(charset) >> 4));
  s += char16_t(plat::HexDigitChar(unsigned(charset)));
  s += face;
  return s;
}

std::u16string CTTfont::MakeDisplayableFontName(const std::u16string& name) {
  std::u16string out(FaceOf(name));
  if (const int cs = PrefixCharset(name); cs >= 0) {
    std::u16string table = CTTfontCommon::GetNameFromCodePage(cs);
    if (cs != 0 && !table.empty()) out += u" [" + table + u"]";
  }
  return out;
}

std::u16string CTTfont::CopyCodePageNameFromComboString(const std::u16string& text) {
  std::size_t open = text.find(u'[');
  if (open == std::u16string::npos) return {};
  std::size_t close = text.find(u']', open + 1);
  return text.substr(open + 1, close == std::u16string::npos ? std::u16string::npos : close - open - 1);
}

std::u16string CTTfont::StripOffAtChar(const std::u16string& text, char16_t c) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u' ' && text[i + 1] == c) return text.substr(0, i);
  return text;
}

std::u16string CTTfont::StripOffCountryInParenthesis(const std::u16string& text) { return StripOffAtChar(text, u'['); }

int CTTfont::IsStringIn(const std::u16string& text, const std::u16string& searched) {
  if (text.empty()) return 0;
  return text.find(searched) != std::u16string::npos ? 1 : 0;
}

int CTTfont::EnumFontNames(std::u16string* face, int index) const {
  int next = index < 0 ? 0 : index + 1;
  if (next >= count_ || !slots_) return -1;
  const char16_t* p = slots_ + std::size_t(next) * kFontSlotChars;
  if (face)
    *face = std::u16string(FaceOf(std::u16string_view(p, std::size_t(std::find(p, p + kFontSlotChars, u'\0') - p))));
  return next;
}

int CTTfont::EnumCharacterSetsForGivenFont(const std::u16string& face, int* charset, std::u16string* name,
                                           int start) const {
  if (charset) *charset = 255;
  if (name) name->clear();
  if (!slots_) return -1;
  for (int i = std::max(start, 0); i < count_; ++i) {
    const char16_t* p = slots_ + std::size_t(i) * kFontSlotChars;
    std::u16string_view slot(p, std::size_t(std::find(p, p + kFontSlotChars, u'\0') - p));
    const int cs = std::max(PrefixCharset(slot), 0);
    if (FaceOf(slot) == face) {
      if (charset) *charset = cs;
      if (name) {
        for (const CharsetRow& row : kCharsetTable)
          if (row.charset == cs) {
            *name = row.name;
            break;
          }
      }
      return i + 1;
    }
    if (start >= 0) return -1;
  }
  return -1;
}

// ---- creating fonts and measuring ----

namespace {
int CharsetForFace(CTTfont* f, std::u16string_view face) {
  // searched for as they are, without a string made of each
  if (face.find(u"OCR") != face.npos || face.find(u"dings") != face.npos) return 1;
  return f->GetCharSetFromName(face);
}
}  // namespace

std::size_t CTTfont::WriteDriverFontRequest(std::u16string_view face, char16_t inverse, int style, char16_t* out,
                                            int& charset) {
  charset = CharsetForFace(this, face);
  const std::u16string_view name = FaceOf(face);
  const char16_t tail[kRequestTail] = {0, inverse, char16_t(style & 0xFF), char16_t((style >> 8) & 0xFF), 0};
  return std::size_t(std::copy(std::begin(tail), std::end(tail), std::copy(name.begin(), name.end(), out)) - out);
}

int CTTfont::DriverFontRequest(std::u16string& face, char16_t inverse, int style, std::u16string& request) {
  int charset = 0;
  request.resize(FaceOf(face).size() + kRequestTail);
  WriteDriverFontRequest(face, inverse, style, request.data(), charset);
  if (HasPrefix(face)) face = std::u16string(FaceOf(face));
  return charset;
}

LOGFONTW CTTfont::FieldLogFont(const std::u16string& faceIn, WORD width, WORD height, WORD style, int quarterTurns,
                               bool defaultWidth) {
  static const std::u16string kArial = u"Arial";
  const std::u16string& face = faceIn.empty() ? kArial : faceIn;
  const int esc = quarterTurns ? 3600 - 900 * quarterTurns : 0;
  LOGFONTW lf;
  lf.lfHeight = 0x4000 - int(height);
  lf.lfWidth = defaultWidth ? 0 : (width & ~0x4000);
  lf.lfEscapement = lf.lfOrientation = esc;
  lf.lfWeight = (style & 0x1002) == 0x1002 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & 0x1004) == 0x1004;
  lf.lfUnderline = (style & 0x1008) == 0x1008;
  lf.lfCharSet = BYTE(CharsetForFace(this, face));
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  // the face without its character set, up to its first null, as a font name holds it
  const std::u16string_view name = FaceOf(face);
  for (std::size_t i = 0; i < name.size() && i < LF_FACESIZE - 1 && name[i]; ++i) lf.lfFaceName[i] = name[i];
  return lf;
}

HFONT CTTfont::ttFieldFont(const std::u16string& face, WORD width, WORD height, WORD style, int quarterTurns, int,
                           int, bool defaultWidth) {
  const LOGFONTW lf = FieldLogFont(face, width, height, style, quarterTurns, defaultWidth);
  return CreateFontIndirectW(&lf);
}

HFONT CTTfont::ttOneDegreeFont(const std::u16string& faceIn, int width, int height, bool bold, bool italic,
                               bool underline, int degrees) {
  std::u16string face = faceIn;
  int charset = CharsetForFace(this, face);
  face = StripOffCodePageInfo(face);
  int h = height < 0 ? height : -height;
  return CreateFontW(h, width, -10 * degrees, -10 * degrees, bold ? FW_BOLD : FW_NORMAL, italic, underline, 0,
                     DWORD(charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                     face.c_str());
}

int CTTfont::GetLogicalScreenResolution() {
  long r = label_ ? label_->AskPrinter(IGraphicsLabel::PrinterQuery::ScreenResolution) : 0;
  return r ? int(r) : 1200;
}

void CTTfont::ttGetPrinterFontSize(SIZE* out, const std::u16string&, WORD width, WORD height) {
  if (!out) return;
  out->cx = width & ~0x4000;
  out->cy = int(height) - 0x4000;
}

DWORD CTTfont::ttTextFieldWidth(HDC dc, int spacing, int, const char16_t* text, int count, const LOGFONTW* font) {
  if (!dc || !text || count <= 0) return 0;
  // each character measured alone, all in one call
  std::array<LONG, 64> few;
  std::vector<LONG> many;
  LONG* widths = few.data();
  if (count > int(few.size())) widths = (many.resize(std::size_t(count)), many.data());
  LONG height = 0;
  ABCFLOAT ends[2];
  if (!GetCharExtentsW(dc, text, count, widths, &height, count > 1 ? ends : nullptr, font)) return 0;
  long width = 0;
  for (int i = 0; i < count; ++i) width += widths[i];
  if (count > 1) {
    // Overhangs of the first and last characters widen the line.
    for (const ABCFLOAT& abc : ends) {
      int cs = int(abc.abcfC + 0.5f);
      if (cs < 0) width += -cs;
    }
    width += long(spacing) * (count - 1);
  }
  return (DWORD(height & 0xFFFF) << 16) | DWORD(width & 0xFFFF);
}

void CTTfont::ttStringLength(HDC dc, SIZE* out, std::u16string_view text, int spacing, WORD height,
                             const LOGFONTW* font) {
  if (!out) return;
  out->cx = out->cy = 0;
  int minimum = height ? int(height) - 0x4000 : 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(u'\r', i);
    if (end == std::u16string_view::npos) end = text.size();
    DWORD m = ttTextFieldWidth(dc, spacing - 400, 0, text.data() + i, int(end - i), font);
    out->cx = std::max<LONG>(out->cx, LONG(m & 0xFFFF));
    out->cy += std::max<LONG>(LONG(m >> 16), minimum);
    i = end;
    while (i < text.size() && (text[i] == u'\r' || text[i] == u'\n')) ++i;
  }
}

void CTTfont::ttFieldCharStep(HDC dc, const std::u16string& face, WORD width, WORD height, WORD style, SIZE* out,
                              std::u16string_view text, int spacing, int quarterTurns, bool defaultWidth) {
  if (!out) return;
  const long long m = GetLogicalScreenResolution();
  const int h = height & 0x3FFF;
  bool converted = h <= 352;
  WORD useHeight = height, useWidth = width;
  int useSpacing = spacing;
  if (converted) {
    int hv;
    if (width == 0x4000) {
      long long p = RoundDiv(h * 72LL, 254, 127);  // a remainder of 128 or more rounds up
      long long r = RoundDiv(m * p, 254, 126) * 254LL;
      hv = RoundDiv(r, 72, 35);
    } else {
      hv = RoundDiv(m * h, 254, 126);
    }
    useHeight = WORD((height & 0x4000) | (hv & 0x3FFF));
    useWidth = WORD((width & 0x4000) | (RoundDiv(m * (width & 0x3FFF), 254, 126) & 0x3FFF));
    useSpacing = 400 + RoundDiv(m * (spacing - 400), 254, 126);
  }
  SIZE size;
  const LOGFONTW font = FieldLogFont(face, useWidth, useHeight, style, quarterTurns, defaultWidth);
  ttStringLength(dc, &size, text, useSpacing, useHeight, &font);
  if (converted) {
    size.cx = RoundDiv(size.cx * 254LL, m, (m + 1) / 2 - 1);
    size.cy = RoundDiv(size.cy * 254LL, m, (m + 1) / 2 - 1);
  }
  *out = size;
}
