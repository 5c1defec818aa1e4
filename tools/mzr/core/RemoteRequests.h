// Requests another program sends the tool over TCP: "!P1 <folder>" to "!P3" set the
// customer folders, "!F1 <name>" opens a command file in a new command editor, "!F2 <name>"
// a customer list in the customer window. The server listens on this machine only unless
// a setting names another address, and every folder and file a request names must lie in
// the allowed folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mzr {

struct RemoteRequest {
  enum class Kind { SetFolder, OpenCommandFile, OpenCustomerList } kind;
  int folder = 0;      // 1 to 3 for SetFolder
  std::string text;    // from the fifth character on
};
// None for a text that is no request.
std::optional<RemoteRequest> ParseRemoteRequest(const std::string& text);

// The folder or file a request names, inside `allowed` (a name is taken from `base`, a
// folder of the allowed one); none when it lies outside or holds "..".
std::optional<std::filesystem::path> RequestedPath(const std::filesystem::path& allowed,
                                                   const std::filesystem::path& base, const std::string& name);

class RemoteServer {
 public:
  // Null when the address cannot be bound.
  static std::unique_ptr<RemoteServer> Listen(const std::string& address, int port);
  ~RemoteServer();
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;
  int Socket() const { return listener_; }
  int Port() const { return port_; }
  // Takes waiting connections and the requests their clients sent (without waiting), one
  // a line.
  std::vector<std::string> TakeRequests();

 private:
  RemoteServer(int fd, int port) : listener_(fd), port_(port) {}
  int listener_;
  int port_;
  std::vector<int> clients_;
};

inline constexpr int kRemotePort = 1024;

}  // namespace mzr
