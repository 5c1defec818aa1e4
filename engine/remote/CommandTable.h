// The one vocabulary of execute commands and data requests: word, argument grammar,
// handler and reply form. The command pipe, the TCP server and in-process callers reach
// the commands through `CExternProg::ServerExecute` (over the pipe the client always gets
// "1", the others see the handler's result) and the requests through
// `CExternProg::ServerRequest`, which answer with a reply text or a block.
#pragma once
#include <span>
#include <string_view>

#include "engine/remote/CommandArgs.h"
#include "platform/memory/GlobalMem.h"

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
  // Requests only: the reply text (replySize bytes with the terminator) and the block
  // handed out with its length.
  char* reply = nullptr;
  int replySize = 0;
  plat::HGLOBAL* block = nullptr;
  int* blockLength = nullptr;
};

enum class CommandKind : unsigned char { kExecute, kRequest };

using CommandHandler = int (*)(CommandCall&);

struct CommandEntry {
  const char* word;
  const char* grammar;  // arguments as the vocabulary lists them
  CommandHandler handler;
  const char* reply;  // the result it gives
  CommandKind kind = CommandKind::kExecute;
  // Reads only the state of the session that asks (its print state and label data): a
  // session whose labels no other reaches is answered without the engine lock.
  bool ownStateOnly = false;
};

// In the order words are tried.
std::span<const CommandEntry> CommandVocabulary();
// The entry of that kind for a word compared without regard to case; null when none.
const CommandEntry* FindCommand(std::string_view word, CommandKind kind = CommandKind::kExecute);
