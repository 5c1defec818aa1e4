// An X server of the test's own (Xvfb) on a display number it picks itself, for the tests
// that run programs on the xcb platform; it ends with the object.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "testsupport/ChildProcess.h"

namespace testsupport {

struct VirtualDisplay {
  explicit VirtualDisplay(const std::string& screen = "1280x1024x24") {
    // the server writes the display number it took to its output
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screen});
    const auto line = server->ReadLine(std::chrono::seconds(30));
    ready = line && !line->empty() && line->find_first_not_of("0123456789") == std::string::npos;
    if (ready) number = std::stoi(*line);
  }
  std::string Name() const { return ":" + std::to_string(number); }

  int number = 0;
  bool ready = false;
  std::unique_ptr<ChildProcess> server;
};

}  // namespace testsupport
