// A driver's job on a slow local port as a user's serial printer gets it: COM3 on a
// pseudo-terminal, its bytes read on the printer's side while the job runs; and the
// picture progress the engine was told of meanwhile.
#pragma once
#include <atomic>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/PortNames.h"
#include "engine/core/hostif/HostCodes.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/RecordingHost.h"

namespace testsupport {

// Runs `job` (which opens "COM3") and answers every byte the line carried.
template <class Job>
std::string SerialPortJob(Job job) {
  PtyPair pty;
  TempFolder ports;
  std::ofstream(ports.path() / "OvnPorts.ini") << "[devices]\nCOM3=" << pty.TerminalPath()
                                                << "\n[ports]\nCOM3:=9600,n,8,1\n";
  SetPortTableFile(ports.path() / "OvnPorts.ini");
  std::string serial;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    for (;;) {
      const std::string piece = pty.Read(1 << 16, 50);
      serial += piece;
      if (piece.empty() && done) break;
    }
  });
  job();
  done = true;
  reader.join();
  SetPortTableFile({});
  return serial;
}

// The engine's picture progress: its starts (with their row counts), steps and ends.
struct PictureProgress {
  std::vector<HostWord> starts, steps;
  int ends = 0;
  bool operator==(const PictureProgress&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const PictureProgress& p) {
  auto list = [&out](const std::vector<HostWord>& words) {
    out << "{";
    for (const HostWord w : words) out << " " << w;
    out << " }";
  };
  out << "starts ";
  list(p.starts);
  out << " steps ";
  list(p.steps);
  return out << " ends " << p.ends;
}
inline PictureProgress PictureProgressOf(const RecordingHost& host) {
  PictureProgress p;
  for (const HostCall& call : host.Calls()) {
    if (call.code == guiif::kStartBitmapPrintStatus) p.starts.push_back(call.words[0]);
    if (call.code == guiif::kUpdateBitmapPrintStatus) p.steps.push_back(call.words[0]);
    if (call.code == guiif::kEndBitmapPrintStatus) ++p.ends;
  }
  return p;
}

// The pictures whose progress a driver shows or not: a large and a wide one on COM3 show it
// (the start with the rows, a step each tenth of them), a small one on COM3 and a large one
// that goes to another port (a file, the network) nothing.
struct PictureProgressCase {
  const char* name;
  bool serial;
  int width, rows;
  std::vector<HostWord> starts, steps;
};
// What the engine hears of the case's picture: an end for each start.
inline PictureProgress ExpectedProgress(const PictureProgressCase& c) {
  return {c.starts, c.steps, c.starts.empty() ? 0 : 1};
}
inline std::vector<PictureProgressCase> PictureProgressCases() {
  return {
      {"large on COM3", true, 16, 120, {120}, {12, 24, 36, 48, 60, 72, 84, 96, 108, 120}},
      {"wide on COM3", true, 120, 5, {5}, {1, 2, 3, 4, 5}},
      {"small on COM3", true, 20, 12, {}, {}},
      {"large to another port", false, 16, 120, {}, {}},
  };
}

}  // namespace testsupport
