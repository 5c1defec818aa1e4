// A designer instance for the tests of its remote clients: it hosts the command pipe of an
// instance prefix (as the designer does, through the platform's pipe server) and records
// every execute command and data request it is sent. It opens label files that exist, and
// a print after "DEVICE #<file>" writes a stand-in job (the label's path) into that file.
#pragma once
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace plat {
class PipeServer;
}

namespace testsupport {

class FakeDesigner {
 public:
  explicit FakeDesigner(const std::string& prefix);
  ~FakeDesigner();
  bool Listening() const { return server_ != nullptr; }
  // "E:<command>" and "R:<request>", in order.
  std::vector<std::string> Log() const;
  void ClearLog();
  // Labels whose prints write nothing (a designer that fails them).
  void FailPrintsOf(const std::string& labelPath);
  std::string Open() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::string> log_;
  std::string open_, device_;
  std::set<std::string> failing_;
  std::unique_ptr<plat::PipeServer> server_;
};

}  // namespace testsupport
