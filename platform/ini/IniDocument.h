// An ini file held as its lines, so that a write changes only the lines it must.
// Internal to the profile functions.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

// Parse splits the text into lines_ without their line ends, and each query reads through those
// lines again, so comments, blank lines and text that is no key survive a write, and an edit has
// no index to keep in step. The views given out by Sections, Entries and Value point into lines_:
// copy them before changing the document, and do not let them outlive it.
template <class C>
class IniDocument {
 public:
  using String = std::basic_string<C>;
  using View = std::basic_string_view<C>;

  struct Entry {
    View key;
    View value;
  };

  IniDocument() = default;
  explicit IniDocument(View text) { Parse(text); }

  // Each line gets eol_, even a last one that had no line end, and mixed line ends come out as the
  // first kind met in the text.
  String Serialize() const {
    String out;
    for (const auto& l : lines_) {
      out += l;
      out += eol_;
    }
    return out;
  }

  // A header that occurs twice is listed twice, though lookups by name reach only the first of
  // them.
  std::vector<View> Sections() const {
    std::vector<View> out;
    for (const auto& l : lines_)
      if (auto n = SectionName(l)) out.push_back(*n);
    return out;
  }

  // Key lines of the first section with that name, in file order.
  std::vector<Entry> Entries(View section) const {
    std::vector<Entry> out;
    auto [b, e] = Range(section);
    for (std::size_t i = b; i < e; ++i)
      if (auto en = KeyLine(lines_[i])) out.push_back(*en);
    return out;
  }

  bool HasSection(View section) const { return Range(section).first != npos; }

  // Section and key names are compared without surrounding blanks, as they are read back.
  std::optional<View> Value(View section, View key) const {
    key = Trim(key);
    auto [b, e] = Range(section);
    for (std::size_t i = b; i < e; ++i)
      if (auto en = KeyLine(lines_[i]); en && EqualNoCase(en->key, key)) return en->value;
    return std::nullopt;
  }

  // A key already present keeps its place. A new one goes after the last line that is not blank,
  // so the gap before the next header stays: with "[a]", "x=1", "", "[b]" the range is 1 to 3,
  // last ends as 1 and the line goes in at index 2.
  void Set(View section, View key, View value) {
    key = Trim(key);
    String line = String(key) + C('=') + String(value);
    auto [b, e] = Range(section);
    if (b == npos) {
      if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
      lines_.push_back(C('[') + String(Trim(section)) + C(']'));
      lines_.push_back(line);
      return;
    }
    std::size_t last = b - 1;  // the header
    for (std::size_t i = b; i < e; ++i) {
      if (auto en = KeyLine(lines_[i]); en && EqualNoCase(en->key, key)) {
        lines_[i] = line;
        return;
      }
      if (!Trim(lines_[i]).empty()) last = i;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), line);
  }

  // Removes the first matching line only; a later duplicate of the key is then the one Value
  // finds.
  bool DeleteKey(View section, View key) {
    key = Trim(key);
    auto [b, e] = Range(section);
    for (std::size_t i = b; i < e; ++i)
      if (auto en = KeyLine(lines_[i]); en && EqualNoCase(en->key, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }

  bool DeleteSection(View section) {
    auto [b, e] = Range(section);
    if (b == npos) return false;
    // The range starts at the first body line, so b - 1 takes the header out as well.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(b - 1), lines_.begin() + static_cast<std::ptrdiff_t>(e));
    return true;
  }

  // Replaces the section's body (creating it at the end when missing).
  void ReplaceSection(View section, const std::vector<String>& body) {
    auto [b, e] = Range(section);
    if (b == npos) {
      if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
      lines_.push_back(C('[') + String(Trim(section)) + C(']'));
      lines_.insert(lines_.end(), body.begin(), body.end());
      return;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(b), lines_.begin() + static_cast<std::ptrdiff_t>(e));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(b), body.begin(), body.end());
  }

  static View Trim(View s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
  }

  static bool EqualNoCase(View a, View b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static bool IsBlank(C c) { return c == C(' ') || c == C('\t'); }

  static unsigned Fold(C c) {
    // Going through the unsigned type keeps a negative char from turning into a huge number by
    // sign extension.
    unsigned u = static_cast<std::make_unsigned_t<C>>(c);
    if (u >= 'A' && u <= 'Z') return u + 32;
    // Latin-1 capitals (wide texts only; 8-bit bytes depend on the code page)
    if constexpr (sizeof(C) > 1)
      if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return u + 32;
    return u;
  }

  void Parse(View text) {
    std::size_t i = 0;
    bool eolSeen = false;
    while (i < text.size()) {
      std::size_t j = i;
      while (j < text.size() && text[j] != C('\r') && text[j] != C('\n')) ++j;
      lines_.emplace_back(text.substr(i, j - i));
      if (j < text.size()) {
        // CR LF is one line end of two characters; a lone CR or LF is one of its own.
        std::size_t k = j + ((text[j] == C('\r') && j + 1 < text.size() && text[j + 1] == C('\n')) ? 2 : 1);
        if (!eolSeen) {
          eol_ = String(text.substr(j, k - j));
          eolSeen = true;
        }
        j = k;
      }
      i = j;
    }
  }

  // Text after the "]" is ignored, and without a "]" the rest of the line is the name: "[ a ] x"
  // and "[a" both give "a".
  static std::optional<View> SectionName(View line) {
    View t = Trim(line);
    if (t.empty() || t.front() != C('[')) return std::nullopt;
    t.remove_prefix(1);
    std::size_t close = t.find(C(']'));
    if (close != View::npos) t = t.substr(0, close);
    return Trim(t);
  }

  // The first "=" divides the line, so a value may hold more of them: "a = b=c" gives key "a" and
  // value "b=c".
  static std::optional<Entry> KeyLine(View line) {
    View t = Trim(line);
    if (t.empty() || t.front() == C(';') || t.front() == C('[')) return std::nullopt;
    std::size_t eq = t.find(C('='));
    if (eq == View::npos) return std::nullopt;
    return Entry{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
  }

  // Lines of the first section with the name: [first body line, end).
  std::pair<std::size_t, std::size_t> Range(View section) const {
    section = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      auto n = SectionName(lines_[i]);
      if (!n || !EqualNoCase(*n, section)) continue;
      std::size_t e = i + 1;
      while (e < lines_.size() && !SectionName(lines_[e])) ++e;
      return {i + 1, e};
    }
    // Equal ends make a loop from b to e run zero times; code that uses b - 1 or inserts at b must
    // test for npos first.
    return {npos, npos};
  }

  std::vector<String> lines_;
  // Stays CR LF when the text holds no line end, as in a new file.
  String eol_ = String{C('\r'), C('\n')};
};

}  // namespace plat::detail
