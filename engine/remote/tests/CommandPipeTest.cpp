// The external-program interface over its real command pipe: the pipe name, the hand-over
// to a host's main thread with a completion per call, the engine lock without a host.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/remote/tests/RemoteFixture.h"
#include "platform/pipe/PipeClient.h"
#include "platform/pipe/PipeServer.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/Eventually.h"

namespace {

using namespace std::chrono_literals;
using remotetest::RemoteFixture;

using RuntimeFolder = testsupport::RuntimeFolder;

using testsupport::Eventually;

// A host main thread: calls handed over with event 32 are queued and run here in turn.
struct HostThread {
  explicit HostThread(RemoteFixture& f) {
    f.appHost.OnCall([this](int code, tagHOSTBLOCK* block, HostWord* answer) {
      if (code != appif::kExecuteCommand || !block) return false;
      if (!serve) return true;  // takes the call and never runs it
      {
        std::lock_guard lock(mutex);
        queue.push_back(reinterpret_cast<tagSERVER_REQUEST_DATA*>(block->w[1]));
      }
      ready.notify_one();
      *answer = 1;
      return true;
    });
    thread = std::thread([this] {
      id = std::this_thread::get_id();
      std::unique_lock lock(mutex);
      for (;;) {
        ready.wait(lock, [this] { return stop || !queue.empty(); });
        if (stop) return;
        auto* record = queue.front();
        queue.pop_front();
        lock.unlock();
        CExternProg::MainServerExecute(record);
        lock.lock();
      }
    });
    while (id == std::thread::id()) std::this_thread::yield();
  }
  ~HostThread() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    ready.notify_one();
    thread.join();
  }
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<tagSERVER_REQUEST_DATA*> queue;
  bool stop = false;
  bool serve = true;
  std::thread thread;
  std::atomic<std::thread::id> id{};
};

TEST(CommandPipe, PythonClientDrivesTheLabel) {
  RuntimeFolder runtime;
  RemoteFixture f(false);
  f.workspace.instancePrefix = u"a1";
  EXPECT_EQ(f.ep.PipeName(), "A1ORVANE_A1COMMAND");
  ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
  const auto socket = runtime.Sockets() / "A1ORVANE_A1COMMAND";
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 " + testsupport::SourceDir() + "/platform/tests/pipe_client.py " + testsupport::ShellQuote(socket.string()) +
          " r:30504f4b45204e414d452048656c6c6f00 r:30464f4f00 s:39 r:3158 </dev/null",
      &status);
  EXPECT_EQ(status, 0);
  // "1" and its zero byte for a known and an unknown word; an empty text for a request
  EXPECT_EQ(out, "3100\n3100\n00\n");
  EXPECT_EQ(f.name->content, u"Hello");
  EXPECT_EQ(f.ep.ServerExecute("FOO"), 0);
  EXPECT_TRUE(Eventually([&] { return f.ep.ConnectedClients() == 0; }));
  f.ep.CloseNamedPipe();
  EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST(CommandPipe, WithAHostTwoClientsRunInTurnOnItsThread) {
  RuntimeFolder runtime;
  RemoteFixture f(true);
  HostThread host(f);
  f.name->pauseMs = 20;
  ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
  auto a = plat::PipeClient::Connect(f.ep.PipeName(), 1000ms);
  auto b = plat::PipeClient::Connect(f.ep.PipeName(), 1000ms);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(Eventually([&] { return f.ep.ConnectedClients() == 2; }));
  int ra = -1, rb = -1;
  std::thread ta([&] { ra = a->SendCommand("POKE NAME A"); });
  std::thread tb([&] { rb = b->SendCommand("POKE NAME B"); });
  ta.join();
  tb.join();
  EXPECT_EQ(ra, 0);
  EXPECT_EQ(rb, 0);
  ASSERT_EQ(f.name->threads.size(), 2u);
  EXPECT_EQ(f.name->threads[0], host.id.load());
  EXPECT_EQ(f.name->threads[1], host.id.load());
  EXPECT_EQ(f.name->maxRunning, 1);
  a.reset();
  b.reset();
  EXPECT_TRUE(Eventually([&] { return f.ep.ConnectedClients() == 0; }));
  f.ep.CloseNamedPipe();
}

TEST(CommandPipe, WithoutAHostTheEngineLockSerialisesClients) {
  RuntimeFolder runtime;
  RemoteFixture f(false);
  f.name->pauseMs = 20;
  ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
  std::vector<std::unique_ptr<plat::PipeClient>> clients;
  for (int i = 0; i < 4; ++i) clients.push_back(plat::PipeClient::Connect(f.ep.PipeName(), 1000ms));
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (auto& c : clients)
    threads.emplace_back([&ok, client = c.get()] { ok += client->SendCommand("POKE NAME x") == 0; });
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok, 4);
  EXPECT_EQ(f.name->threads.size(), 4u);
  EXPECT_EQ(f.name->maxRunning, 1);
  f.ep.CloseNamedPipe();
}

TEST(CommandPipe, ClosingLetsGoOfCallsTheHostNeverRan) {
  RuntimeFolder runtime;
  RemoteFixture f(true);
  HostThread host(f);
  host.serve = false;
  ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
  auto client = plat::PipeClient::Connect(f.ep.PipeName(), 1000ms);
  ASSERT_TRUE(client);
  int result = -1;
  std::thread waiting([&] { result = client->SendCommand("POKE NAME never"); });
  ASSERT_TRUE(Eventually([&] { return f.AppCount(appif::kExecuteCommand) == 1; }));
  f.ep.CloseNamedPipe();  // returns although the host never ran the call
  waiting.join();
  EXPECT_NE(result, -1);
  EXPECT_EQ(f.ep.ConnectedClients(), 0);
  EXPECT_EQ(f.name->content, u"");
}

TEST(CommandPipe, AHostThatIgnoresTheCallLeavesItUndone) {
  RuntimeFolder runtime;
  RemoteFixture f(true);
  EXPECT_EQ(f.ep.ClsNamedPipeExec("POKE NAME x"), 0);
  EXPECT_EQ(f.name->content, u"");
}

}  // namespace
