// The coder driver on the lines that reach a coder: a network address ("ip:") and a COM port
// mapped to a pseudo-terminal where the coder acknowledges at once. A TT64 with message
// headers prints the ten-field label and a full-width picture label of its own size; the
// reference, measured in the same rounds, writes the stream those labels make, already
// captured, to the same port.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <chrono>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/common/BenchFolder.h"
#include "bench/common/Interleaved.h"
#include "bench/labelprint/DriverBenchJob.h"
#include "bench/labelprint/LineBench.h"
#include "platform/serial/PortTable.h"
#include "testsupport/coder/CoderLinePeer.h"

namespace {

// A TT64's print width and the rows its picture record holds, in dots.
constexpr int kCoderPictureWidth = 512, kCoderPictureRows = 999;
constexpr const char* kBench = "CoderLineBench";
constexpr const char* kCoder = "DrvCoder on a TT64";
const driverbench::DriverRow kTt64{"DrvCoder", OVN_BIN_DIR, u"TT64 H ND", "\x1bT", "\x1b" "B", "\x1bG"};

// A network address that takes every connection and reads it to its end, one after another.
class TcpSink {
 public:
  TcpSink() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::listen(listener_, 64);
    socklen_t size = sizeof at;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TcpSink() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  int Port() const { return port_; }
  std::string PortName() const { return "IP:127.0.0.1:" + std::to_string(port_); }
  // Every byte of the connections that ended, once `connections` ended.
  std::string Received(int connections) {
    for (;;) {
      {
        std::lock_guard lock(m_);
        if (ended_ >= connections) return received_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  void Run() {
    while (!stop_) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string bytes;
      char buffer[65536];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
      ::close(fd);
      std::lock_guard lock(m_);
      received_ += bytes;
      ++ended_;
    }
  }
  int listener_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::string received_;
  int ended_ = 0;
  std::thread thread_;
};

bool Lines(HBITMAP picture, const std::filesystem::path& dir) {
  bool ok = true;
  {
    TcpSink coder;
    driverbench::DriverJob job(kTt64, coder.PortName());
    int jobs = 0;
    // a job's bytes are whole once its connection ended
    const linebench::Line line{kBench, kCoder, "ip:", [&] { return coder.Received(jobs); },
                               [&](const std::string& bytes) {
                                 linebench::SendTcp(coder.Port(), bytes);
                                 ++jobs;
                               }};
    ok &= linebench::Measure(line, "10 fields", kTt64.textMark, 200, 9, [&] { job.TenFields(), ++jobs; });
    ok &= linebench::Measure(line, "picture", kTt64.pictureMark, 10, 9, [&] { job.Picture(picture), ++jobs; });
  }
  {
    testsupport::CoderLinePeer coder;
    std::ofstream(dir / "OvnPorts.ini") << "[devices]\nCOM1=" << coder.TerminalPath() << "\n[ports]\nCOM1:=9600,n,8,1\n";
    plat::serial::SetPortTableFile(dir / "OvnPorts.ini");
    driverbench::DriverJob job(kTt64, "COM1");
    const linebench::Line line{kBench, kCoder, "a serial port", [&] { return coder.Received(); },
                               [&](const std::string& bytes) { linebench::SendTerminal(coder.TerminalPath(), bytes); }};
    ok &= linebench::Measure(line, "10 fields", kTt64.textMark, 20, 5, [&] { job.TenFields(); });
    // a picture goes to the serial line a byte at a time (without the fast-bitmap word)
    ok &= linebench::Measure(line, "picture", kTt64.pictureMark, 1, 3, [&] { job.Picture(picture); });
    plat::serial::SetPortTableFile({});
  }
  return ok;
}

}  // namespace

int main() {
  const std::filesystem::path dir = benchutil::BenchFolder() / "orvane-coder-line-bench";
  std::filesystem::create_directories(dir);
  HBITMAP picture = driverbench::MakePicture(kCoderPictureWidth, kCoderPictureRows);
  const bool ok = Lines(picture, dir);
  DeleteObject(picture);
  std::filesystem::remove_all(dir);
  return ok ? 0 : 1;
}
