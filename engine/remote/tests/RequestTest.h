// Running data requests in process and over the real command pipe with the Python client.
#pragma once
#include <cstring>
#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/tests/RemoteFixture.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace remotetest {

struct RequestResult {
  int result = 0;
  std::string reply;
  std::string block;  // the bytes handed out
  bool hasBlock = false;
};

// One request with a reply buffer that starts as `before`.
inline RequestResult Request(CExternProg& ep, const std::string& text, const std::string& before = "") {
  RequestResult r;
  std::string buffer(4096, '\0');
  std::memcpy(buffer.data(), before.c_str(), before.size() + 1);
  plat::HGLOBAL block = nullptr;
  int length = 0;
  r.result = ep.ServerRequest(text.c_str(), buffer.data(), int(buffer.size()), &block, &length, 0);
  r.reply = buffer.c_str();
  if (block) {
    r.hasBlock = true;
    const char* p = static_cast<const char*>(plat::GlobalLock(block));
    r.block.assign(p, p + length);
    plat::GlobalUnlock(block);
    plat::GlobalFree(block);
  }
  return r;
}

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char ch : bytes) {
    out += digits[ch >> 4];
    out += digits[ch & 15];
  }
  return out;
}

// Pipe client steps: "r:" and the hex of a request ("1" + text + zero byte).
inline std::string RequestStep(const std::string& text) { return "r:" + Hex("1" + text + std::string(1, '\0')); }

inline std::string RunPipeClient(const std::filesystem::path& socket, const std::vector<std::string>& steps,
                                 int* status) {
  std::string line = "/usr/bin/python3 " + testsupport::SourceDir() + "/platform/tests/pipe_client.py " +
                     testsupport::ShellQuote(socket.string());
  for (const std::string& s : steps) line += " " + s;
  return testsupport::RunCommand(line + " </dev/null", status);
}

// The printer store of the fixture's workspace in its folder, with configuration 0 on the
// named driver.
inline bool OpenPrinterStore(RemoteFixture& f, const std::u16string& driver) {
  if (f.workspace.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0) != 1)
    return false;
  if (OpenStores(f.workspace, plat::WideFromPath(f.tmp.path())) != 1) return false;
  clsPrinterConfig* p = PrintersOf(f.workspace)->GetPrinterByIndex(0, 1);
  p->SetDriverName(driver);
  p->SetPort(u"COM1");
  return PrintersOf(f.workspace)->SavePrinters() == 1;
}

}  // namespace remotetest
