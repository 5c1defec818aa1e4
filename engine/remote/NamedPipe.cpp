#include "engine/remote/NamedPipe.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/pipe/PipeClient.h"
#include "platform/pipe/PipeServer.h"

struct tagLOCALDATA {
  std::uint32_t check = CNamedPipe::kServerCheck;
  PipeUserValue user = 0;
  std::unique_ptr<plat::PipeServer> server;
};

struct tagLOCALCLIENTDATA {
  std::uint32_t check = CNamedPipe::kClientCheck;
  PipeUserValue user = 0;
  std::unique_ptr<plat::PipeClient> client;
};

namespace {

// Live handles: a handle is looked up here before it is read.
std::mutex g_lock;
std::set<const void*> g_namedPipeLive;

template <class T>
bool Live(const T* h, std::uint32_t check) {
  std::lock_guard lock(g_lock);
  return h && g_namedPipeLive.count(h) && h->check == check;
}

template <class T>
bool TakeLive(T* h, std::uint32_t check) {
  std::lock_guard lock(g_lock);
  if (!h || !g_namedPipeLive.count(h) || h->check != check) return false;
  g_namedPipeLive.erase(h);
  return true;
}

void Register(const void* h) {
  std::lock_guard lock(g_lock);
  g_namedPipeLive.insert(h);
}

}  // namespace

tagLOCALDATA* CNamedPipe::NamedPipe_OpenServer(const char* name, PipeExecuteCallback execute,
                                               PipeRequestCallback request, PipeClientCountCallback clientCount,
                                               PipeUserValue user) {
  if (!name) return nullptr;
  plat::PipeHandlers handlers;
  if (execute) handlers.execute = [execute, user](const char* text) { return execute(user, text); };
  if (request)
    handlers.request = [request, user](const char* text, plat::PipeReply& out) {
      std::unique_ptr<char[]> reply(new char[kReplyArea]);
      reply[0] = 0;
      int length = 0, memoryLength = 0;
      plat::HGLOBAL memory = nullptr;
      request(user, text, reply.get(), &length, &memory, &memoryLength);
      if (memory) {
        out.block = true;
        std::size_t n =
            std::min<std::size_t>(memoryLength < 0 ? 0 : std::size_t(memoryLength), plat::GlobalSize(memory));
        if (const void* p = plat::GlobalLock(memory)) {
          out.bytes.assign(static_cast<const char*>(p), n);
          plat::GlobalUnlock(memory);
        }
        plat::GlobalFree(memory);
        return;
      }
      reply[kReplyArea - 1] = 0;
      out.bytes.assign(reply.get(), std::strlen(reply.get()));
    };
  if (clientCount) handlers.clientCount = [clientCount, user](int event) { clientCount(user, event); };
  auto state = std::make_unique<tagLOCALDATA>();
  state->user = user;
  state->server = plat::PipeServer::Open(name, std::move(handlers));
  if (!state->server) return nullptr;
  Register(state.get());
  return state.release();
}

int CNamedPipe::NamedPipe_CloseServer(tagLOCALDATA* server) {
  if (!TakeLive(server, kServerCheck)) return 0;
  server->server->Close();
  delete server;
  return 1;
}

tagLOCALCLIENTDATA* CNamedPipe::NamedPipe_OpenClient(const char* name, int waitMilliseconds, PipeUserValue user) {
  if (!name) return nullptr;
  auto client = plat::PipeClient::Connect(name, std::chrono::milliseconds(waitMilliseconds < 0 ? 0 : waitMilliseconds));
  if (!client) return nullptr;
  auto state = std::make_unique<tagLOCALCLIENTDATA>();
  state->user = user;
  state->client = std::move(client);
  Register(state.get());
  return state.release();
}

int CNamedPipe::NamedPipe_CloseClient(tagLOCALCLIENTDATA* client) {
  if (!TakeLive(client, kClientCheck)) return -1;
  delete client;
  return 0;
}

int CNamedPipe::NamedPipe_SendCommandToServer(tagLOCALCLIENTDATA* client, const char* text) {
  if (!Live(client, kClientCheck)) return -1;
  return client->client->SendCommand(text ? text : "");
}

int CNamedPipe::NamedPipe_RequestDataFromServer(tagLOCALCLIENTDATA* client, const char* text, char* buffer,
                                                int bufferSize, plat::HGLOBAL* memory) {
  if (!Live(client, kClientCheck)) return -1;
  std::string answer;
  int got = client->client->Request(text ? text : "", answer);
  if (got < 0) {
    if (memory) *memory = nullptr;
    return got;
  }
  if (!memory) {
    if (!buffer || bufferSize <= 0) return 0;
    const int n = std::min(got, bufferSize);
    std::memcpy(buffer, answer.data(), std::size_t(n));
    return n;
  }
  *memory = nullptr;
  if (got > kAnswerBlock) return -7;
  plat::HGLOBAL block = plat::GlobalFromBytes(answer.data(), answer.size());
  if (!block) return -5;
  *memory = block;
  return got;
}
