// The command interpreter of the remote control interface as far as the host interfaces
// call it; the remote subsystem builds the class in full on this base.
#pragma once
#include "platform/memory/GlobalMem.h"

class CExternProg {
 public:
  virtual ~CExternProg() = default;
  // Executes one external-program command; 1 on success.
  virtual int ServerExecute(const char* command) = 0;
  // Answers one request as text in the reply buffer (at most `limit` bytes with the
  // terminator) or as a movable memory block; non-zero on success.
  virtual int ServerRequest(const char* request, char* reply, int limit, plat::HGLOBAL* memory, int* memoryLength,
                            int flags) = 0;
};
