// The print server as a program: loads LabelEngine.so from the program's own folder, starts
// its TCP server (the engine reads OvnRoot.ini and the setup folder), writes the engine's
// start-up messages to standard output, and on SIGTERM or SIGINT stops the server and exits 0. A
// start that fails exits 1 with the engine's failure text on standard error.
#include <dlfcn.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Leaks inside libraries we do not own are not ours (as in every test program).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6\n"
         "leak:libdbus\n";
}
#endif

namespace {

using StartCallback = void (*)(int code, std::intptr_t value, std::intptr_t user);
using StartFunction = int (*)(StartCallback callback, std::intptr_t user);
using StopFunction = int (*)();

std::mutex g_out;
std::string g_lastMessage;
// The engine's messages are shown while it starts (where it listens, why it failed); once
// it runs, its per-message trace is left out, so that a full output pipe never holds it.
std::atomic<bool> g_started{false};

void Say(std::FILE* to, const std::string& line) {
  std::lock_guard lock(g_out);
  std::fputs((line + "\n").c_str(), to);
  std::fflush(to);
}

// Code 1: a message or a start-up failure (text); code 0 (the number of connected clients)
// is not shown.
void EngineCallback(int code, std::intptr_t value, std::intptr_t) {
  if (code != 1 || g_started) return;
  const std::string text = value ? reinterpret_cast<const char*>(value) : "";
  {
    std::lock_guard lock(g_out);
    g_lastMessage = text;
  }
  Say(stdout, text);
}

// The folder the program was started from, symbolic links left as they are (an
// installation may link the program and the library into a folder of its own).
std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code ec;
  if (argv0 && std::strchr(argv0, '/')) return std::filesystem::absolute(argv0, ec).parent_path();
  char buffer[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::filesystem::path(std::string(buffer, std::size_t(n))).parent_path()
               : std::filesystem::current_path(ec);
}

}  // namespace

int main(int, char** argv) {
  // The engine's threads inherit a mask that leaves both signals to the wait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that goes away while it is answered must not end the server.
  signal(SIGPIPE, SIG_IGN);
  // Pictures and replies of a megabyte and more are mapped for themselves and given back
  // when freed: with the threshold left to adapt, they would stay in each client thread's
  // arena after the client has gone.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Every connection has a thread of its own: with an arena per thread, what a storm of
  // clients freed stays scattered over dozens of arenas that cannot give it back. Two
  // arenas shared by all reuse it for the next clients.
  mallopt(M_ARENA_MAX, 2);

  const std::filesystem::path library = ProgramFolder(argv[0]) / "LabelEngine.so";
  void* engine = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!engine) {
    Say(stderr, std::string("OvnPrintServer: cannot load ") + library.string() + ": " + ::dlerror());
    return 1;
  }
  auto start = reinterpret_cast<StartFunction>(::dlsym(engine, "OVNDLL_StartIpListener"));
  auto stop = reinterpret_cast<StopFunction>(::dlsym(engine, "OVNDLL_StopIpListener"));
  if (!start || !stop) {
    Say(stderr, "OvnPrintServer: " + library.string() + " lacks the print server's entry points");
    return 1;
  }
  if (!start(&EngineCallback, 0)) {
    std::string why;
    {
      std::lock_guard lock(g_out);
      why = g_lastMessage.empty() ? "the print server did not start" : g_lastMessage;
    }
    Say(stderr, "OvnPrintServer: " + why);
    return 1;
  }
  g_started = true;
  Say(stdout, "OvnPrintServer: running; stop with SIGTERM or SIGINT");
  int signal = 0;
  while (sigwait(&stopSignals, &signal) != 0) {
  }
  Say(stdout, std::string("OvnPrintServer: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ", stopping");
  stop();
  Say(stdout, "OvnPrintServer: stopped");
  // The library stays loaded: its threads have ended, and unloading gains nothing at exit.
  return 0;
}
