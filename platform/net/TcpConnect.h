// A TCP connection to a host and port, made within a time limit: each address the name
// gives is tried in turn; Nagle's delay is off (commands are small and answered at once).
#pragma once
#include <chrono>
#include <string>

namespace plat {

// The connected socket (close-on-exec; non-blocking when asked), or -1.
int ConnectTcpWithin(const std::string& host, int port, std::chrono::milliseconds wait, bool nonBlocking = false);

}  // namespace plat
