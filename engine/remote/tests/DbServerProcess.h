// The Python database server program (db_server.py, written from the status-byte protocol
// alone) on the pipe transport, listening under a conversation's name in a private runtime
// folder for as long as this object lives.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/ChildProcess.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TestPaths.h"

namespace remotetest {

struct DbServerProcess {
  // `records`: a JSON list of objects, one per record; `unicode`: the answer to
  // "__IsUnicodeData".
  DbServerProcess(const testsupport::RuntimeFolder& runtime, const std::string& name, const std::string& records,
                  const std::string& unicode = "11")
      : process({"/usr/bin/python3", testsupport::SourcePath("engine/remote/tests/db_server.py"), (runtime.Sockets() / name).string(), unicode,
                 records}) {
    ready = process.ReadLine() == std::optional<std::string>("READY");
  }
  // The messages it received so far ("REQ name", "CMD text", "END" for a conversation
  // that ended), waiting briefly for `count`.
  std::vector<std::string> Lines(std::size_t count) {
    while (lines.size() < count)
      if (auto l = process.ReadLine(std::chrono::seconds(5)))
        lines.push_back(*l);
      else
        break;
    return lines;
  }
  testsupport::ChildProcess process;
  bool ready = false;
  std::vector<std::string> lines;
};

}  // namespace remotetest
