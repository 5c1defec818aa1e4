// The wire form of our pipes: a Unix-domain stream socket in the per-user runtime folder,
// named by the pipe name, carrying one message per frame: a 4-byte little-endian length,
// then that many bytes. Server and client share these helpers and nothing else.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The largest message either side accepts (the receive buffer of the original transport).
constexpr std::size_t kPipeMessageLimit = 0x1000000;

// The socket file of a pipe name in the runtime folder. Accepted: a plain name of letters,
// digits, '_', '-' and '.' (not starting with '.'), or a local pipe path "\\.\pipe\<name>".
// A path naming another machine or holding separators is refused (nothing), so an outside
// name can never point at a socket elsewhere.
std::optional<std::filesystem::path> PipeSocketPath(std::string_view name);

enum class FrameResult { kOk, kClosed, kError, kTooLong };

// Writes one frame; false when the peer is gone or the write failed.
bool WritePipeFrame(int fd, const void* data, std::size_t size);
// Reads one whole frame into `out`; kTooLong (nothing read beyond the length) when it
// announces more than `limit` bytes.
FrameResult ReadPipeFrame(int fd, std::string& out, std::size_t limit = kPipeMessageLimit);

// The user id of the process at the other end of a connected socket; nothing when unknown.
std::optional<unsigned> PipePeerUid(int fd);

}  // namespace plat
