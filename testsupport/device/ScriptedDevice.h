// A device for the tests played from a script (scripted_device.py: expected bytes, replies,
// pacing, silence, NAK) on the far side of a pseudo-terminal pair or behind the loopback
// listener of the printer peers, whose stall, close and reset cues it shares.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "testsupport/ChildProcess.h"
#include "testsupport/PeerListener.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"

namespace testsupport {

class ScriptedDevice {
 public:
  enum class Line { Pty, Tcp };
  // `script` is the JSON text of the device's script.
  ScriptedDevice(Line line, const std::string& script);
  ~ScriptedDevice();
  ScriptedDevice(const ScriptedDevice&) = delete;
  ScriptedDevice& operator=(const ScriptedDevice&) = delete;

  // The terminal side a COM port maps to (Pty), or the listener with its port and cues (Tcp).
  PtyPair& Pty() { return *pty_; }
  PeerListener& Listener() { return *listener_; }

  // Waits for the script to end: "ok", or the step that failed and what arrived instead.
  std::string Result(int timeoutMs = 60000);

 private:
  TempFolder folder_;
  std::unique_ptr<PtyPair> pty_;
  std::unique_ptr<ChildProcess> device_;
  std::unique_ptr<PeerListener> listener_;
  std::atomic<bool> stop_{false};
  std::thread toDevice_, fromDevice_;
};

}  // namespace testsupport
