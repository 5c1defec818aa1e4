// The remote command interpreter as the host interfaces call it. The remote floor's
// interpreter implements it; host words that carry an interpreter carry this pointer.
#pragma once
#include "platform/memory/GlobalMem.h"

class ILabel;

class ICommandInterpreter {
 public:
  virtual ~ICommandInterpreter() = default;
  // Executes one external-program command; 1 on success.
  virtual int ServerExecute(const char* command) = 0;
  // Answers one request as text in the reply buffer (at most `limit` bytes with the
  // terminator) or as a movable memory block; non-zero on success.
  virtual int ServerRequest(const char* request, char* reply, int limit, plat::HGLOBAL* memory, int* memoryLength,
                            int flags) = 0;
  // The interpreter's current label becomes none: after a label was drawn (null) and when a
  // label is destroyed (that label, which the interpreter then forgets wherever it keeps it).
  virtual void ReleaseLabel(ILabel* /*deleted*/) {}
};
