// The server side of a command pipe: one listening socket per pipe name, one thread that
// accepts, one thread per client (at most 100). Every message's first byte selects its
// kind: '0' execute (answered "1" and a zero byte whatever the handler returns), '1' data
// request (answered with the handler's bytes), '2' disconnect; any other byte is ignored.
// Only processes of this user are served.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace plat {

// The answer to a data request: text (sent up to and with its zero byte) or the raw bytes
// of a memory block (sent as they are; an empty block goes out as one zero byte so that
// the client's read always returns).
struct PipeReply {
  std::string bytes;
  bool block = false;
};

struct PipeHandlers {
  std::function<int(const char* text)> execute;
  std::function<void(const char* text, PipeReply& reply)> request;
  // 0 when a client has connected, 1 when one has gone; called on the server's threads.
  std::function<void(int event)> clientCount;
};

class PipeServer {
 public:
  static constexpr int kMaxClients = 100;

  // Null when the name is refused or the socket cannot be made. An older socket file of
  // the same name that no server answers on is replaced; a live one is not.
  static std::unique_ptr<PipeServer> Open(std::string_view name, PipeHandlers handlers);
  ~PipeServer();
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;

  // Ends every connection, reports event 1 for each client still connected and joins
  // every thread; true once all has stopped (also when closed before).
  bool Close();
  int ClientCount() const;
  const std::filesystem::path& SocketPath() const;

  struct State;

 private:
  explicit PipeServer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace plat
