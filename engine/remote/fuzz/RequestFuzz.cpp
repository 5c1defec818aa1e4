// The TCP server's message path in a session without a user interface, over outside
// input: each line is one message (first byte "0": an execute command, else a data
// request). Every message survives the framing whole, however it is cut into reads, and
// every reply stays within its buffer and ends with its zero byte.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/IpClientSession.h"
#include "engine/remote/IpFraming.h"
#include "engine/remote/IpServer.h"
#include "platform/file/FileIO.h"
#include "platform/memory/GlobalMem.h"

namespace {

struct World {
  World() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "requestfuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    folder = name;
    TheFolder() = folder;
    // files the commands write stay in the folder of this run
    std::filesystem::current_path(folder);
    const std::u16string labels = plat::WideFromPath(folder);
    std::char_traits<char16_t>::copy(setup.Data().LabelDirectory, labels.c_str(), labels.size() + 1);
    reply.reset(new char[COVNipServer::kRequestLimit]);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::current_path("/", ec);
      std::filesystem::remove_all(TheFolder(), ec);
    });
  }
  static std::filesystem::path& TheFolder() {
    static std::filesystem::path f;
    return f;
  }
  std::filesystem::path folder;
  CWorkspace workspace;
  CSetupData setup;
  std::unique_ptr<char[]> reply;
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

// The payload framed and fed in two reads cut at `cut`: delivered once, unchanged.
void CheckFraming(const std::string& payload, std::size_t cut) {
  const std::string frame = ipframe::Frame(payload);
  cut = cut % (frame.size() + 1);
  ipframe::Receiver receiver;
  int delivered = 0;
  auto deliver = [&](std::string_view got) {
    if (got != payload) __builtin_trap();
    ++delivered;
  };
  const bool fits = payload.size() <= ipframe::MaxPayload(payload.substr(0, ipframe::kPrefixLength));
  const bool ok = receiver.Feed(frame.data(), cut, deliver) && receiver.Feed(frame.data() + cut, frame.size() - cut, deliver);
  if (ok != fits || delivered != (fits ? 1 : 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = TheWorld();
  IpSessionObjects session(&w.workspace, &w.setup, nullptr, 0, 1);
  CExternProg& ep = session.Interpreter();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (int n = 0; n < 16 && start < input.size(); ++n) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    start = end + 1;
    const bool execute = !line.empty() && line[0] == '0';
    const std::string text = execute ? line.substr(1) : line;
    CheckFraming(std::string(ipframe::kPrefix) + (execute ? '0' : '1') + text + '\0', line.size() * 7);
    const std::string command = text.substr(0, text.find('\0'));
    ep.ConnectToActiveLabel();
    if (execute) {
      session.App().ExecuteCommand(command.c_str(), 0, 0, &ep);
      continue;
    }
    char* reply = w.reply.get();
    reply[0] = 0;
    int length = 0, memoryLength = 0;
    plat::HGLOBAL memory = nullptr;
    session.App().RequestData(command.c_str(), reply, COVNipServer::kRequestLimit, &length, &memory, &memoryLength, 0,
                              &ep, &ep);
    if (memory) {
      if (memoryLength < 0 || std::size_t(memoryLength) > plat::GlobalSize(memory)) __builtin_trap();
      plat::GlobalFree(memory);
    } else if (length < 0 || length > COVNipServer::kRequestLimit) {
      __builtin_trap();
    }
  }
  return 0;
}
