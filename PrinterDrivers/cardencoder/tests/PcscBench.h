// A pcscd of the test's own with virtual readers of the given names, and the virtual cards
// of testsupport/pcsc put in and taken out on command. The PC/SC client of this process is
// pointed at its socket (one path per process: the client library keeps the first it reads).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/ChildProcess.h"
#include "testsupport/TempFolder.h"

namespace cardenc::test {

class PcscBench {
 public:
  explicit PcscBench(const std::vector<std::string>& readerNames);
  ~PcscBench();
  // Empty when pcscd answers with every reader; else why not.
  const std::string& Problem() const { return problem_; }
  // One command of the bench and its answer line.
  std::string Command(const std::string& line);
  bool Insert(int reader, int slot, const std::string& kind, const std::string& uid);
  bool Remove(int reader, int slot);
  std::string Image(int reader, int slot);
  bool SetImage(int reader, int slot, const std::string& hex);
  // The first four bytes of each command the card saw since the last call, as hex words.
  std::vector<std::string> Commands(int reader, int slot);

 private:
  testsupport::TempFolder work_;
  std::optional<testsupport::ChildProcess> child_;
  std::string problem_;
};

}  // namespace cardenc::test
