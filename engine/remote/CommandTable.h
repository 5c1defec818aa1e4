// The one vocabulary of execute commands: word, argument grammar, handler and reply form.
// The command pipe, the TCP server and in-process callers all reach it through
// `CExternProg::ServerExecute`; over the pipe the client always gets "1", the others see
// the handler's result.
#pragma once
#include <span>
#include <string_view>

#include "engine/remote/CommandArgs.h"

class CExternProg;
class CLabel;
struct tagLABEL_DATA;

// Longest command word; a longer one matches nothing.
constexpr std::size_t kMaxCommandWord = 266;

struct CommandCall {
  CExternProg& ep;
  CLabel* label;        // the active label, or null
  tagLABEL_DATA& data;  // its data block, or the interface's own
  CommandArgs args;
};

using CommandHandler = int (*)(CommandCall&);

struct CommandEntry {
  const char* word;
  const char* grammar;  // arguments as the vocabulary lists them
  CommandHandler handler;
  const char* reply;  // the result it gives
};

// In the order words are tried.
std::span<const CommandEntry> CommandVocabulary();
// The entry for a word compared without regard to case; null when none.
const CommandEntry* FindCommand(std::string_view word);
