#include "engine/label/files/PropText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/text/Numbers.h"
#include "platform/text/Tokens.h"
#include "platform/text/Codepage.h"

namespace proptext {

const PropEntry kCommonFieldTable[] = {
    {kPropFieldNumber, "FIELDPROP_FIELDNUMBER", kInteger},
    {kPropOrgAutoId, "FIELDPROP_ORGAUTOID", kInteger},
    {kPropName, "FIELDPROP_NAME", kText},
    {kPropXPos, "FIELDPROP_XPOS", kInteger},
    {kPropYPos, "FIELDPROP_YPOS", kInteger},
    {kPropWidth, "FIELDPROP_WIDTH", kInteger},
    {kPropHeight, "FIELDPROP_HEIGHT", kInteger},
    {kPropRotation, "FIELDPROP_ROTATION", kRotation},
    {kPropLocked, "FIELDPROP_LOCKED", kFlag},
    {kPropDisablePrinting, "FIELDPROP_DISABLEPRINTING", kFlag},
    {kPropPrePrinted, "FIELDPROP_PREPRINTED", kFlag},
    {kPropSkipDisplay, "FIELDPROP_SKIPDISPLAY", kFlag},
    {kPropOnBackside, "FIELDPROP_ONBACKSIDE", kFlag},
    {kPropDriverId, "FIELDPROP_DRIVERID", kText},
    {kPropComment, "FIELDPROP_COMMENT", kText},
    {0, nullptr, 0},
};

// The key OTERHFIELDNAMES is spelled so in every file written; PRINTERVARIABLE stands twice.
const PropEntry kDataSourceTable[] = {
    {kPropDataSource, "FIELDPROP_DATASOURCE", kDataSource},
    {kPropOtherFieldNames, "FIELDPROP_OTERHFIELDNAMES", kText},
    {kPropDbFieldName, "FIELDPROP_DBFIELDNAME", kText},
    {kPropDbType, "FIELDPROP_DBTYPE", kDatabaseKind},
    {kPropTtFontName, "FIELDPROP_TTFONTNAME", kText},
    {kPropOtherStartPos, "FIELDPROP_OTHERSTARTPOS", kInteger},
    {kPropColorIndex, "FIELDPROP_COLORINDEX", kColor},
    {kPropColorBackIndex, "FIELDPROP_COLORBACKGINDEX", kColor},
    {kPropPrinterVariable, "FIELDPROP_PRINTERVARIABLE", kFlag},
    {kPropIsTempDatabase, "FIELDPROP_ISTEMPDATABASE", kFlag},
    {kPropPrinterVariable, "FIELDPROP_PRINTERVARIABLE", kFlag},
    {0, nullptr, 0},
};

namespace {

struct Word {
  int value;
  const char* word;
};

// Writers take the first entry with the value; readers the first with the word.
constexpr Word kDataSourceWords[] = {{0, "FIXED"},    {1, "VARIABLE"}, {2, "FROMOTHER"},
                                     {3, "DATABASE"}, {4, "DATABASE"}, {5, "INTERNALVARIABLE"}};
constexpr Word kAlignmentWords[] = {{0, "LEFT"}, {1, "CENTER"}, {2, "RIGHT"}};
constexpr Word kDataBarWords[] = {
    {0, "NORMAL"},  {1, "TRUNCATED"}, {2, "STACKED"},        {3, "STACKEDOMNIDIRECTIONAL"},
    {4, "LIMITED"}, {5, "ENHANCED"},  {6, "STACKEDENHANCED"}};
constexpr Word kBarcodeWords[] = {
    {1, "CODABAR"},   {2, "CODE39"},    {3, "INTERL2_5"}, {4, "EAN13"},   {5, "EAN8"},     {6, "INDUST2_5"},
    {7, "MATRIX2_5"}, {9, "CODE128"},   {10, "UPC_A"},    {11, "UPC_E"},  {12, "ADDON_2"}, {13, "ADDON_5"},
    {14, "EAN128"},   {15, "CODE93"},   {16, "ITF"},      {17, "CODE32"}, {18, "MSI"},     {19, "CODE39MOD10"},
    {20, "MS7"},      {21, "AIEAN128"}, {22, "RSS"},      {23, "PHARMA"}, {24, "IMB"},     {25, "2_5_BAR"}};
constexpr Word kBarRatioWords[] = {{1, "1/2"}, {2, "2/5"}, {3, "1/3"}, {4, "3/7"}};
constexpr Word kTextPositionWords[] = {{0, "BOTTOM"}, {1, "MIDDLE"}, {2, "TOP"}};
constexpr Word kPictureSourceWords[] = {{0, "FIXED"}, {3, "EXTERNALPROGRAM"}, {4, "DATABASE"}};
constexpr Word kDitherWords[] = {{4, "4x4"}, {8, "6x6"}, {16, "8x8"}, {32, "10x10"}};
constexpr Word kDatabaseKindWords[] = {{0, "NONE"}, {1, "EXTERNAL"}, {2, "INTERNAL"}};
constexpr Word kQrModelWords[] = {{0, "MODEL1"}, {1, "MODEL2"}, {2, "MICRO"}};
constexpr Word kQrErrorWords[] = {{0, "L-7%"}, {1, "M-15%"}, {2, "Q-25%"}, {3, "H-30%"}};
constexpr Word kQrCharModeWords[] = {{0, "AUTO"},  {1, "NUMERIC"}, {2, "ALPHANUM"},
                                     {3, "8BITS"}, {4, "KANJI"},   {5, "MANUAL"}};
constexpr int kDmEccList[] = {0, 10, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 200};
constexpr int kDmEccLast = 13;

struct FieldKeyword {
  int type;
  const char* word;
};
constexpr FieldKeyword kFieldKeywords[] = {
    {1, "TEXT"},      {2, "BAR"},       {3, "AUTOTEXT"},   {5, "GRAPHIC"},     {6, "AUTOBAR"}, {7, "MULTITEXT"},
    {8, "RECTANGLE"}, {9, "LINE"},      {10, "PDF417"},    {11, "DATAMATRIX"}, {12, "CIRCLE"}, {13, "CODABLOCKF"},
    {14, "QRCODE"},   {15, "MAXICODE"}, {16, "MAGSTRIPE"}, {17, "RFID"},       {18, "RTF"}};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

template <std::size_t N>
const char* WordOf(const Word (&words)[N], int value, const char* otherwise) {
  for (const Word& w : words)
    if (w.value == value) return w.word;
  return otherwise;
}

template <std::size_t N>
int ValueOf(const Word (&words)[N], std::string_view text) {
  for (const Word& w : words)
    if (SameNoCase(w.word, text)) return w.value;
  return 0;
}

// Number syntax: blanks, an optional "-", digits, then the end or a blank.
bool ReadNumber(std::string_view value, std::int32_t* out) {
  std::string s(value);
  int digits = 0;
  int n = ovn::ParseIntA(s.c_str(), &digits);
  if (digits == 0) return false;
  *out = n;
  return true;
}

std::int32_t ReadInteger(std::string_view value) {
  bool negative = !value.empty() && value.front() == '-';
  if (negative) value.remove_prefix(1);
  std::int32_t n = 0;
  if (!ReadNumber(value, &n)) return 0;
  return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(n)) : n;
}

std::int32_t ReadRotation(std::string_view value) {
  std::int32_t n = 0;
  if (!ReadNumber(value, &n)) return 0;
  // A negative angle turns the other way: -90 is 270 degrees.
  int a = n % 360;
  if (a < 0) a += 360;
  if (a % 90 == 0) return a / 90;
  return 0x8000 + a * 4;
}

std::int32_t ReadColor(std::string_view v) {
  if (v.size() < 3 || !SameNoCase(v.substr(0, 3), "RGB")) return -1;
  std::size_t i = 3;
  if (i >= v.size() || v[i] != '(') return -1;
  ++i;
  std::int32_t parts[3] = {};
  for (int k = 0; k < 3; ++k) {
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
    if (i >= v.size() || v[i] < '0' || v[i] > '9') return -1;
    std::uint32_t n = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') n = (n * 10 + static_cast<std::uint32_t>(v[i++] - '0')) % 256;
    parts[k] = static_cast<std::int32_t>(n);
    char want = k < 2 ? ',' : ')';
    if (i >= v.size() || v[i] != want) return -1;
    ++i;
  }
  return parts[0] + parts[1] * 256 + parts[2] * 65536;
}

std::int32_t ReadFontStyle(std::string_view v) {
  static constexpr const char* kBits[] = {"BOLD", "ITALIC", "UNDERLINE", "PROPORTIONAL", "MONOSPACED"};
  std::int32_t style = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < v.size() && (v[i] == '+' || v[i] == ' ' || v[i] == '\t')) ++i;
    if (i >= v.size()) break;
    std::size_t start = i;
    while (i < v.size() && v[i] != '+' && v[i] != ' ' && v[i] != '\t') ++i;
    std::string_view word = v.substr(start, i - start);
    if (SameNoCase(word, "NORMAL")) continue;
    int bit = -1;
    for (int b = 0; b < 5; ++b)
      if (SameNoCase(word, kBits[b])) bit = b;
    if (bit < 0) break;
    style |= 1 << bit;
  }
  return style;
}

std::int32_t ReadBitList(std::string_view v) {
  std::uint32_t bits = 0;
  while (!v.empty()) {
    std::size_t comma = v.find(',');
    std::string_view piece = v.substr(0, comma);
    std::int32_t n = 0;
    if (ReadNumber(piece, &n) && n >= 1) bits |= 1u << ((n - 1) % 32);
    if (comma == std::string_view::npos) break;
    v.remove_prefix(comma + 1);
  }
  return static_cast<std::int32_t>(bits);
}

std::int32_t ReadDmEcc(std::string_view v) {
  char buf[16];
  for (int i = 0; i <= kDmEccLast; ++i) {
    std::snprintf(buf, sizeof buf, "ECC-%d", kDmEccList[i]);
    if (SameNoCase(buf, v)) return i;
  }
  return kDmEccLast;
}

std::int32_t ReadDither(std::string_view v) {
  // The two small matrices are matched exactly as written.
  if (v == "4x4") return 4;
  if (v == "6x6") return 8;
  if (SameNoCase(v, "8x8")) return 16;
  if (SameNoCase(v, "10x10")) return 32;
  return 0;
}

std::u16string ReadQuoted(std::string_view v) {
  std::string s(v);
  const char* p = s.c_str();
  if (*p == '"') ++p;
  std::string raw;
  ovn::UnescapeQuotedA(raw, p);
  return plat::Utf8ToUtf16(raw);
}

// The longest head of utf8 of at most max bytes that ends on a whole character.
std::string_view CutUtf8(std::string_view utf8, std::size_t max) {
  if (utf8.size() <= max) return utf8;
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  return utf8.substr(0, n);
}

void AppendNumber(std::string& out, long a) {
  if (a >= 0 && a < 10) {  // most numbers of a field's block
    out.push_back(static_cast<char>('0' + a));
    return;
  }
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, a).ptr;
  out.append(buf, end);
}

// A text of printable ASCII without quote or backslash is its own UTF-8 and needs no
// escape: it goes in quotes as it stands (cut as the UTF-8 would be). False for any other.
bool AppendPlainQuoted(std::string& out, std::u16string_view text, int size) {
  for (char16_t c : text)
    if (c < 0x20 || c > 0x7E || c == u'"' || c == u'\\') return false;
  std::size_t n = text.size();
  if (size > 0) n = std::min(n, size >= 2 ? static_cast<std::size_t>(size - 2) : std::size_t{0});
  const std::size_t at = out.size();
  out.resize(at + n + 2);
  char* p = out.data() + at;
  *p++ = '"';
  for (std::size_t i = 0; i < n; ++i) *p++ = static_cast<char>(text[i]);
  *p = '"';
  return true;
}

}  // namespace

std::string_view EntryKey(const PropEntry& entry) {
  return entry.name ? std::string_view(entry.name + entry.keyAt, entry.keyLength) : std::string_view();
}

const PropEntry* FindKey(const PropEntry* table, std::string_view key) {
  if (!table) return nullptr;
  for (const PropEntry* e = table; e->id != 0; ++e)
    if (e->keyLength == key.size() && SameNoCase(EntryKey(*e), key)) return e;
  return nullptr;
}

const PropEntry* FindId(const PropEntry* table, int id) {
  if (!table) return nullptr;
  for (const PropEntry* e = table; e->id != 0; ++e)
    if (e->id == id) return e;
  return nullptr;
}

void DecodeValue(int type, std::string_view v, std::int32_t* number, std::u16string& text) {
  std::int32_t n = 0;
  switch (type) {
    case kFlag:
      n = ReadNumber(v, &n) && n != 0 ? 1 : 0;
      break;
    case kInteger:
    case kSigned:
      n = ReadInteger(v);
      break;
    case kText:
    case kText8:
      text = ReadQuoted(v);
      break;
    case kColor:
      n = ReadColor(v);
      break;
    case kPercent: {
      std::string_view head = v.substr(0, v.find('%'));
      text = plat::Utf8ToUtf16(CutUtf8(head, kMaxPercentChars));
      break;
    }
    case kRotation:
      n = ReadRotation(v);
      break;
    case kDataSource:
      n = ValueOf(kDataSourceWords, v);
      break;
    case kAlignment:
      n = ValueOf(kAlignmentWords, v);
      break;
    case kFontStyle:
      n = ReadFontStyle(v);
      break;
    case kBitList:
      n = ReadBitList(v);
      break;
    case kDataBarKind:
      n = ValueOf(kDataBarWords, v);
      break;
    case kBarcodeType:
      n = ValueOf(kBarcodeWords, v);
      break;
    case kBarRatio:
      n = ValueOf(kBarRatioWords, v);
      break;
    case kTextPosition:
      n = ValueOf(kTextPositionWords, v);
      break;
    case kPictureSource:
      // The graphic field tells a program from a database by its database number.
      n = ValueOf(kPictureSourceWords, v) != 0 ? 3 : 0;
      break;
    case kDitherMatrix:
      n = ReadDither(v);
      break;
    case kDatabaseKind:
      n = ValueOf(kDatabaseKindWords, v);
      break;
    case kBytes:
      text = plat::Utf8ToUtf16(v);
      break;
    case kDmErrorCorrection:
      n = ReadDmEcc(v);
      break;
    case kQrModel:
      n = ValueOf(kQrModelWords, v);
      break;
    case kQrErrorLevel:
      n = ValueOf(kQrErrorWords, v);
      break;
    case kQrCharMode:
      n = ValueOf(kQrCharModeWords, v);
      break;
    case kUnsigned16:
      n = ReadNumber(v, &n) ? (n & 0xFFFF) : 0;
      break;
    default:
      break;
  }
  *number = n;
}

int DecodePropertyFromTable(std::string_view key, std::string_view value, std::int32_t* number, std::u16string& text,
                            const PropEntry* table) {
  text.clear();
  *number = 0;
  const PropEntry* e = FindKey(table, key);
  if (!e) return 0;
  DecodeValue(e->type, value, number, text);
  return e->id;
}

int MakeLabelPropParamtypeString(std::string& out, int type, const PropValue& value, std::uint32_t count, int size) {
  const std::int32_t v = value.number;
  switch (type) {
    case kInteger:
    case kUnsigned16:
      AppendNumber(out, v);
      break;
    case kSigned:
      if (v < 0) {
        out += '-';
        AppendNumber(out, static_cast<long>(0u - static_cast<std::uint32_t>(v)));
      } else {
        AppendNumber(out, v);
      }
      break;
    case kText: {
      if (value.wide.empty()) break;  // an empty text has no line
      if (AppendPlainQuoted(out, value.wide, size)) break;
      std::string utf8 = plat::Utf16ToUtf8(value.wide);
      // The UTF-8 text and its terminator fit the buffer less one byte.
      std::string_view cut = size > 0 ? CutUtf8(utf8, size >= 2 ? static_cast<std::size_t>(size - 2) : 0) : utf8;
      out += ovn::QuoteEscapeA(cut);
      break;
    }
    case kText8: {
      std::string_view s = value.bytes;
      if (s.empty()) break;
      if (size > 0 && s.size() > static_cast<std::size_t>(size - 1))
        s = s.substr(0, static_cast<std::size_t>(size - 1));
      out += ovn::QuoteEscapeA(s);
      break;
    }
    case kColor:
      out += "RGB(";
      AppendNumber(out, v & 0xFF);
      out += ',';
      AppendNumber(out, (v >> 8) & 0xFF);
      out += ',';
      AppendNumber(out, (v >> 16) & 0xFF);
      out += ')';
      break;
    case kPercent:
      out += plat::Utf16ToUtf8(value.wide);
      break;
    case kRotation:
      if (v >= 0 && v <= 3) {
        AppendNumber(out, v * 90L);
      } else if (v & 0x8000) {
        AppendNumber(out, (v >> 2) & 0x1FF);
      } else {
        return 0;
      }
      break;
    case kDataSource:
      out += WordOf(kDataSourceWords, v, "FIXED");
      break;
    case kAlignment:
      out += WordOf(kAlignmentWords, v, "LEFT");
      break;
    case kFontStyle: {
      static constexpr const char* kBits[] = {"+BOLD", "+ITALIC", "+UNDERLINE", "+PROPORTIONAL", "+MONOSPACED"};
      out += "NORMAL";
      for (int b = 0; b < 5; ++b)
        if (v & (1 << b)) out += kBits[b];
      break;
    }
    case kBitList: {
      bool any = false;
      for (int b = 0; b < 32; ++b) {
        if (!(static_cast<std::uint32_t>(v) & (1u << b))) continue;
        if (any) out += ',';
        AppendNumber(out, b + 1L);
        any = true;
      }
      if (!any) out += '0';
      break;
    }
    case kDataBarKind:
      out += WordOf(kDataBarWords, v, "NORMAL");
      break;
    case kBarcodeType:
      out += WordOf(kBarcodeWords, v, "CODABAR");
      break;
    case kBarRatio:
      out += WordOf(kBarRatioWords, v, "1/3");
      break;
    case kTextPosition:
      out += WordOf(kTextPositionWords, v, "BOTTOM");
      break;
    case kPictureSource:
      out += WordOf(kPictureSourceWords, v, "FIXED");
      break;
    case kDitherMatrix:
      out += WordOf(kDitherWords, v, "");
      break;
    case kDatabaseKind:
      out += WordOf(kDatabaseKindWords, v, "NONE");
      break;
    case kBytes: {
      static constexpr char kHex[] = "0123456789abcdef";
      std::size_t n = std::min<std::size_t>(count, value.bytes.size());
      for (std::size_t i = 0; i < n; ++i) {
        auto b = static_cast<unsigned char>(value.bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      break;
    }
    case kDmErrorCorrection: {
      int index = (v < 0 || v > kDmEccLast) ? kDmEccLast : v;
      out += "ECC-";
      AppendNumber(out, kDmEccList[index]);
      break;
    }
    case kQrModel:
      out += WordOf(kQrModelWords, v, "MODEL2");
      break;
    case kQrErrorLevel:
      out += WordOf(kQrErrorWords, v, "");
      break;
    case kQrCharMode:
      out += WordOf(kQrCharModeWords, v, "AUTO");
      break;
    case kFlag:
    default:
      out += v != 0 ? '1' : '0';
      break;
  }
  return 1;
}

std::u16string MakePercentValue(int size, int minimum, int maximum, int value) {
  float span = static_cast<float>(maximum) - static_cast<float>(minimum) + 1.0f;
  float percent = (static_cast<float>(value) - static_cast<float>(minimum) + 1.0f) * 100.0f / span;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", static_cast<double>(percent));
  std::u16string out = plat::Utf8ToUtf16(buf);
  if (size >= 0 && out.size() > static_cast<std::size_t>(size)) out.resize(static_cast<std::size_t>(size));
  return out;
}

void AddIndent(std::string& out, int count) {
  if (count < 1) return;
  out.append(static_cast<std::size_t>(count > kMaxIndent ? kMaxIndent : count), ' ');
}

void MakeNewPropLine(std::string& out, std::string_view key, std::string_view value, int indent) {
  AddIndent(out, indent);
  out += key;
  out += '=';
  out += value;
  out += "\r\n";
}

int MakeTablePropLine(std::string& out, const PropEntry* table, int id, const PropValue& value, int indent, int size) {
  const PropEntry* e = FindId(table, id);
  return e ? MakeEntryPropLine(out, *e, value, indent, size) : 0;
}

int MakeEntryPropLine(std::string& out, const PropEntry& e, const PropValue& value, int indent, int size) {
  // written in place: a value that gives no text takes its line back
  const std::size_t start = out.size();
  const std::string_view key = EntryKey(e);
  const std::size_t spaces = indent < 1 ? 0 : static_cast<std::size_t>(std::min(indent, kMaxIndent));
  out.resize(start + spaces + key.size() + 1);
  char* p = out.data() + start;
  std::memset(p, ' ', spaces);
  std::memcpy(p + spaces, key.data(), key.size());
  p[spaces + key.size()] = '=';
  const std::size_t valueAt = out.size();
  if (!MakeLabelPropParamtypeString(out, e.type, value, static_cast<std::uint32_t>(value.bytes.size()), size) ||
      out.size() == valueAt) {
    out.resize(start);
    return 0;
  }
  out.append("\r\n", 2);
  return 1;
}

const char* GetNextPropertyLine(const char* p, int* code, std::int32_t* number, std::u16string& text,
                                const PropEntry* table) {
  if (!p) return nullptr;
  // Skip blanks and blank lines.
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '\r') break;
    ++p;
    if (*p == '\n') ++p;
  }
  if (!*p) return nullptr;
  const char* start = p;
  while (*p && *p != '\r') ++p;
  std::string_view line(start, static_cast<std::size_t>(p - start));
  if (*p == '\r') {
    ++p;
    if (*p == '\n') ++p;
  }
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);

  text.clear();
  *number = 0;
  *code = 0;
  if (SameNoCase(line, "LABELFILE")) {
    *code = kLineLabelFile;
  } else if (SameNoCase(line, "LABELFORMAT")) {
    *code = kLineLabelFormat;
  } else if (line.size() >= 5 && SameNoCase(line.substr(0, 5), "FIELD")) {
    *code = kLineFieldHead;
    std::size_t open = line.find('(');
    if (open != std::string_view::npos) {
      std::string_view name = line.substr(open + 1);
      name = name.substr(0, name.find(')'));
      text = plat::Utf8ToUtf16(CutUtf8(name, kMaxKeyChars));
    }
  } else if (line == "{") {
    *code = kLineOpen;
  } else if (line == "}") {
    *code = kLineClose;
  } else {
    // (a plain walk: find_first_of searches its set once per character of the line)
    std::size_t keyEnd = 0;
    while (keyEnd < line.size() && line[keyEnd] != '=' && line[keyEnd] != ' ') ++keyEnd;
    if (keyEnd == line.size()) keyEnd = std::string_view::npos;
    std::string_view key = line.substr(0, keyEnd);
    if (keyEnd == std::string_view::npos || key.size() > static_cast<std::size_t>(kMaxKeyChars)) return p;
    std::size_t i = keyEnd;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size() || line[i] != '=') return p;
    ++i;
    while (i < line.size() && line[i] == ' ') ++i;
    *code = DecodePropertyFromTable(key, line.substr(i), number, text, table);
  }
  return p;
}

const char* GetNextCommonPropertyLine(const char* p, int* code, std::int32_t* number, std::u16string& text) {
  return GetNextPropertyLine(p, code, number, text, kDataSourceTable);
}

void MakeCommonFieldStringProperty(std::string& out, int indent, int id, const PropValue& value) {
  out.clear();
  MakeTablePropLine(out, kDataSourceTable, id, value, indent, 1000);
}

bool StartsNoCase(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && SameNoCase(text.substr(0, head.size()), head);
}

std::string MakeBlockReference(std::string_view kind, std::uint32_t count, plat::HGLOBAL block) {
  char buf[48];
  std::snprintf(buf, sizeof buf, ",%u,%08x>", count, plat::GlobalToken(block));
  return "<" + std::string(kind) + buf;
}

plat::HGLOBAL TakeBlockReference(std::string_view v, TextSource source, std::string* kind, std::uint32_t* count) {
  if (source != TextSource::kSameProcess) return nullptr;
  if (v.size() < 5 || v.front() != '<' || v.back() != '>') return nullptr;
  v = v.substr(1, v.size() - 2);
  std::size_t c1 = v.find(',');
  std::size_t c2 = c1 == std::string_view::npos ? c1 : v.find(',', c1 + 1);
  if (c2 == std::string_view::npos) return nullptr;
  std::string_view number = v.substr(c1 + 1, c2 - c1 - 1), hex = v.substr(c2 + 1);
  if (number.empty() || number.size() > 10 || hex.empty() || hex.size() > 8) return nullptr;
  std::uint64_t n = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return nullptr;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  std::uint32_t token = 0;
  for (char c : hex) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return nullptr;
    token = token * 16 + static_cast<std::uint32_t>(d);
  }
  plat::HGLOBAL h = plat::GlobalFromToken(token);
  if (!h || n > plat::GlobalSize(h)) return nullptr;
  if (kind) *kind = std::string(v.substr(0, c1));
  if (count) *count = static_cast<std::uint32_t>(n);
  return h;
}

void FreeBlockReferences(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find("=<", at)) != std::string_view::npos) {
    const std::size_t from = at + 1;
    const std::size_t end = text.find_first_of(">\r\n", from);
    if (end == std::string_view::npos) break;
    at = end;
    if (text[end] != '>') continue;
    if (plat::HGLOBAL h = TakeBlockReference(text.substr(from, end - from + 1), TextSource::kSameProcess, nullptr, nullptr))
      plat::GlobalFree(h);
  }
}

int FieldTypeFromKeyword(std::u16string_view keyword) {
  std::string k = plat::Utf16ToUtf8(keyword);
  for (const FieldKeyword& f : kFieldKeywords)
    if (SameNoCase(f.word, k)) return f.type;
  return 0;
}

const char* FieldTypeKeyword(int fieldType) {
  for (const FieldKeyword& f : kFieldKeywords)
    if (f.type == fieldType) return f.word;
  return nullptr;
}

}  // namespace proptext
