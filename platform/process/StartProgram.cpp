#include "platform/process/StartProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace plat {

std::string FindProgramInPath(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (true) {
    std::size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

bool StartProgramDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::string program = FindProgramInPath(argv[0]);
  if (program.empty()) return false;
  // Everything the children use is prepared before fork: after it only calls that are
  // safe in a child of a threaded process.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    // The middle process starts the program and ends at once, so the program is
    // adopted by init and the caller reaps only this one.
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      // A detached program keeps none of the caller's standard streams: whoever reads the
      // caller's output through a pipe would otherwise wait until the program ends.
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
        if (null > 2) ::close(null);
      }
      ::execv(program.c_str(), args.data());
      char failed = 1;
      (void)!::write(pipeFds[1], &failed, 1);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The write end closes on a successful exec; a byte means exec failed.
  char failed = 0;
  ssize_t n;
  while ((n = ::read(pipeFds[0], &failed, 1)) < 0 && errno == EINTR) {
  }
  ::close(pipeFds[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

}  // namespace plat
