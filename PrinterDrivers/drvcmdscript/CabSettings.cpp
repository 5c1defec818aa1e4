#include "PrinterDrivers/drvcmdscript/CabSettings.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "PrinterDrivers/shared/FieldTexts.h"

namespace {

constexpr const char* kOptions[] = {"gm", "klh", "sb", "db", "nv", "v", "pe", "pet", "deb"};

std::string Lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A run of digits with an optional leading "-"; anything else gives 0.
int NumberOf(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  if (i == text.size() || text.size() > 10) return 0;
  for (std::size_t k = i; k < text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return 0;
  return int(std::strtol(std::string(text).c_str(), nullptr, 10));
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

struct OptionWordList {
  std::vector<std::string> texts;
  std::vector<const char*> words;
  OptionWordList() {
    for (const CabModelRow& m : CabModels()) texts.push_back(std::string("__") + m.name);
    for (const char* o : kOptions) texts.emplace_back(o);
    for (const std::string& t : texts) words.push_back(t.c_str());
    words.push_back("");
  }
};

}  // namespace

void ParseCabParams(std::string_view text, CabSettings& out) {
  out = CabSettings{};
  const std::vector<std::string> words = Words(text);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (const CabModelRow* m = CabModelByName(words[i])) {
      out.model = m;
      continue;
    }
    const std::string w = Lower(words[i]);
    // the number of an option word: the rest of the word, else the next word
    auto number = [&](std::size_t prefix) {
      if (w.size() > prefix) return NumberOf(std::string_view(w).substr(prefix));
      if (i + 1 < words.size()) return NumberOf(words[++i]);
      return 0;
    };
    if (w == "gm") out.singleImage = true;
    else if (w == "klh") out.keepHeight = true;
    else if (w == "sb") out.singleBuffer = true;
    else if (w == "db") out.singleBuffer = false;
    else if (w == "nv") out.optimize = false;
    else if (w == "v") out.optimize = true;
    else if (w == "pe") out.perforate = true;
    else if (w.starts_with("pet")) {
      out.perforate = true;
      out.perforation = number(3);
    } else if (w.starts_with("xb")) out.xAdjust = number(2);
    else if (w.starts_with("yb")) out.yAdjust = number(2);
    else if (w.starts_with("deb")) {
      out.thirdHead = true;
      out.thirdHeadValue = number(3);
    }
  }
}

const char* const* CabOptionWords() {
  static const OptionWordList list;
  return list.words.data();
}

std::string CabHostText(std::string_view text) { return text.empty() ? std::string("nv") : std::string(text); }

CabPageValues CabShowValues(std::string_view model, std::string_view hostText) {
  CabSettings s;
  ParseCabParams(std::string(model) + " " + CabHostText(hostText), s);
  const bool twoSided = s.Model().twoSided;
  CabPageValues v;
  v.optimize = s.optimize;
  v.singleImage = s.singleImage || twoSided;
  v.singleImageFixed = twoSided;
  v.perforate = s.perforate;
  v.keepHeight = s.keepHeight || twoSided;
  v.keepHeightFixed = twoSided;
  v.xAdjust = std::abs(s.xAdjust);
  v.xNegative = s.xAdjust < 0;
  v.yAdjust = std::abs(s.yAdjust);
  v.yNegative = s.yAdjust < 0;
  v.singleBuffer = s.singleBuffer;
  return v;
}

std::string CabComposeValues(const CabPageValues& v) {
  std::string text;
  AppendWordWithSpace(text, v.optimize ? "v" : "nv");
  if (v.singleImage) AppendWordWithSpace(text, "gm");
  if (v.perforate) AppendWordWithSpace(text, "pe");
  if (v.keepHeight) AppendWordWithSpace(text, "klh");
  if (v.xAdjust) AppendWordWithSpace(text, ("xb" + std::to_string(v.xNegative ? -v.xAdjust : v.xAdjust)).c_str());
  if (v.yAdjust) AppendWordWithSpace(text, ("yb" + std::to_string(v.yNegative ? -v.yAdjust : v.yAdjust)).c_str());
  if (v.singleBuffer) AppendWordWithSpace(text, "sb");
  return text;
}
