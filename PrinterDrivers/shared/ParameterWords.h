// The printer parameter words of a driver (the model word and option words of its printer
// configuration, "mc1500 12d nd"): one reader and keyword matcher for every driver, each
// driver's quirks given as data in its policy rather than written again as code.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct PRNIO_SESSION;

struct ParameterWordPolicy {
  // An entry the word begins with matches too, the rest of the word being the argument
  // ("mc1500" reaches entry "mc" with "1500"). The first entry that matches wins.
  bool leadingPartMatch = true;
  // Entries written "__x" are looked up as "x".
  bool stripDoubleUnderscore = true;
  // Words that match only an entry equal to them, never by their leading part.
  std::vector<std::string_view> exactOnly = {"12d"};
  bool ignoreCase = true;
  // A double-quoted text is one word, its blanks kept and its escapes resolved.
  bool quotedWords = true;
};

// The hooks a driver gives the reader; each may be empty.
struct ParameterWordHooks {
  void (*start)(PRNIO_SESSION* session) = nullptr;  // clear every setting a word can set
  // May consume driver-specific text at *position (moving it on); non-zero when it did.
  int (*syntax)(const char** position, PRNIO_SESSION* session) = nullptr;
  // One word: its keyword index (-1 for none) and its argument (the whole word when it
  // matched whole or not at all, else the rest after the entry).
  void (*word)(int index, const std::string& argument, PRNIO_SESSION* session) = nullptr;
  void (*end)(PRNIO_SESSION* session) = nullptr;  // complete the settings after the last word
};

// The keyword table: an array of words ended by an empty word (or a null pointer).
using KeywordTable = const char* const*;

// The index of the first entry matching the word (-1 for none) and its argument.
int MatchParameterWord(KeywordTable keywords, const std::string& word, const ParameterWordPolicy& policy,
                       std::string* argument);
// Reads the text word by word: start, then per word the syntax hook (as long as it consumes)
// and the word hook; a word also ends at "=", and an empty word ends the text; then end.
void RunParameterWords(const char* text, KeywordTable keywords, const ParameterWordPolicy& policy,
                       const ParameterWordHooks& hooks, PRNIO_SESSION* session);
