// Work of one client that takes long (a label of 16,000 fields opened) holds no other
// client: once the server has begun it, a status request of another client is answered
// while the slow one is still unanswered.
// That the server has begun the slow work is seen from outside: it opens the file the work
// reads (inotify), so the order is judged by events, not by a clock.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"

namespace {

using namespace std::chrono_literals;
using enginetest::Installation;
using printservertest::FramedClient;
namespace fs = std::filesystem;

// Tells when a file of a folder is opened by anyone (the server, once the test itself has
// done with it).
class OpenWatch {
 public:
  OpenWatch(const fs::path& folder, std::string name) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Opened(std::chrono::seconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    alignas(inotify_event) char buffer[8192];
    while (fd_ >= 0 && std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; n > 0 && at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len && name_ == e->name) return true;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
    return false;
  }

 private:
  int fd_;
  std::string name_;
};

constexpr int kManyFields = 16000;

// A label of that many fields saved by a client.
void ManyFields(FramedClient& client) {
  ASSERT_EQ(client.Request("CREATELABEL many.lblu 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
  // sent in batches, each read before the next: a client that reads nothing is closed
  for (int batch = 0; batch < kManyFields; batch += 500) {
    for (int i = batch; i < batch + 500; ++i)
      client.Send('1', "ADDNEWFIELD 1 10 " + std::to_string(10 + i % 400) + " 300 80 F" + std::to_string(i) + " 1 x");
    for (int i = batch; i < batch + 500; ++i) ASSERT_TRUE(client.Answer(120s)) << "field " << i;
  }
  ASSERT_EQ(client.Request("GETNOFIELDS", 120s), std::to_string(kManyFields));
  ASSERT_EQ(client.Execute("SAVE 0 many.lblu", 300s), "1");
}

}  // namespace

TEST(SlowWork, AnotherClientsStatusIsAnsweredWhileALargeLabelOpens) {
  Installation inst;
  const fs::path labels = inst.DataHome() / "orvane";
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", 60s));

  FramedClient probe(inst.port);
  ASSERT_EQ(probe.Request("PRNSTAT"), "READY");
  {
    FramedClient maker(inst.port);
    ManyFields(maker);
    ASSERT_FALSE(HasFatalFailure());
  }
  FramedClient slow(inst.port);
  ASSERT_EQ(slow.Request("PRNSTAT"), "READY");
  OpenWatch begun(labels, "many.lblu");
  ASSERT_TRUE(slow.Send('0', "LABEL many.lblu"));
  ASSERT_TRUE(begun.Opened(300s)) << "the server never began the open";
  EXPECT_EQ(probe.Request("PRNSTAT", 300s), "READY");
  EXPECT_EQ(probe.Request("GETLABELDIR", 300s), labels.string());
  EXPECT_FALSE(slow.AnswerArrived()) << "the open was over before the probe was answered";
  const auto answer = slow.Answer(600s);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->substr(0, answer->find('\0')), "1");
  EXPECT_EQ(slow.Request("GETNOFIELDS", 60s), std::to_string(kManyFields));

  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(120s), 0);
}
