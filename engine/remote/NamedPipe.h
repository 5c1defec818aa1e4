// The pipe entry points the remote control interface and its clients call, by handle, over
// the platform's pipe classes. A handle is checked before any use: a forged or closed one
// is refused without being read (server calls answer 0 or null, client calls -1).
#pragma once
#include <cstdint>

#include "platform/memory/GlobalMem.h"

struct tagLOCALDATA;        // a server, check word 0x55AA55AA
struct tagLOCALCLIENTDATA;  // a client connection, check word 0xAA55AA55

using PipeUserValue = std::intptr_t;
// A command: its result is only traced, the client gets "1".
using PipeExecuteCallback = int (*)(PipeUserValue user, const char* text);
// A request: text into `reply` (its length in *replyLength, or ended by its zero byte), or
// a memory block (handed over: the transport frees it) of *memoryLength bytes.
using PipeRequestCallback = int (*)(PipeUserValue user, const char* text, char* reply, int* replyLength,
                                    plat::HGLOBAL* memory, int* memoryLength);
// event 0: a client connected; 1: one has gone.
using PipeClientCountCallback = int (*)(PipeUserValue user, int event);

class CNamedPipe {
 public:
  static constexpr std::uint32_t kServerCheck = 0x55AA55AA;
  static constexpr std::uint32_t kClientCheck = 0xAA55AA55;
  // The reply area a request callback writes into.
  static constexpr int kReplyArea = 0x1000000;
  // The largest answer a client takes into a memory block.
  static constexpr int kAnswerBlock = 0x1000100;

  virtual ~CNamedPipe() = default;

  static tagLOCALDATA* NamedPipe_OpenServer(const char* name, PipeExecuteCallback execute, PipeRequestCallback request,
                                            PipeClientCountCallback clientCount, PipeUserValue user);
  // 1 when stopped and freed; 0 for a bad handle.
  static int NamedPipe_CloseServer(tagLOCALDATA* server);

  static tagLOCALCLIENTDATA* NamedPipe_OpenClient(const char* name, int waitMilliseconds, PipeUserValue user);
  // 0, or -1 for a bad handle.
  static int NamedPipe_CloseClient(tagLOCALCLIENTDATA* client);
  // 0 when answered "1"; -3 another answer, -1 bad handle, -4 text over 498 bytes, -6 failed.
  static int NamedPipe_SendCommandToServer(tagLOCALCLIENTDATA* client, const char* text);
  // Without `memory`: the answer into the buffer (at most bufferSize bytes), its byte count.
  // With `memory`: a new block of exactly the answer's bytes for the caller to free.
  // -1 bad handle, -4 too long, -5 no memory, -6 nothing came back, -7 read failed.
  static int NamedPipe_RequestDataFromServer(tagLOCALCLIENTDATA* client, const char* text, char* buffer, int bufferSize,
                                             plat::HGLOBAL* memory);
};
