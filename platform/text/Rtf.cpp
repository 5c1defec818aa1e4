// The RTF reader: a tokenizer and a stack of group states, no recursion.
#include "platform/text/Rtf.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/text/Codepage.h"

namespace plat::rtf {
namespace {

enum class Dest { Text, FontTable, ColourTable, Skip };

struct State {
  Dest dest = Dest::Text;
  CharFormat format;
  int font = -1;  // -1: none chosen; the default font applies
  Paragraph para;  // runs unused: the paragraph format only
  bool inTable = false;  // \intbl: the paragraph belongs to a table cell
  int skipCount = 1;  // \ucN
};

constexpr std::size_t kMaxCells = 63;  // cells of a row, as many as ordinary writers allow

struct Font {
  std::u16string face;
  unsigned codePage = 0;  // 0: the document's
};

// The code page of a font's character set (\fcharsetN); 0 for the document's own.
unsigned CharsetCodePage(int charset) {
  switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
  }
}

// Destinations whose text is not part of the document.
bool SkippedDestination(std::string_view word) {
  static constexpr const char* kSkipped[] = {
      "author",   "buptim",    "comment",  "creatim",  "datastore",  "doccomm",    "fldinst",  "filetbl",
      "footer",   "footerf",   "footerl",  "footerr",  "footnote",   "generator",  "header",   "headerf",
      "headerl",  "headerr",   "info",     "keywords", "latentstyles", "listoverridetable", "listtable",
      "nonshppict", "object",  "operator", "pict",     "printim",    "private",    "revtim",   "revtbl",
      "rsidtbl",  "stylesheet", "subject", "themedata", "title",     "xmlnstbl",   "pgdsctbl", "colorschememapping",
      "mmathPr",  "userprops", "wgrffmtfilter", "bkmkstart", "bkmkend", "nonesttables"};
  for (const char* s : kSkipped)
    if (word == s) return true;
  return false;
}

class Reader {
 public:
  Reader(std::string_view in, const Limits& limits) : in_(in), limits_(limits) {}

  ReadResult Parse() {
    ReadResult out;
    if (!StartsAsRtf()) {
      out.refused = true;
      out.problem = "not RTF: the text does not begin with {\\rtf";
      return out;
    }
    stack_.push_back(State{});
    while (pos_ < in_.size() && problem_.empty()) Step();
    FlushBytes();
    if (problem_.empty() && depth_ > 0) problem_ = "the text ends inside an open group";
    EndParagraph(false, Cur().inTable);
    EndRow();
    out.document = std::move(doc_);
    if (out.document.paragraphs.empty()) out.document.paragraphs.emplace_back();
    out.problem = problem_;
    return out;
  }

 private:
  bool StartsAsRtf() const {
    std::size_t p = 0;
    while (p < in_.size() && (in_[p] == ' ' || in_[p] == '\r' || in_[p] == '\n' || in_[p] == '\t')) ++p;
    return in_.substr(p, 5) == "{\\rtf";
  }

  State& Cur() { return stack_.back(); }

  void Step() {
    const char c = in_[pos_];
    if (c == '{') {
      ++pos_;
      OpenGroup();
    } else if (c == '}') {
      ++pos_;
      CloseGroup();
    } else if (c == '\\') {
      ++pos_;
      ControlSymbolOrWord();
    } else if (c == '\r' || c == '\n') {
      ++pos_;
    } else {
      ++pos_;
      TextByte(c);
    }
  }

  void OpenGroup() {
    FlushBytes();
    if (depth_ + 1 > limits_.maxDepth) {
      problem_ = "groups are nested deeper than " + std::to_string(limits_.maxDepth);
      return;
    }
    ++depth_;
    stack_.push_back(stack_.back());
    pendingSkip_ = 0;
  }

  void CloseGroup() {
    FlushBytes();
    if (depth_ == 0) {
      // The document's own group closed: whatever follows is not part of it.
      pos_ = in_.size();
      return;
    }
    if (Cur().dest == Dest::FontTable && stack_[stack_.size() - 2].dest != Dest::FontTable) EndFontEntry();
    --depth_;
    stack_.pop_back();
    pendingSkip_ = 0;
  }

  // A control word's letters and its optional parameter (digits beyond ten saturate).
  void ControlSymbolOrWord() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && pos_ - start < 32 &&
           ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
      ++pos_;
    const std::string_view word = in_.substr(start, pos_ - start);
    // Letters past 32 belong to no word we know: drop them with the word.
    while (pos_ < in_.size() && ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
      ++pos_;
    bool hasParam = false;
    long long value = 0;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && in_[pos_ + 1] >= '0' &&
        in_[pos_ + 1] <= '9') {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
      hasParam = true;
      value = std::min<long long>(value * 10 + (in_[pos_] - '0'), INT_MAX);
      ++pos_;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    const int param = int(negative ? -value : value);
    ControlWord(word, hasParam, param);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        TextByte(c);
        break;
      case '\'': {
        int v = 0, n = 0;
        while (n < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_]))) {
          const char h = in_[pos_++];
          v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
          ++n;
        }
        if (n > 0) TextByte(char(v));
        break;
      }
      case '*':
        nextIsIgnorable_ = true;
        break;
      case '~':
        TextChar(0x00A0);
        break;
      case '_':
        TextChar(0x2011);
        break;
      case '-':
        break;  // optional hyphen: shown only at a break
      case '\r':
      case '\n':
        Par();
        break;
      default:
        break;
    }
  }

  void ControlWord(std::string_view w, bool hasParam, int p) {
    const bool ignorable = std::exchange(nextIsIgnorable_, false);
    State& s = Cur();
    if (w == "bin") {
      // Binary data: skipped whole (a count past the end ends the text).
      FlushBytes();
      const std::size_t n = hasParam && p > 0 ? std::size_t(p) : 0;
      pos_ = n > in_.size() - pos_ ? in_.size() : pos_ + n;
      return;
    }
    if (w == "u") {
      if (p >= -32768 && p <= 65535) TextChar(char16_t(p < 0 ? p + 65536 : p));
      pendingSkip_ = s.skipCount;
      return;
    }
    if (s.dest == Dest::Skip) return;
    if (ignorable || SkippedDestination(w)) {
      s.dest = Dest::Skip;
      return;
    }
    if (s.dest == Dest::FontTable) return FontTableWord(w, hasParam, p);
    if (s.dest == Dest::ColourTable) return ColourWord(w, p);
    CharFormat& f = s.format;
    const bool on = !hasParam || p != 0;
    if (w == "fonttbl") {
      s.dest = Dest::FontTable;
    } else if (w == "colortbl") {
      s.dest = Dest::ColourTable;
      colours_.clear();
      colour_ = 0;
      colourSet_ = false;
    } else if (w == "ansicpg") {
      FlushBytes();
      if (p > 0 && CodePageIconvName(unsigned(p))) codePage_ = unsigned(p);
    } else if (w == "uc") {
      s.skipCount = std::clamp(p, 0, 10);
    } else if (w == "par" || w == "sect" || w == "page") {
      Par();
    } else if (w == "line" || w == "nestrow") {
      TextChar(kLineBreak);
    } else if (w == "tab" || w == "nestcell") {
      TextChar(u'\t');
    } else if (w == "cell") {
      Cell();
    } else if (w == "row") {
      Row();
    } else if (w == "trowd") {
      rowDef_ = TableRow{};
    } else if (w == "cellx") {
      if (rowDef_.cellRight.size() < kMaxCells) rowDef_.cellRight.push_back(std::clamp(p, -31680, 31680));
    } else if (w == "trleft") {
      rowDef_.left = std::clamp(p, -31680, 31680);
    } else if (w == "trgaph") {
      rowDef_.gap = std::clamp(p, 0, 31680);
    } else if (w == "intbl") {
      s.inTable = true;
    } else if (w == "pard") {
      s.para = Paragraph{};
      s.inTable = false;
    } else if (w == "plain") {
      f = CharFormat{};
      s.font = defaultFont_;
    } else if (w == "b") {
      f.bold = on;
    } else if (w == "i") {
      f.italic = on;
    } else if (w == "ul") {
      f.underline = on;
    } else if (w == "ulnone") {
      f.underline = false;
    } else if (w == "strike") {
      f.strike = on;
    } else if (w == "super") {
      f.vertical = 1;
    } else if (w == "sub") {
      f.vertical = -1;
    } else if (w == "nosupersub") {
      f.vertical = 0;
    } else if (w == "fs") {
      // A negative size (rich edit writes \fs-28 for a height given as a character
      // height) is taken by its magnitude; 0 or no number leaves the default.
      f.halfPoints = hasParam ? std::min(std::abs(p), 3276) : 24;
    } else if (w == "f") {
      FlushBytes();
      s.font = p;
    } else if (w == "deff") {
      defaultFont_ = p;
      if (depth_ <= 1) s.font = p;
    } else if (w == "cf") {
      f.hasColour = p > 0 && std::size_t(p) < colours_.size() && colours_[p].second;
      f.colour = f.hasColour ? colours_[p].first : 0;
    } else if (w == "ql") {
      s.para.alignment = 0;
    } else if (w == "qc") {
      s.para.alignment = 1;
    } else if (w == "qr") {
      s.para.alignment = 2;
    } else if (w == "qj") {
      s.para.alignment = 3;
    } else if (w == "li") {
      s.para.leftIndent = p;
    } else if (w == "ri") {
      s.para.rightIndent = p;
    } else if (w == "fi") {
      s.para.firstIndent = p;
    } else if (w == "sb") {
      s.para.spaceBefore = p;
    } else if (w == "sa") {
      s.para.spaceAfter = p;
    } else if (w == "emdash") {
      TextChar(0x2014);
    } else if (w == "endash") {
      TextChar(0x2013);
    } else if (w == "bullet") {
      TextChar(0x2022);
    } else if (w == "lquote") {
      TextChar(0x2018);
    } else if (w == "rquote") {
      TextChar(0x2019);
    } else if (w == "ldblquote") {
      TextChar(0x201C);
    } else if (w == "rdblquote") {
      TextChar(0x201D);
    }
    // Any other word changes nothing we draw.
  }

  void FontTableWord(std::string_view w, bool hasParam, int p) {
    if (w == "f" && hasParam) {
      EndFontEntry();
      fontNumber_ = p;
    } else if (w == "fcharset") {
      fontCharset_ = p;
    }
  }

  void ColourWord(std::string_view w, int p) {
    const std::uint32_t v = std::uint32_t(std::clamp(p, 0, 255));
    if (w == "red") colour_ = (colour_ & ~0xFFu) | v, colourSet_ = true;
    if (w == "green") colour_ = (colour_ & ~0xFF00u) | (v << 8), colourSet_ = true;
    if (w == "blue") colour_ = (colour_ & ~0xFF0000u) | (v << 16), colourSet_ = true;
  }

  void EndFontEntry() {
    if (fontNumber_ >= 0) {
      std::u16string face = fontName_;
      while (!face.empty() && face.back() == u' ') face.pop_back();
      while (!face.empty() && face.front() == u' ') face.erase(face.begin());
      if (fonts_.size() < 4096) fonts_[fontNumber_] = Font{face, CharsetCodePage(fontCharset_)};
    }
    fontNumber_ = -1;
    fontCharset_ = 0;
    fontName_.clear();
  }

  // The code page of 8-bit text here: the font's character set, else the document's.
  unsigned TextCodePage() {
    const int f = Cur().font >= 0 ? Cur().font : defaultFont_;
    auto it = fonts_.find(f);
    return it != fonts_.end() && it->second.codePage ? it->second.codePage : codePage_;
  }

  void TextByte(char c) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    const Dest d = Cur().dest;
    if (d == Dest::Skip) return;
    if (d == Dest::ColourTable) {
      if (c == ';') {
        colours_.emplace_back(colour_, colourSet_);
        colour_ = 0;
        colourSet_ = false;
      }
      return;
    }
    if (d == Dest::FontTable) {
      if (c == ';') return EndFontEntry();
      if (fontName_.size() < 200) fontName_ += char16_t(static_cast<unsigned char>(c));
      return;
    }
    if (c == '\t') return TextChar(u'\t');
    bytes_ += c;
    bytesCodePage_ = TextCodePage();
  }

  void TextChar(char16_t ch) {
    FlushBytes();
    const Dest d = Cur().dest;
    if (d == Dest::FontTable) {
      if (fontName_.size() < 200) fontName_ += ch;
      return;
    }
    if (d != Dest::Text) return;
    Append(std::u16string(1, ch));
  }

  void FlushBytes() {
    if (bytes_.empty()) return;
    const std::u16string text = ToUtf16(bytes_, bytesCodePage_);
    bytes_.clear();
    Append(text);
  }

  void Append(const std::u16string& text) {
    if (characters_ + text.size() > limits_.maxCharacters) {
      problem_ = "the text is longer than " + std::to_string(limits_.maxCharacters) + " characters";
      return;
    }
    characters_ += text.size();
    const State& s = Cur();
    CharFormat f = s.format;
    const int font = s.font >= 0 ? s.font : defaultFont_;
    if (auto it = fonts_.find(font); it != fonts_.end()) f.face = it->second.face;
    std::vector<Run>& runs = para_.runs;
    if (!runs.empty() && runs.back().format == f)
      runs.back().text += text;
    else
      runs.push_back(Run{f, text});
    paraFormat_ = s.para;
    havePara_ = true;
  }

  void Par() {
    FlushBytes();
    if (Cur().dest != Dest::Text) return;
    paraFormat_ = Cur().para;
    havePara_ = true;
    EndParagraph(true, Cur().inTable);
  }

  // \cell ends the cell's last paragraph, unless a \par just did (as writers put it).
  void Cell() {
    FlushBytes();
    if (Cur().dest != Dest::Text) return;
    if (!para_.runs.empty() || !cellHasParagraph_) {
      paraFormat_ = Cur().para;
      havePara_ = true;
      EndParagraph(true, true);
    }
    if (cellIndex_ + 1 < int(kMaxCells)) ++cellIndex_;
    cellHasParagraph_ = false;
  }

  // \row ends the open row; its layout is the last row definition seen, which writers give
  // before the row's cells and some repeat after them.
  void Row() {
    FlushBytes();
    if (Cur().dest != Dest::Text) return;
    if (!para_.runs.empty()) Cell();
    EndRow();
  }

  void EndRow() {
    if (rowIndex_ >= 0) doc_.rows[std::size_t(rowIndex_)] = rowDef_;
    rowIndex_ = -1;
    cellIndex_ = 0;
    cellHasParagraph_ = false;
  }

  void EndParagraph(bool ended, bool inTable = false) {
    if (!ended && !havePara_) return;
    if (!ended && para_.runs.empty() && !doc_.paragraphs.empty()) return;
    Paragraph p = paraFormat_;
    p.runs = std::move(para_.runs);
    if (inTable) {
      if (rowIndex_ < 0) {
        rowIndex_ = int(doc_.rows.size());
        doc_.rows.push_back(rowDef_);
      }
      p.row = rowIndex_;
      p.cell = cellIndex_;
      cellHasParagraph_ = true;
    } else {
      // A paragraph outside the table ends a row that lacked its \row.
      EndRow();
      p.row = -1;
      p.cell = 0;
    }
    doc_.paragraphs.push_back(std::move(p));
    para_ = Paragraph{};
    havePara_ = false;
  }

  std::string_view in_;
  Limits limits_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::vector<State> stack_;
  std::string problem_;
  bool nextIsIgnorable_ = false;
  int pendingSkip_ = 0;
  unsigned codePage_ = 1252;
  int defaultFont_ = -1;
  std::map<int, Font> fonts_;
  int fontNumber_ = -1, fontCharset_ = 0;
  std::u16string fontName_;
  std::vector<std::pair<std::uint32_t, bool>> colours_;
  std::uint32_t colour_ = 0;
  bool colourSet_ = false;
  std::string bytes_;
  unsigned bytesCodePage_ = 1252;
  std::size_t characters_ = 0;
  Paragraph para_, paraFormat_;
  bool havePara_ = false;
  TableRow rowDef_;
  int rowIndex_ = -1;  // the row being filled, -1 when none is open
  int cellIndex_ = 0;
  bool cellHasParagraph_ = false;
  Document doc_;
};

}  // namespace

std::u16string Document::PlainText() const {
  std::u16string out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const Paragraph& p = paragraphs[i];
    for (const Run& r : p.runs)
      for (char16_t c : r.text) out += c == kLineBreak ? u'\n' : c;
    if (i + 1 == paragraphs.size()) break;
    const Paragraph& next = paragraphs[i + 1];
    out += p.row >= 0 && next.row == p.row && next.cell != p.cell ? u'\t' : u'\n';
  }
  return out;
}

ReadResult Read(std::string_view bytes, const Limits& limits) {
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  return Reader(bytes, limits).Parse();
}

void AppendText(std::string& out, std::u16string_view text, unsigned codePage) {
  for (char16_t c : text) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += char(c);
    } else if (c == u'\n') {
      out += "\\par\r\n";
    } else if (c == u'\r') {
    } else if (c == u'\t') {
      out += "\\tab ";
    } else if (c == kLineBreak) {
      out += "\\line ";
    } else if (c < 0x80) {
      out += char(c);
    } else {
      const std::string narrow = FromUtf16(std::u16string_view(&c, 1), codePage);
      if (narrow.size() == 1 && narrow != "?" && ToUtf16(narrow, codePage) == std::u16string(1, c)) {
        static const char kHex[] = "0123456789abcdef";
        const unsigned char b = static_cast<unsigned char>(narrow[0]);
        out += "\\'";
        out += kHex[b >> 4];
        out += kHex[b & 15];
      } else {
        out += "\\u" + std::to_string(int(std::int16_t(c))) + "?";
      }
    }
  }
}

std::string FromPlainText(std::u16string_view text, unsigned codePage) {
  std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\uc1 ";
  AppendText(out, text, codePage);
  out += "}";
  return out;
}

}  // namespace plat::rtf
