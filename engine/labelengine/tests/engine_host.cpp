// A host program for the engine library: loads LabelEngine.so by the path it is given,
// binds the four plain entry points and drives them from its standard input, one word a
// line ("start", "stop", "classes", "quit"). Every result and callback goes to standard
// output as a line.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

// Leaks inside libraries we do not own are not ours (as in every test program).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libQt6\n"
         "leak:libdbus\n";
}

namespace {

std::mutex g_out;

void Say(const std::string& line) {
  std::lock_guard lock(g_out);
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void Callback(int code, std::intptr_t value, std::intptr_t user) {
  if (code == 1)
    Say("cb 1 " + std::string(reinterpret_cast<const char*>(value)) + " user=" + std::to_string(user));
  else
    Say("cb " + std::to_string(code) + " " + std::to_string(value));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    Say(std::string("load failed: ") + ::dlerror());
    return 1;
  }
  using Start = int (*)(void (*)(int, std::intptr_t, std::intptr_t), std::intptr_t);
  using Stop = int (*)();
  using Class = void* (*)();
  auto start = reinterpret_cast<Start>(::dlsym(library, "OVNDLL_StartIpListener"));
  auto stop = reinterpret_cast<Stop>(::dlsym(library, "OVNDLL_StopIpListener"));
  auto setup = reinterpret_cast<Class>(::dlsym(library, "OVNDLL_GetSetupDataClass"));
  auto workspace = reinterpret_cast<Class>(::dlsym(library, "OVNDLL_GetWorkspaceClass"));
  if (!start || !stop || !setup || !workspace) {
    Say("entry points missing");
    return 1;
  }
  Say("loaded");
  std::string word;
  while (std::getline(std::cin, word)) {
    if (word == "start")
      Say("start " + std::to_string(start(&Callback, 77)));
    else if (word == "stop")
      Say("stop " + std::to_string(stop()));
    else if (word == "classes")
      Say(std::string("classes ") + (setup() && workspace() && setup() == setup() ? "1" : "0"));
    else if (word == "quit")
      break;
  }
  stop();
  return 0;
}
