// The plug-ins' way to the sink in the test program that loaded them.
#pragma once
#include <dlfcn.h>

#include "testsupport/driver/FakeDriverSink.h"

namespace fakedriver {

inline testsupport::FakeDriverSink* Sink() {
  using Get = testsupport::FakeDriverSink* (*)();
  auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "OvnFakeDriverSink"));
  return get ? get() : nullptr;
}

// The file this copy of the plug-in was loaded from.
inline const char* ModuleFile() {
  static char anchor;
  Dl_info info{};
  return dladdr(&anchor, &info) && info.dli_fname ? info.dli_fname : "";
}

inline PrnWord Take(int code, bool ordinal, PrnWord session, PrnWord* args) {
  auto* sink = Sink();
  return sink ? sink->Take(ModuleFile(), code, ordinal, session, args) : 0;
}

}  // namespace fakedriver
