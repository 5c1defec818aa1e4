#include "testsupport/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testsupport {
namespace {

struct Paths {
  std::string source;
  std::string bin;
  std::string programs;
};

const Paths& Load() {
  static const Paths paths = [] {
    Paths p;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    p.programs = exe.parent_path().string();
    const auto file = exe.parent_path() / "orvane-test-paths.txt";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("source=", 0) == 0) p.source = line.substr(7);
      if (line.rfind("bin=", 0) == 0) p.bin = line.substr(4);
    }
    if (p.source.empty() || p.bin.empty()) {
      std::fprintf(stderr, "test paths missing in %s\n", file.c_str());
      std::abort();
    }
    return p;
  }();
  return paths;
}

}  // namespace

const std::string& SourceDir() { return Load().source; }
const std::string& BinDir() { return Load().bin; }
const std::string& ProgramDir() { return Load().programs; }
std::string SourcePath(const char* relative) { return SourceDir() + "/" + relative; }

std::string FolderOfSource(const char* file) {
  const std::filesystem::path path(file);
  const std::string folder = path.parent_path().string();
  return path.is_absolute() ? folder : SourcePath(folder.c_str());
}

}  // namespace testsupport
