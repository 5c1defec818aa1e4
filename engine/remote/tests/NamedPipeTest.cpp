// The pipe entry points by handle: check words, results and reply forms.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/remote/NamedPipe.h"
#include "testsupport/RuntimeFolder.h"

namespace {

struct Counts {
  std::atomic<int> executed{0}, connected{0}, gone{0};
};

int Execute(PipeUserValue user, const char*) {
  ++reinterpret_cast<Counts*>(user)->executed;
  return 0;  // the client still gets "1"
}

int Request(PipeUserValue, const char* text, char* reply, int*, plat::HGLOBAL* memory, int* memoryLength) {
  if (std::strcmp(text, "BLOCK") == 0) {
    *memory = plat::GlobalFromBytes("0123456789abcdefghij", 20);
    *memoryLength = 20;
    return 1;
  }
  std::strcpy(reply, "TEXT");
  return 1;
}

int ClientCount(PipeUserValue user, int event) {
  auto* c = reinterpret_cast<Counts*>(user);
  ++(event == 0 ? c->connected : c->gone);
  return 1;
}

TEST(NamedPipe, EntryPointsByHandle) {
  testsupport::RuntimeFolder runtime;
  Counts counts;
  auto user = reinterpret_cast<PipeUserValue>(&counts);
  tagLOCALDATA* server = CNamedPipe::NamedPipe_OpenServer("ORVANE_COMMAND", Execute, Request, ClientCount, user);
  ASSERT_NE(server, nullptr);
  tagLOCALCLIENTDATA* a = CNamedPipe::NamedPipe_OpenClient("ORVANE_COMMAND", 1000, 0);
  tagLOCALCLIENTDATA* b = CNamedPipe::NamedPipe_OpenClient("\\\\.\\pipe\\ORVANE_COMMAND", 1000, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(CNamedPipe::NamedPipe_OpenClient("\\\\elsewhere\\pipe\\ORVANE_COMMAND", 100, 0), nullptr);

  EXPECT_EQ(CNamedPipe::NamedPipe_SendCommandToServer(a, std::string(498, 'x').c_str()), 0);
  EXPECT_EQ(CNamedPipe::NamedPipe_SendCommandToServer(a, std::string(499, 'x').c_str()), -4);
  EXPECT_EQ(counts.executed, 1);

  char buffer[64] = {};
  EXPECT_EQ(CNamedPipe::NamedPipe_RequestDataFromServer(a, "HELLO", buffer, sizeof buffer, nullptr), 5);
  EXPECT_STREQ(buffer, "TEXT");
  plat::HGLOBAL block = nullptr;
  EXPECT_EQ(CNamedPipe::NamedPipe_RequestDataFromServer(b, "BLOCK", nullptr, 0, &block), 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(plat::GlobalSize(block), 20u);
  EXPECT_EQ(std::memcmp(plat::GlobalLock(block), "0123456789abcdefghij", 20), 0);
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);

  // forged and closed handles are refused without being read
  alignas(8) char forged[64] = {};
  EXPECT_EQ(CNamedPipe::NamedPipe_SendCommandToServer(reinterpret_cast<tagLOCALCLIENTDATA*>(forged), "X"), -1);
  EXPECT_EQ(CNamedPipe::NamedPipe_CloseServer(reinterpret_cast<tagLOCALDATA*>(forged)), 0);
  EXPECT_EQ(CNamedPipe::NamedPipe_CloseClient(nullptr), -1);

  // closing with two clients connected reports both gone
  for (int i = 0; i < 500 && counts.connected < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(CNamedPipe::NamedPipe_CloseServer(server), 1);
  EXPECT_EQ(counts.gone, 2);
  EXPECT_EQ(CNamedPipe::NamedPipe_CloseServer(server), 0);
  EXPECT_EQ(CNamedPipe::NamedPipe_SendCommandToServer(a, "AFTER"), -6);
  EXPECT_EQ(CNamedPipe::NamedPipe_CloseClient(a), 0);
  EXPECT_EQ(CNamedPipe::NamedPipe_CloseClient(a), -1);
  EXPECT_EQ(CNamedPipe::NamedPipe_CloseClient(b), 0);
}

}  // namespace
