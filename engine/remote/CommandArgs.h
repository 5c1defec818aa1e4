// Reading the arguments of a remote command: words (double-quoted with backslash escapes,
// else up to a blank or "="), signed decimal numbers, and the rest of the text. Outside
// input is never cut to fit: a word longer than its limit or a number outside its range
// is reported as such, and the command refuses it.
#pragma once
#include <cstdint>
#include <string>

class CommandArgs {
 public:
  explicit CommandArgs(const char* text) : p_(text ? text : "") {}

  enum class Got { kValue, kMissing, kNotNumber, kTooLong, kOutOfRange };

  // The next word, at most `limit` bytes after decoding.
  Got Word(std::string& out, std::size_t limit);
  // The next blank-separated item read as a number within [low, high]. A missing number
  // leaves the position; anything else is consumed.
  Got Number(std::int64_t& out, std::int64_t low, std::int64_t high);
  // Everything after the blanks that follow the position; at most `limit` bytes.
  Got Rest(std::string& out, std::size_t limit);
  bool AtEnd() const;
  const char* Position() const { return p_; }

 private:
  void SkipBlanks();
  const char* p_;
};

// The command word of a text and where its arguments begin (after the blanks that follow it).
struct CommandWord {
  std::string word;
  const char* arguments;
};
CommandWord SplitCommandWord(const char* text);
