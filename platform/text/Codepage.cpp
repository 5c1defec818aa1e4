#include "platform/text/Codepage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace plat {
namespace {

std::atomic<unsigned> g_ansi{1252};

struct CodePageName {
  unsigned cp;
  const char* iconv;
};
constexpr CodePageName kCodePages[] = {
    {437, "CP437"},        {737, "CP737"},         {775, "CP775"},        {850, "CP850"},        {852, "CP852"},
    {855, "CP855"},        {857, "CP857"},         {858, "CP858"},        {860, "CP860"},        {861, "CP861"},
    {862, "CP862"},        {863, "CP863"},         {864, "CP864"},        {865, "CP865"},        {866, "CP866"},
    {874, "CP874"},        {932, "CP932"},         {936, "CP936"},        {949, "CP949"},        {950, "CP950"},
    {1250, "CP1250"},      {1251, "CP1251"},       {1252, "CP1252"},      {1253, "CP1253"},      {1254, "CP1254"},
    {1255, "CP1255"},      {1256, "CP1256"},       {1257, "CP1257"},      {1258, "CP1258"},      {1361, "JOHAB"},
    {20127, "ASCII"},      {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"}, {28595, "ISO-8859-5"}, {28597, "ISO-8859-7"},
    {28599, "ISO-8859-9"}, {28605, "ISO-8859-15"}, {1200, "UTF-16LE"},    {65001, "UTF-8"},
};

unsigned Resolve(unsigned cp) { return cp == CP_ACP ? g_ansi.load() : cp; }

bool IsSingleByte(unsigned cp) {
  return cp != 932 && cp != 936 && cp != 949 && cp != 950 && cp != 1361 && cp != 65001 && cp != 1200;
}

// Opening a converter costs more than most conversions, so each thread keeps the ones it
// has opened (one per page and direction) until it ends.
class Converters {
 public:
  ~Converters() {
    for (const auto& e : open_)
      if (e.cd != kFailed) iconv_close(e.cd);
  }
  // A converter in its initial state, or kFailed.
  iconv_t Get(const char* to, const char* from) {
    for (const auto& e : open_)
      if (e.to == to && e.from == from) {
        if (e.cd != kFailed) iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
        return e.cd;
      }
    open_.push_back({to, from, iconv_open(to, from)});
    return open_.back().cd;
  }
  static inline const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

 private:
  struct Entry {
    const char* to;  // names from kCodePages or literals: compared by address
    const char* from;
    iconv_t cd;
  };
  std::vector<Entry> open_;
};

struct Iconv {
  iconv_t cd;
  Iconv(const char* to, const char* from) {
    thread_local Converters converters;
    cd = converters.Get(to, from);
  }
  bool ok() const { return cd != Converters::kFailed; }
};

bool AllAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(char16_t(c));
  }
}

}  // namespace

void SetAnsiCodePage(unsigned codePage) {
  if (codePage != CP_ACP && CodePageIconvName(codePage)) g_ansi.store(codePage);
}
unsigned AnsiCodePage() { return g_ansi.load(); }

unsigned ParseCodePage(std::string_view name) {
  std::string s;
  for (char c : name)
    if (!std::isspace(static_cast<unsigned char>(c))) s.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  for (std::string_view prefix : {"windows-", "cp"})
    if (s.rfind(prefix, 0) == 0) s.erase(0, prefix.size());
  if (s == "utf-8" || s == "utf8") return CP_UTF8;
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 6) return 0;
  unsigned cp = unsigned(std::stoul(s));
  return CodePageIconvName(cp) ? cp : 0;
}

const char* CodePageIconvName(unsigned codePage) {
  for (const auto& e : kCodePages)
    if (e.cp == codePage) return e.iconv;
  return nullptr;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    char32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool good = len > 0 && i + len <= n;
    for (int k = 1; good && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (good &&
        ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      good = false;
    if (!good) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += len;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view s) { return Utf16ToUtf8(Utf8ToUtf16(s)) == s; }

bool WritesAsciiAsItself(unsigned codePage) {
  const unsigned cp = Resolve(codePage);
  return cp != 1361 && cp != 1200;
}

bool PlainAsciiIn(std::u16string_view text, unsigned codePage) { return AllAscii(text) && WritesAsciiAsItself(codePage); }

bool PlainAsciiIn(std::string_view bytes, unsigned codePage) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
         WritesAsciiAsItself(codePage);
}

std::u16string ToUtf16(std::string_view bytes, unsigned codePage) {
  unsigned cp = Resolve(codePage);
  if (cp == CP_UTF8) return Utf8ToUtf16(bytes);
  if (cp == 1200) {
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = char16_t(static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
  }
  // Plain ASCII reads as itself: no converter needed, which is most texts and costs more
  // than the conversion itself.
  if (PlainAsciiIn(bytes, cp)) return std::u16string(bytes.begin(), bytes.end());
  const char* name = CodePageIconvName(cp);
  Iconv cd("UTF-16LE", name ? name : "CP1252");
  std::u16string out;
  if (!cd.ok()) return out;
  out.reserve(bytes.size());
  const bool single = IsSingleByte(cp);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::vector<char> buf(4 * bytes.size() + 16);
  while (inLeft > 0) {
    char* o = buf.data();
    std::size_t oLeft = buf.size();
    std::size_t r = iconv(cd.cd, &in, &inLeft, &o, &oLeft);
    std::size_t produced = buf.size() - oLeft;
    for (std::size_t i = 0; i + 1 < produced; i += 2)
      out.push_back(char16_t(static_cast<unsigned char>(buf[i]) | (static_cast<unsigned char>(buf[i + 1]) << 8)));
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An undefined byte of a single-byte page keeps its value, as Windows maps it.
      out.push_back(single ? char16_t(static_cast<unsigned char>(*in)) : u'\uFFFD');
      ++in;
      --inLeft;
      iconv(cd.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Pages with combining marks (1255, 1258) hold back the last character until flushed.
  char* o = buf.data();
  std::size_t oLeft = buf.size();
  iconv(cd.cd, nullptr, nullptr, &o, &oLeft);
  for (std::size_t i = 0; i + 1 < buf.size() - oLeft; i += 2)
    out.push_back(char16_t(static_cast<unsigned char>(buf[i]) | (static_cast<unsigned char>(buf[i + 1]) << 8)));
  return out;
}

std::string FromUtf16(std::u16string_view text, unsigned codePage) {
  unsigned cp = Resolve(codePage);
  if (cp == CP_UTF8) return Utf16ToUtf8(text);
  if (cp == 1200) {
    std::string out;
    for (char16_t c : text) {
      out.push_back(char(c & 0xFF));
      out.push_back(char(c >> 8));
    }
    return out;
  }
  // Plain ASCII is written as itself, as in ToUtf16.
  if (PlainAsciiIn(text, cp)) return std::string(text.begin(), text.end());
  const char* name = CodePageIconvName(cp);
  Iconv cd(name ? name : "CP1252", "UTF-16LE");
  std::string out;
  if (!cd.ok()) return out;
  const bool single = IsSingleByte(cp);
  std::string in16;
  in16.reserve(text.size() * 2);
  for (char16_t c : text) {
    in16.push_back(char(c & 0xFF));
    in16.push_back(char(c >> 8));
  }
  char* in = in16.data();
  std::size_t inLeft = in16.size();
  std::vector<char> buf(4 * text.size() + 16);
  while (inLeft > 0) {
    char* o = buf.data();
    std::size_t oLeft = buf.size();
    std::size_t r = iconv(cd.cd, &in, &inLeft, &o, &oLeft);
    out.append(buf.data(), buf.size() - oLeft);
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      char16_t c = char16_t(static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8));
      std::size_t skip = 2;
      if (c >= 0xD800 && c <= 0xDBFF && inLeft >= 4) skip = 4;
      // The C1 controls stand for the undefined bytes of single-byte pages.
      out.push_back(single && c >= 0x80 && c <= 0x9F ? char(c) : '?');
      in += skip;
      inLeft -= skip;
      iconv(cd.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* o = buf.data();
  std::size_t oLeft = buf.size();
  iconv(cd.cd, nullptr, nullptr, &o, &oLeft);
  out.append(buf.data(), buf.size() - oLeft);
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) { return FromUtf16(Utf8ToUtf16(utf8), CP_ACP); }
std::string AnsiToUtf8(std::string_view ansi) { return Utf16ToUtf8(ToUtf16(ansi, CP_ACP)); }

std::size_t WideLength(const char16_t* s) {
  if (!s) return 0;
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace plat
