// The plug-ins' way to the sink in the test program that loaded them.
#pragma once
#include <dlfcn.h>

#include <string>

#include "testsupport/driver/FakeDriverSink.h"

namespace fakedriver {

// Looked up once per loaded copy (a lookup per call would weigh on every benchmark that
// prints into the fake driver); internal linkage keeps each copy's own.
namespace {

using GetSink = testsupport::FakeDriverSink* (*)();
const GetSink gGetSink = reinterpret_cast<GetSink>(dlsym(RTLD_DEFAULT, "OvnFakeDriverSink"));

char gAnchor;
const std::string gModuleFile = [] {
  Dl_info info{};
  return std::string(dladdr(&gAnchor, &info) && info.dli_fname ? info.dli_fname : "");
}();

}  // namespace

inline testsupport::FakeDriverSink* Sink() { return gGetSink ? gGetSink() : nullptr; }

// The file this copy of the plug-in was loaded from.
inline const char* ModuleFile() { return gModuleFile.c_str(); }

inline PrnWord Take(int code, bool ordinal, PrnWord session, PrnWord* args) {
  auto* sink = Sink();
  return sink ? sink->Take(ModuleFile(), code, ordinal, session, args) : 0;
}

}  // namespace fakedriver
