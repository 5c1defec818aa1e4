// Font tags of multi-line text and the cutting of a text into lines.
#include <algorithm>
#include <array>

#include "engine/fields/MultiLineLayout.h"
#include "platform/WinMath.h"

namespace mlayout {

namespace {

struct SimpleTag {
  std::u16string_view open, close;
  char16_t mark;
};
// In the order the tags are converted.
constexpr std::array<SimpleTag, 3> kSimpleTags{{
    {u"<b>", u"</b>", kMarkBold},
    {u"<i>", u"</i>", kMarkItalic},
    {u"<u>", u"</u>", kMarkUnderline},
}};
constexpr std::u16string_view kHeightOpen = u"<h", kHeightClose = u"</h>";

// A height tag "<hN>" at `at`: its length and N in points; 0 when the text there is not one
// (no digits, a non-digit before ">", no ">", or the value 0).
std::size_t HeightTagAt(std::u16string_view text, std::size_t at, int* points) {
  if (text.substr(at, kHeightOpen.size()) != kHeightOpen) return 0;
  std::size_t i = at + kHeightOpen.size();
  long value = 0;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    // a height beyond any font only has to stay non-zero and finite
    value = std::min<long>(value * 10 + (text[i] - u'0'), 0xFFFF);
    ++i;
  }
  if (i == digits || i >= text.size() || text[i] != u'>' || value == 0) return 0;
  *points = int(value);
  return i + 1 - at;
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view what, std::u16string_view with) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(what, from)) != std::u16string_view::npos; from = at + what.size()) {
    out.append(text.substr(from, at - from));
    out.append(with);
  }
  out.append(text.substr(from));
  return out;
}

// Every valid height tag replaced by `replace(points)`.
template <class F>
std::u16string ReplaceHeightTags(std::u16string_view text, F replace) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    int points = 0;
    if (const std::size_t length = HeightTagAt(text, i, &points)) {
      out += replace(points);
      i += length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::u16string MakeInternalFontTags(std::u16string_view text) {
  std::u16string out(text);
  for (const SimpleTag& tag : kSimpleTags) {
    const std::u16string mark(1, tag.mark);
    out = ReplaceAll(ReplaceAll(out, tag.open, mark), tag.close, mark);
  }
  out = ReplaceHeightTags(out, [](int points) {
    // The height rides in one character; a zero character would end the text.
    const int tenths = std::clamp(plat::MulDiv(points, 254, 72), 1, 0xFFFF);
    return std::u16string{kMarkHeight, char16_t(tenths)};
  });
  return ReplaceAll(out, kHeightClose, std::u16string(1, kMarkHeight));
}

std::u16string RemoveFontTagsFromText(std::u16string_view text) {
  std::u16string out(text);
  for (const SimpleTag& tag : kSimpleTags) out = ReplaceAll(ReplaceAll(out, tag.open, u""), tag.close, u"");
  out = ReplaceHeightTags(out, [](int) { return std::u16string(); });
  return ReplaceAll(out, kHeightClose, u"");
}

bool TagFoundInString(std::u16string_view text, char16_t mark) { return text.find(mark) != std::u16string_view::npos; }

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::u16string line;
    for (; i < text.size() && text[i] != u'\r'; ++i)
      if (text[i] != u'\n') line += text[i];
    lines.push_back(std::move(line));
    while (i < text.size() && (text[i] == u'\r' || text[i] == u'\n')) ++i;
  }
  return lines;
}

RunState MultiLineSettings::StartState() const {
  RunState state;
  state.bold = (style & 0x1002) == 0x1002;
  state.italic = (style & 0x1004) == 0x1004;
  state.underline = (style & 0x1008) == 0x1008;
  return state;
}

}  // namespace mlayout
