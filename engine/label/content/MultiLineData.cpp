// The multi-line data source of a label: database values and text files made into the text
// of a multi-line field. Its UTF-8 conversion is used by the single-line text fields too.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/file/Paths.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelMembers.h"
#include "platform/WinMath.h"
#include "platform/file/FileIO.h"
#include "platform/file/PathInside.h"
#include "platform/text/Codepage.h"

namespace {

constexpr char16_t kEnd = 0xFFFF;
constexpr std::size_t kOutputChars = 32768;
// A text file larger than this is not a label text; reading it whole would only cost memory.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
// How far a tag is looked for past the push-back store.
constexpr std::size_t kTagLookahead = 4096;

bool IsBreakAfter(char16_t c) { return c == u'!' || c == u',' || c == u'.' || c == u':' || c == u';'; }

// The system's test whether bytes are UTF-16: a little-endian byte-order mark, or an even
// count whose high bytes are mostly zero while no low byte is.
bool LooksLikeUtf16(const std::string& bytes) {
  if (bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xFE) return true;
  if (bytes.size() < 2 || bytes.size() % 2) return false;
  std::size_t zeroHigh = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == 0) return false;
    if (bytes[i + 1] == 0) ++zeroHigh;
  }
  return zeroHigh * 2 > bytes.size() / 2;
}

std::u16string WidenUtf16(const std::string& bytes) {
  std::size_t start = 0;
  if (bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xFE) start = 2;
  std::u16string text;
  // an odd last byte is half a character and is left out
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2)
    text.push_back(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
  return text.substr(0, text.find(u'\0'));
}

}  // namespace

plat::HGLOBAL CMultiLineData::ConvertDataFromUTF_8ToUnicode(const char* text, int /*unused*/) {
  if (!text || !*text) return nullptr;
  const std::u16string wide = plat::Utf8ToUtf16(std::string_view(text));
  if (wide.empty()) return nullptr;
  return plat::GlobalFromText(wide);
}

// --- Tags ---

int CMultiLineData::CheckIfStringStartsWithThisTag(const char16_t* text, const char16_t* tag) {
  if (!text || !tag) return 0;
  const std::u16string_view t(tag);
  for (std::size_t i = 0; i < t.size(); ++i)
    if (text[i] != t[i]) return 0;
  return int(t.size());
}

int CMultiLineData::CheckIfStringStartsWithFontTag(const char16_t* text) {
  for (const char16_t* tag : {u"<b>", u"</b>", u"<i>", u"</i>", u"<u>", u"</u>", u"<h", u"</h>"})
    if (const int n = CheckIfStringStartsWithThisTag(text, tag)) return n;
  return 0;
}

int CMultiLineData::DecodeFontSizeTag(const char16_t* text, int* height) {
  if (!CheckIfStringStartsWithThisTag(text, u"<h")) return 0;
  int value = 0, i = 2;
  for (;; ++i) {
    const char16_t c = text[i];
    if (c == 0) break;  // digits running to the end count without their ">"
    if (c == u'>') {
      ++i;
      break;
    }
    if (c < u'0' || c > u'9') return 0;
    value = std::min(value * 10 + (c - u'0'), 100000);
  }
  if (i == 2 || value == 0) return 0;
  if (height) *height = plat::MulDiv(value, 254, 72);
  return i;
}

// --- Reading ---

void CMultiLineData::PushBack(char16_t c) {
  if (pushCount_ < kPushBackChars) pushStore_[pushCount_++] = c;
}

char16_t CMultiLineData::Peek(const char16_t* position, std::size_t index) const {
  if (index < pushCount_) return pushStore_[pushCount_ - 1 - index];
  index -= pushCount_;
  for (std::size_t i = 0; i < index; ++i)
    if (!position[i]) return kEnd;
  return position[index] ? position[index] : kEnd;
}

char16_t CMultiLineData::sGetNextFileChar(const char16_t** position) {
  if (pushCount_) return pushStore_[--pushCount_];
  if (!position || !*position || !**position) return kEnd;
  return *(*position)++;
}

std::u16string CMultiLineData::Lookahead(const char16_t* position) const {
  std::u16string ahead;
  for (std::uint32_t i = pushCount_; i > 0; --i) ahead.push_back(pushStore_[i - 1]);
  for (std::size_t i = 0; i < kTagLookahead && position[i]; ++i) ahead.push_back(position[i]);
  return ahead;
}

int CMultiLineData::sgetLine(const char16_t** position, std::u16string& line, int lineLimit, int ignoreFormat) {
  line.clear();
  if (!position || !*position) return 0;
  const std::size_t limit = std::size_t(std::clamp(lineLimit, 1, kMaxLineChars));
  std::size_t counted = 0;
  bool sinceBreak = false;  // characters since the last break (ignore format)
  // The length of a tag at the reading position, 0 when none.
  auto tagAhead = [&]() -> int {
    if (Peek(*position, 0) != u'<') return 0;
    const std::u16string ahead = Lookahead(*position);
    if (const int n = DecodeFontSizeTag(ahead.c_str(), nullptr)) return n;
    return CheckIfStringStartsWithFontTag(ahead.c_str());
  };
  for (;;) {
    if (const int tag = tagAhead()) {
      for (int i = 0; i < tag; ++i) line.push_back(sGetNextFileChar(position));
      continue;
    }
    const char16_t c = sGetNextFileChar(position);
    if (c == kEnd) return line.empty() ? 0 : 1;
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && Peek(*position, 0) == u'\n') sGetNextFileChar(position);
      if (!ignoreFormat) return 1;
      if (sinceBreak) {
        // the source's line breaks become spaces
        line.push_back(u' ');
        sinceBreak = false;
        continue;
      }
      if (!line.empty()) {
        // an empty line ends the re-flowed one and is read by the next call
        PushBack(u'\n');
        PushBack(u'\r');
      }
      return 1;
    }
    if (counted == limit) {
      // The line is full: break it at its last space or after its last punctuation, else
      // cut it at the limit; what follows the break starts the next line.
      PushBack(c);
      std::size_t keep = 0, resume = 0;
      bool found = false;
      for (std::size_t i = line.size(); i > 0 && !found; --i) {
        const char16_t back = line[i - 1];
        if (back == u' ') {
          keep = i - 1;  // the space goes
          resume = i;
          found = true;
        } else if (IsBreakAfter(back)) {
          keep = resume = i;
          found = true;
        }
      }
      if (!found) return 1;
      for (std::size_t i = line.size(); i > resume; --i) PushBack(line[i - 1]);
      line.resize(keep);
      return 1;
    }
    line.push_back(c);
    ++counted;
    sinceBreak = true;
  }
}

// --- Formatting ---

plat::HGLOBAL CMultiLineData::FormatMultiText(const char16_t* text, int paragraphsToSkip, int paragraphsToInclude,
                                              int limitLineChars, int ignoreFormat, int maxLineChars) {
  loadedLength_ = 0;
  pushCount_ = 0;
  if (!text) text = u"";
  // a maximum past the line buffer is taken as the buffer's
  const int limit = limitLineChars ? std::clamp(maxLineChars, 1, kMaxLineChars) : kMaxLineChars;

  // First walk: the lines the text will have, for the size of the output.
  std::size_t lines = 1, run = 0, length = 0;
  for (const char16_t* p = text; *p; ++p, ++length) {
    const int height = DecodeFontSizeTag(p, nullptr);
    if (const int tag = height ? height : CheckIfStringStartsWithFontTag(p)) {
      p += tag - 1;
      length += std::size_t(tag) - 1;
      continue;
    }
    if (*p == u'\n') {
      ++lines;
      run = 0;
    } else if (*p != u'\r') {
      // Lines wrap at 250 without a limit as well, and must then be counted too, or a
      // single long line would come out wrapped without its line breaks.
      if (run == std::size_t(limit)) {
        ++lines;
        run = 0;
      }
      ++run;
    }
  }
  const std::size_t capacity = std::min(length + 4 * lines, kOutputChars);
  std::u16string out;
  out.reserve(capacity + 1);

  const char16_t* position = text;
  std::u16string line;
  if (paragraphsToSkip > 0) {
    int paragraphs = 0;
    bool inText = false;
    for (;;) {
      if (!sgetLine(&position, line, limit, 0)) {
        loadedLength_ = 0;
        return plat::GlobalFromText(u"");
      }
      if (line.empty()) {
        if (inText) ++paragraphs;
        inText = false;
        continue;
      }
      if (paragraphs >= paragraphsToSkip) {
        // read again as a line of its own: with a space in place of its end it ran into the
        // next line and the break after it was lost
        line.push_back(u'\n');
        for (std::size_t i = line.size(); i > 0; --i) PushBack(line[i - 1]);
        break;
      }
      inText = true;
    }
  }

  int paragraphs = 0;
  bool previousEmpty = false;
  while (sgetLine(&position, line, limit, ignoreFormat)) {
    if (line.empty()) {
      if (!previousEmpty) ++paragraphs;
      previousEmpty = true;
      if (paragraphsToInclude && paragraphs >= paragraphsToInclude) break;
      line = u" ";  // keeps its place in the layout
    } else {
      previousEmpty = false;
    }
    if (lines > 1) line += u"\r\n";
    if (out.size() + line.size() > capacity) break;
    out += line;
  }
  loadedLength_ = out.empty() ? 0 : std::uint32_t(out.size() + 1);
  return plat::GlobalFromText(out);
}

plat::HGLOBAL CMultiLineData::FillMemFromDBfieldOrDBfile(int flags, const char16_t* value, int paragraphsToSkip,
                                                         int paragraphsToInclude, int limitLineChars,
                                                         int ignoreFormat, int maxLineChars, int utf8) {
  loadedLength_ = 0;
  if (flags & 0x10)
    return FormatMultiText(value, paragraphsToSkip, paragraphsToInclude, limitLineChars, ignoreFormat,
                           maxLineChars);
  std::u16string name(value ? value : u"");
  if (name.empty()) return nullptr;
  const bool noExtension = ovn::FindExtensionDot(ovn::GetFileNamePart(name)) < 0;
  ovn::AddDefaultExtension(name, u"TXT");
  // The name comes from a database value, a client or a label: a file of the main data
  // folder, never a whole path and never outside it through ".." or a link.
  if (!label_ || !label_->GetWorkspace()) return nullptr;
  const std::vector<std::filesystem::path> folders{plat::PathFromWide(label_->GetWorkspace()->MainDataDir())};
  std::optional<std::filesystem::path> found = plat::ResolveInsideAny(folders, plat::Utf16ToUtf8(name), false);
  std::error_code error;
  // file names are case-sensitive here: an added extension is looked for in lower case too
  if (found && noExtension && !std::filesystem::exists(*found, error)) {
    std::u16string lower = name.substr(0, name.size() - 3) + u"txt";
    found = plat::ResolveInsideAny(folders, plat::Utf16ToUtf8(lower), false);
  }
  if (!found) return nullptr;
  const std::filesystem::path& path = *found;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxFileBytes)
    return nullptr;
  const std::optional<std::string> bytes = plat::ReadFileBytes(path);
  if (!bytes) return nullptr;
  // an 8-bit text ends at its first zero byte, as the zero put after the file would end it
  const std::string content = LooksLikeUtf16(*bytes) ? *bytes : bytes->substr(0, bytes->find('\0'));
  std::u16string text;
  if (LooksLikeUtf16(content)) {
    text = WidenUtf16(content);
  } else {
    if (utf8) {
      std::string_view body(content);
      if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
      if (plat::IsValidUtf8(body)) text = plat::Utf8ToUtf16(body);
    }
    if (text.empty()) text = plat::AnsiToUtf16(content);
  }
  return FormatMultiText(text.c_str(), paragraphsToSkip, paragraphsToInclude, limitLineChars, ignoreFormat,
                         maxLineChars);
}
