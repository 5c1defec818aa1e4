#include "PrinterDrivers/shared/ParameterWords.h"

#include <strings.h>

#include <algorithm>

#include "platform/text/Tokens.h"

namespace {

bool Same(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  return ignoreCase ? ::strncasecmp(a.data(), b.data(), a.size()) == 0 : a == b;
}

bool IsExactOnly(const std::string& word, const ParameterWordPolicy& p) {
  return std::any_of(p.exactOnly.begin(), p.exactOnly.end(),
                     [&](std::string_view w) { return Same(word, w, p.ignoreCase); });
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// A word up to a blank, "=" or the end, quotes taken as they stand.
const char* ReadPlainWord(std::string& word, const char* p) {
  p = SkipBlanks(p);
  const char* start = p;
  while (*p && *p != ' ' && *p != '=') ++p;
  word.assign(start, p);
  return p;
}

}  // namespace

int MatchParameterWord(KeywordTable keywords, const std::string& word, const ParameterWordPolicy& p,
                       std::string* argument) {
  const bool exactOnly = IsExactOnly(word, p);
  for (int i = 0; keywords && keywords[i] && *keywords[i]; ++i) {
    std::string_view entry = keywords[i];
    if (p.stripDoubleUnderscore && entry.starts_with("__")) entry.remove_prefix(2);
    if (entry.empty()) continue;
    if (Same(word, entry, p.ignoreCase)) {
      if (argument) *argument = word;
      return i;
    }
    if (p.leadingPartMatch && !exactOnly && word.size() > entry.size() &&
        Same(std::string_view(word).substr(0, entry.size()), entry, p.ignoreCase)) {
      if (argument) *argument = word.substr(entry.size());
      return i;
    }
  }
  if (argument) *argument = word;
  return -1;
}

void RunParameterWords(const char* text, KeywordTable keywords, const ParameterWordPolicy& p,
                       const ParameterWordHooks& hooks, PRNIO_SESSION* session) {
  if (hooks.start) hooks.start(session);
  const char* at = text ? text : "";
  std::string word, argument;
  for (;;) {
    at = SkipBlanks(at);
    while (hooks.syntax && *at && hooks.syntax(&at, session)) at = SkipBlanks(at);
    at = p.quotedWords ? ovn::GetTokenA(word, at) : ReadPlainWord(word, at);
    if (word.empty()) break;
    const int index = MatchParameterWord(keywords, word, p, &argument);
    if (hooks.word) hooks.word(index, argument, session);
  }
  if (hooks.end) hooks.end(session);
}
