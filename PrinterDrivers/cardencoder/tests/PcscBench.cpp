#include "PrinterDrivers/cardencoder/tests/PcscBench.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "PrinterDrivers/cardencoder/SmartCardReader.h"
#include "testsupport/Eventually.h"
#include "testsupport/TestPaths.h"

namespace cardenc::test {

namespace {
std::filesystem::path SocketPath() {
  const auto dir = std::filesystem::temp_directory_path() / ("ovn-pcsc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0700);
  return dir / "pcscd.comm";
}
}  // namespace

PcscBench::PcscBench(const std::vector<std::string>& readerNames) {
  const auto socket = SocketPath();
  std::filesystem::remove(socket);
  ::setenv("PCSCLITE_CSOCK_NAME", socket.c_str(), 1);
  std::vector<std::string> argv = {"/usr/bin/python3", testsupport::SourcePath("testsupport/pcsc/pcsc_bench.py"),
                                   socket.string(), work_.path().string()};
  argv.insert(argv.end(), readerNames.begin(), readerNames.end());
  child_.emplace(argv);
  const auto ready = child_->ReadLine(std::chrono::seconds(60));
  if (ready != "ready") {
    problem_ = "the bench did not start (root is needed for its namespaces): " + ready.value_or("no answer");
    return;
  }
  // every virtual reader has two slots
  const std::size_t wanted = 2 * readerNames.size();
  std::vector<std::string> names;
  if (!testsupport::Eventually(
          [&] {
            SmartCardReader lister;
            return lister.ListReaderNames(&names) && names.size() == wanted;
          },
          std::chrono::seconds(60), std::chrono::milliseconds(100)))
    problem_ = "pcscd shows " + std::to_string(names.size()) + " readers, not " + std::to_string(wanted) + "; its log: " +
               testsupport::ReadAll(work_ / "pcscd.log");
}

PcscBench::~PcscBench() {
  if (!child_) return;
  child_->WriteLine("quit");
  child_->CloseInput();
  child_->Wait(std::chrono::seconds(30));
}

std::string PcscBench::Command(const std::string& line) {
  child_->WriteLine(line);
  return child_->ReadLine(std::chrono::seconds(30)).value_or("no answer");
}

bool PcscBench::Insert(int reader, int slot, const std::string& kind, const std::string& uid) {
  return Command("insert " + std::to_string(reader) + " " + std::to_string(slot) + " " + kind + " " + uid) == "ok";
}
bool PcscBench::Remove(int reader, int slot) {
  return Command("remove " + std::to_string(reader) + " " + std::to_string(slot)) == "ok";
}
std::string PcscBench::Image(int reader, int slot) {
  const std::string answer = Command("image " + std::to_string(reader) + " " + std::to_string(slot));
  return answer.rfind("image ", 0) == 0 ? answer.substr(6) : std::string();
}
bool PcscBench::SetImage(int reader, int slot, const std::string& hex) {
  return Command("setimage " + std::to_string(reader) + " " + std::to_string(slot) + " " + hex) == "ok";
}
std::vector<std::string> PcscBench::Commands(int reader, int slot) {
  std::istringstream words(Command("commands " + std::to_string(reader) + " " + std::to_string(slot)));
  std::vector<std::string> out;
  std::string word;
  words >> word;  // "commands"
  while (words >> word) out.push_back(word);
  return out;
}

}  // namespace cardenc::test
