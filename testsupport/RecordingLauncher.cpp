#include "testsupport/RecordingLauncher.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "testsupport/Eventually.h"

namespace testsupport {

namespace fs = std::filesystem;

ScopedPath::ScopedPath(const std::string& path) {
  if (const char* p = std::getenv("PATH")) {
    old_ = p;
    had_ = true;
  }
  ::setenv("PATH", path.c_str(), 1);
}

ScopedPath::~ScopedPath() {
  if (had_)
    ::setenv("PATH", old_.c_str(), 1);
  else
    ::unsetenv("PATH");
}

RecordingLauncher::RecordingLauncher(int exitCode, const std::string& program, std::string rest) {
  fs::create_directories(folder_ / "bin");
  fs::create_directories(folder_ / "calls");
  const std::string calls = (folder_ / "calls").string();
  // Each call is one file of NUL-ended arguments, named by the time so that the order
  // holds, and renamed into place whole. No value of an argument reaches a shell; the
  // tools are named by path, as PATH may hold nothing else.
  std::string script = "#!/bin/sh\n"
                       "f=" + ShellQuote(calls) + "/$(/bin/date +%s%N)-$$\n"
                       ": > \"$f.part\"\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$f.part\"; done\n"
                       "/bin/mv \"$f.part\" \"$f\"\n"
                       "exit " + std::to_string(exitCode) + "\n";
  fs::path bin = folder_.Write("bin/" + program, script);
  fs::permissions(bin, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  if (rest.empty()) {
    const char* p = std::getenv("PATH");
    rest = p ? p : "/usr/bin:/bin";
  }
  path_ = std::make_unique<ScopedPath>((folder_ / "bin").string() + ":" + rest);
}

RecordingLauncher::~RecordingLauncher() = default;

std::vector<std::vector<std::string>> RecordingLauncher::Calls() const {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_ / "calls", ec))
    if (e.path().extension() != ".part") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::string>> out;
  for (const fs::path& f : files) {
    std::string bytes = ReadAll(f);
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(bytes.substr(start, end - start));
    out.push_back(std::move(args));
  }
  return out;
}

std::vector<std::vector<std::string>> RecordingLauncher::WaitForCalls(std::size_t count,
                                                                      std::chrono::milliseconds wait) const {
  Eventually([&] { return Calls().size() >= count; }, wait);
  return Calls();
}

}  // namespace testsupport
