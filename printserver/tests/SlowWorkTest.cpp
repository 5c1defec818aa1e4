// Work of one client that takes long (a label of 16,000 fields opened or saved) holds no
// other client: once the server has begun it, a status request of another client is
// answered while the slow one is still unanswered.
// That the server has begun the slow work is seen from outside: it opens the file the work
// reads, or makes the copy a save writes (inotify), so the order is judged by events, not
// by a clock. Two clients saving one file name at once leave one whole file.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"

namespace {

using namespace std::chrono_literals;
using enginetest::Installation;
using printservertest::FramedClient;
namespace fs = std::filesystem;

// Tells when a file of a folder is opened by anyone (the server, once the test itself has
// done with it), or with `made`, when a file whose name begins so is made there.
class OpenWatch {
 public:
  OpenWatch(const fs::path& folder, std::string name, bool made = false)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)), made_(made) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), made ? IN_CREATE : IN_OPEN);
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
        if (e->len && (made_ ? std::string(e->name).rfind(name_, 0) == 0 : name_ == e->name)) return true;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
    return false;
  }

 private:
  int fd_;
  std::string name_;
  bool made_;
};

constexpr int kManyFields = 16000;

// A new label of a client with that many text fields F0, F1, ... holding `text`.
void MakeFields(FramedClient& client, const std::string& file, int count, const std::string& text) {
  ASSERT_EQ(client.Request("CREATELABEL " + file + " 1 DrvZpl 0 800 500 1 1 0 0 0 0"), "1");
  // sent in batches, each read before the next: a client that reads nothing is closed
  for (int batch = 0; batch < count; batch += 500) {
    const int end = std::min(count, batch + 500);
    for (int i = batch; i < end; ++i)
      client.Send('1',
                  "ADDNEWFIELD 1 10 " + std::to_string(10 + i % 400) + " 300 80 F" + std::to_string(i) + " 1 " + text);
    for (int i = batch; i < end; ++i) ASSERT_TRUE(client.Answer(120s)) << "field " << i;
  }
  ASSERT_EQ(client.Request("GETNOFIELDS", 120s), std::to_string(count));
}

// A label of that many fields saved by a client.
void ManyFields(FramedClient& client) {
  MakeFields(client, "many.lblu", kManyFields, "x");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_EQ(client.Execute("SAVE 0 many.lblu", 300s), "1");
}

// The text of an answer up to its terminator ("none" without an answer).
std::string TextOf(const std::optional<std::string>& answer) {
  return answer ? answer->substr(0, answer->find('\0')) : "none";
}

// While `slow` waits for the answer to work the server has begun, the probe's status and
// label folder are answered; then the slow work answers 1.
void ProbeAnsweredMeanwhile(FramedClient& probe, FramedClient& slow, const fs::path& labels, const char* work) {
  EXPECT_EQ(probe.Request("PRNSTAT", 300s), "READY");
  EXPECT_EQ(probe.Request("GETLABELDIR", 300s), labels.string());
  EXPECT_FALSE(slow.AnswerArrived()) << "the " << work << " was over before the probe was answered";
  EXPECT_EQ(TextOf(slow.Answer(600s)), "1");
}

// Temporary files a save left in a folder.
int Temporaries(const fs::path& folder) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    n += entry.path().filename().string().find(".tmp") != std::string::npos;
  return n;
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
  ProbeAnsweredMeanwhile(probe, slow, labels, "open");
  EXPECT_EQ(slow.Request("GETNOFIELDS", 60s), std::to_string(kManyFields));

  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(120s), 0);
}

// A save writes a large label file without holding other clients: the server has made the
// copy it writes into, and another client's status and label folder are answered while the
// save is still unanswered; the saved file then opens whole.
TEST(SlowWork, AnotherClientsStatusIsAnsweredWhileALargeLabelSaves) {
  Installation inst("", "SQLiteLabelFiles=1\r\n");
  const fs::path labels = inst.DataHome() / "orvane";
  auto server = inst.PrintServer();
  ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", 60s));

  FramedClient probe(inst.port);
  ASSERT_EQ(probe.Request("PRNSTAT"), "READY");
  FramedClient saver(inst.port);
  MakeFields(saver, "many.lbld", kManyFields, "x");
  ASSERT_FALSE(HasFatalFailure());
  OpenWatch begun(labels, ".many.lbld.tmp", true);
  ASSERT_TRUE(saver.Send('0', "SAVE 0 many.lbld"));
  ASSERT_TRUE(begun.Opened(300s)) << "the server never began to write";
  ProbeAnsweredMeanwhile(probe, saver, labels, "save");

  FramedClient reader(inst.port);
  EXPECT_EQ(reader.Request("LABEL many.lbld", 600s), "1");
  EXPECT_EQ(reader.Request("GETNOFIELDS", 60s), std::to_string(kManyFields));
  EXPECT_EQ(Temporaries(labels), 0);
  ASSERT_TRUE(server->Signal(SIGTERM));
  EXPECT_EQ(server->Wait(120s), 0);
}

// Two clients save labels of their own under one file name at the same moment, in either
// file form: both saves are answered, and the file is the whole of one of the two labels,
// never a mixture, with no copy of a save left beside it.
TEST(SlowWork, TwoClientsSavingOneNameAtOnceLeaveOneWholeLabel) {
  constexpr int kFields = 2000;
  for (const char* form : {"lbld", "lblu"}) {
    SCOPED_TRACE(form);
    Installation inst("", form == std::string("lbld") ? "SQLiteLabelFiles=1\r\n" : "");
    const fs::path labels = inst.DataHome() / "orvane";
    auto server = inst.PrintServer();
    ASSERT_TRUE(server->ReadUntil("OvnPrintServer: running", 60s));
    const std::string file = std::string("shared.") + form;
    FramedClient first(inst.port), second(inst.port);
    MakeFields(first, "first." + std::string(form), kFields, "A");
    MakeFields(second, "second." + std::string(form), kFields + 1, "B");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(first.Send('0', "SAVE 0 " + file));
    ASSERT_TRUE(second.Send('0', "SAVE 0 " + file));
    for (FramedClient* client : {&first, &second}) EXPECT_EQ(TextOf(client->Answer(600s)), "1");

    FramedClient reader(inst.port);
    ASSERT_EQ(reader.Request("LABEL " + file, 600s), "1");
    const auto count = reader.Request("GETNOFIELDS", 60s);
    ASSERT_TRUE(count == std::to_string(kFields) || count == std::to_string(kFields + 1)) << count.value_or("none");
    const bool a = *count == std::to_string(kFields);
    const std::string last = "F" + std::to_string(a ? kFields - 1 : kFields);
    for (const std::string& name : {std::string("F0"), std::string("F1000"), last}) {
      const auto content = reader.Request("GETFIELDCONTENT " + name, 60s);
      EXPECT_EQ(content.value_or("").rfind(std::string("1 \"") + (a ? "A" : "B") + "\"", 0), 0u)
          << name << ": " << content.value_or("none");
    }
    EXPECT_EQ(Temporaries(labels), 0);
    ASSERT_TRUE(server->Signal(SIGTERM));
    EXPECT_EQ(server->Wait(120s), 0);
  }
}
