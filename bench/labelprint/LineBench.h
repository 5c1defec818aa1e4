// A driver's labels on a line where the printer answers (a loopback TCP port, a serial port
// mapped to a pseudo-terminal) against writing the captured stream of the same labels to the
// same line, measured in the same rounds.
#pragma once
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "bench/common/Interleaved.h"

namespace linebench {

inline bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

inline void SendTcp(int port, const std::string& bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(std::uint16_t(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // as a driver's port ends a job: the end of the stream sent, and what the printer answers
  // read until it closes (a close with its answers unread would reset the connection and
  // drop what was still on the way)
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 && WriteAll(fd, bytes)) {
    ::shutdown(fd, SHUT_WR);
    char answer[512];
    while (::read(fd, answer, sizeof answer) > 0) {
    }
  }
  ::close(fd);
}

inline void SendTerminal(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  WriteAll(fd, bytes);
  ::tcdrain(fd);
  ::close(fd);
}

struct Line {
  const char* bench;   // the program's name, leading its lines
  const char* driver;  // and the printer, as the lines name them ("DrvCoder on a TT64")
  const char* name;    // the line ("ip:", "a serial port")
  std::function<std::string()> received;              // every byte the printer took so far
  std::function<void(const std::string&)> send;        // the reference: bytes written to the line
};

// One label through the driver against its captured stream; false when the stream lacks its
// mark or the line lost bytes.
inline bool Measure(const Line& line, const char* label, const char* mark, int calls, int rounds,
                    const std::function<void()>& print) {
  const std::size_t before = line.received().size();
  print();
  const std::string stream = line.received().substr(before);
  if (stream.find(mark) == std::string::npos) {
    std::fprintf(stderr, "%s: the %s label over %s lacks \"%s\"\n", line.bench, label, line.name, mark);
    return false;
  }
  const benchutil::Interleaved m = benchutil::MeasureInterleaved([&] { line.send(stream); }, print, calls, rounds);
  // every label of the rounds arrived, the driver's and the reference's alike
  const std::size_t expected = before + stream.size() * (1 + 2 * std::size_t(calls) * std::size_t(rounds));
  // the terminal's far side may still be reading
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (line.received().size() < expected && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // a printer that answers may be asked once more in one label than in another, so more may
  // come; fewer is a line that lost bytes
  if (line.received().size() < expected) {
    std::fprintf(stderr, "%s: over %s %zu bytes arrived, %zu were sent\n", line.bench, line.name,
                 line.received().size(), expected);
    return false;
  }
  std::printf("%s: %.0f labels/s through the driver host and %s over %s (%s, %zu bytes a label), %.2fx the time of "
              "writing the captured stream (%.0f labels/s)\n",
              line.bench, 1e9 / m.bNanos, line.driver, line.name, label, stream.size(), m.ratio, 1e9 / m.aNanos);
  return true;
}

}  // namespace linebench
